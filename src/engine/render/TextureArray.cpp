/*
 * Keeps textures of any size as equal layers of one GL array, so a single instanced draw can mix
 * them. layerOf finds or assigns a layer, resampling and uploading on first use; commit then frees
 * the layers of dead textures and rebuilds mipmaps if pixels changed. pixels_ holds a copy of each
 * layer, from which a larger array is refilled. Layer 0 is white and stands for no texture.
 */
#include "engine/render/TextureArray.h"

#include <algorithm>

namespace nw {

std::vector<uint8_t> resampleRgba(const Texture& t, int size) {
  std::vector<uint8_t> out(size_t(size * size * 4), 255);
  // Missing size or too few bytes yield a white layer, which leaves the part's own colour
  // unchanged.
  if (t.width <= 0 || t.height <= 0 || t.rgba.size() < size_t(t.width * t.height * 4)) return out;
  for (int y = 0; y < size; ++y) {
    // Shrinking averages a block and enlarging repeats a texel: for size 64 and y = 1, 256 rows
    // give rows 4 to 7, while 2 rows give an empty range that max() widens to row 0.
    int y0 = y * t.height / size, y1 = std::max(y0 + 1, (y + 1) * t.height / size);
    for (int x = 0; x < size; ++x) {
      int x0 = x * t.width / size, x1 = std::max(x0 + 1, (x + 1) * t.width / size);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += t.rgba[size_t((sy * t.width + sx) * 4 + c)];
      unsigned n = unsigned((y1 - y0) * (x1 - x0));
      // Adding n / 2 rounds to nearest: a sum of 7 over 4 texels gives 2, not 1.
      for (int c = 0; c < 4; ++c) out[size_t((y * size + x) * 4 + c)] = uint8_t((sum[c] + n / 2) / n);
    }
  }
  return out;
}

TextureArray::TextureArray() {
  GLint max = 256;
  glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &max);
  maxLayers_ = std::min(max, 2048);
  // Must precede allocate(), which uploads what pixels_ holds.
  pixels_.push_back(std::vector<uint8_t>(size_t(kLayerSize * kLayerSize * 4), 255));
  allocate(16);
}

TextureArray::~TextureArray() {
  if (id_) glDeleteTextures(1, &id_);
}

void TextureArray::allocate(int layers) {
  if (id_) glDeleteTextures(1, &id_);
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kLayerSize, kLayerSize, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  // Blending two mip levels costs a software renderer dearly; the patterns are
  // flat enough that the nearest level looks the same.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  capacity_ = layers;
  for (int l = 0; l < int(pixels_.size()); ++l) upload(l);
  dirty_ = true;
}

void TextureArray::upload(int layer) {
  if (pixels_[size_t(layer)].empty()) return;
  glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kLayerSize, kLayerSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                  pixels_[size_t(layer)].data());
  dirty_ = true;
}

int TextureArray::layerOf(const std::shared_ptr<const Texture>& t) {
  if (!t) return 0;
  auto it = slots_.find(t.get());
  if (it != slots_.end()) {
    // A hit does not compare pixels, so a texture keeps the image it had when first seen.
    if (it->second.texture.lock() == t) return it->second.layer;
    freeLayers_.push_back(it->second.layer);  // an old texture's address, reused
    slots_.erase(it);
  }
  int layer;
  if (!freeLayers_.empty()) {
    layer = freeLayers_.back();
    freeLayers_.pop_back();
  } else if (int(pixels_.size()) < maxLayers_) {
    layer = int(pixels_.size());
    pixels_.emplace_back();
  } else {
    return 0;  // out of layers: the part shows its colour untextured
  }
  pixels_[size_t(layer)] = resampleRgba(*t, kLayerSize);
  slots_[t.get()] = {t, layer};
  // The pixels are already stored, so allocate() uploads this layer along with the rest. Layer 16
  // on a capacity of 16 grows it to 32, within maxLayers_.
  if (layer >= capacity_)
    allocate(std::min(maxLayers_, std::max(capacity_ * 2, layer + 1)));
  else
    upload(layer);
  return layer;
}

void TextureArray::commit() {
  for (auto it = slots_.begin(); it != slots_.end();) {
    if (it->second.texture.expired()) {
      freeLayers_.push_back(it->second.layer);
      it = slots_.erase(it);
    } else {
      ++it;
    }
  }
  if (!dirty_) return;
  glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  dirty_ = false;
}

void TextureArray::bind(int unit) const {
  glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
}

}  // namespace nw
