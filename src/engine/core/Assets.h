#pragma once
// Authored assets that components reference through their fields: textures,
// materials, meshes made of primitives, sound clips, animator controllers. They
// are plain data here; loading is content/'s job, drawing render/'s, playing audio/'s.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nw {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

struct Texture : Asset {
  static constexpr const char* kKind = "textures";
  int width = 1, height = 1;
  std::vector<uint8_t> rgba;  // width * height * 4
};

// Materials are mutable (a renderer may repaint its own copy), so every scene load
// makes them afresh from content.
struct Material : Asset {
  static constexpr const char* kKind = "materials";
  Vec4 color{1, 1, 1, 1};
  float emission = 0;  // glow that ignores lighting (effects, lamps)
  bool transparent = false;
  std::map<std::string, std::shared_ptr<const Texture>> textures;  // slot name -> texture ("_MainTex")
  std::shared_ptr<const Texture> texture(const std::string& slot) const {
    auto it = textures.find(slot);
    return it == textures.end() ? nullptr : it->second;
  }
};

// Every primitive fills the unit cube of its part, centred on the part's origin: a box
// of side 1; sphere, capsule, cylinder and cone 1 across and 1 tall along y (the cone's
// tip up); a plane 1 x 1 lying in y = 0, facing up. Rendering, physics and navigation
// all read shapes this way, so what is drawn is what collides and what is walked on.
enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone, Plane };
const char* primitiveName(Primitive p);
bool primitiveFromName(const std::string& s, Primitive& out);

// A mesh is a set of primitive parts; a part either takes the renderer's material
// (painted) or keeps a colour of its own (skin, eyes, hair).
struct MeshPart {
  Primitive shape = Primitive::Box;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  bool painted = true;
  Vec4 color{1, 1, 1, 1};
};

struct Mesh : Asset {
  static constexpr const char* kKind = "meshes";
  std::vector<MeshPart> parts;
};

struct AudioClip : Asset {
  static constexpr const char* kKind = "clips";
  int sampleRate = 22050;
  std::vector<float> samples;  // mono, -1..1
  float length() const { return samples.empty() ? 0.0f : float(samples.size()) / float(sampleRate); }
};

template <class T>
using AssetRef = std::shared_ptr<T>;

}  // namespace nw
