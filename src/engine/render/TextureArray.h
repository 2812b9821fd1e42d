#pragma once
// Every texture the scene uses, as layers of one OpenGL texture array, so that
// instances with different textures share a draw call. Layer 0 is plain white (parts
// without a texture). Textures are resampled to one layer size; the content's
// textures are small generated patterns, so little is lost.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Assets.h"

namespace nw {

// The texture at size x size, RGBA: averaged where it shrinks, nearest where it grows.
std::vector<uint8_t> resampleRgba(const Texture& t, int size);

class TextureArray {
 public:
  static constexpr int kLayerSize = 128;

  TextureArray();
  ~TextureArray();
  TextureArray(const TextureArray&) = delete;
  TextureArray& operator=(const TextureArray&) = delete;

  // The layer holding `t`, uploading it the first time it is seen.
  int layerOf(const std::shared_ptr<const Texture>& t);
  // Frees the layers of textures nobody holds any more; uploads what changed.
  void commit();
  void bind(int unit) const;
  int layersInUse() const { return int(slots_.size()) + 1; }

 private:
  struct Slot {
    std::weak_ptr<const Texture> texture;
    int layer;
  };
  void allocate(int layers);
  void upload(int layer);

  GLuint id_ = 0;
  int capacity_ = 0;
  int maxLayers_ = 256;
  bool dirty_ = false;
  std::vector<std::vector<uint8_t>> pixels_;  // per layer, kept to re-upload when the array grows
  std::vector<int> freeLayers_;
  std::unordered_map<const Texture*, Slot> slots_;
};

}  // namespace nw
