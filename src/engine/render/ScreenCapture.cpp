/*
 * Reads the bound framebuffer back as an RGB image and writes such images as PNG.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <vector>
#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace nw {

Image readFramebuffer(int width, int height) {
  Image img;
  img.width = width;
  img.height = height;
  // RGBA is the one layout every context reads back (ES 3.0 promises no other).
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  // Rows must be packed without gaps to fit the buffer: an alignment of 8 would pad a row of 3
  // pixels from 12 bytes to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  img.rgb.resize(size_t(width) * size_t(height) * 3);
  for (size_t i = 0, o = 0; i < rgba.size(); i += 4, o += 3) {
    img.rgb[o] = rgba[i];
    img.rgb[o + 1] = rgba[i + 1];
    img.rgb[o + 2] = rgba[i + 2];
  }
  flipRows(img);
  return img;
}

void flipRows(Image& image) {
  const size_t row = size_t(image.width) * 3;
  // Stops at half the height, so no pair is swapped back: 5 rows swap 0 with 4 and 1 with 3, and
  // row 2 stays.
  for (int y = 0; y < image.height / 2; ++y) {
    auto top = image.rgb.begin() + std::ptrdiff_t(size_t(y) * row);
    auto bottom = image.rgb.begin() + std::ptrdiff_t(size_t(image.height - 1 - y) * row);
    std::swap_ranges(top, top + std::ptrdiff_t(row), bottom);
  }
}

bool writePng(const std::filesystem::path& path, const Image& image) {
  // Too short a buffer would be read past its end.
  if (image.width <= 0 || image.height <= 0 || image.rgb.size() < size_t(image.width) * size_t(image.height) * 3)
    return false;
  return stbi_write_png(path.string().c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) != 0;
}

}  // namespace nw
