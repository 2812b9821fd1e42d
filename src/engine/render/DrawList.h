#pragma once
// What a frame draws, gathered from the scene without touching OpenGL: every part of
// every live MeshRenderer as an instance, grouped by shape, by whether it blends and
// by level of detail, so a thousand objects cost a couple of dozen instanced draws
// at most whatever their materials. Textures do not split batches: each instance
// names its texture, and the renderer keeps every texture in one texture array.
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/BodyPose.h"
#include "engine/render/Primitives.h"

namespace nw {

class Scene;
class Animator;
class MeshRenderer;

// One drawn part, laid out as the GPU reads it.
struct InstanceData {
  glm::mat4 model{1};
  Vec4 color{1};
  // x: texture (index into DrawList::textures plus one, 0 for none; the renderer
  // swaps in its texture layer), y: emission, z: 1 for a part seen from both sides.
  Vec4 extra{0};
};

struct LineData {
  Vec3 from, to;
  float width;
  Vec4 color;
};

class DrawList {
 public:
  // Collects the scene, every part at full detail. `clock` (seconds) drives the
  // procedural body motion.
  void build(const Scene& scene, float clock);
  // How much of a view is worth drawing, and how finely. Angles are radians across,
  // as a part looks from the eye.
  struct Detail {
    float coarseAngle = 0;  // round parts smaller than this take their coarse form
    float tinyAngle = 0;    // and smaller than this their tiny form
    float dropAngle = 0;    // parts smaller than this are not drawn: less than a pixel or two
    float viewEnd = 1e30f;  // parts wholly farther than this are not drawn (the fog hides them)
    // A point the view keeps in sight (the hero's head): parts that stand across the
    // line from the eye to within `sightMargin` of it are not drawn, so low leaves
    // and boughs, which nothing solid marks for the camera to come in front of,
    // never fill the screen. A part that holds the point itself is drawn.
    std::optional<Vec3> sight{};
    float sightMargin = 0.7f;
  };
  // Readies the list for one view: drops parts outside it, past its end or too small
  // to see, moves small round parts to the coarse or tiny batches, sorts opaque parts front
  // to back (hidden pixels are then never shaded) and blended ones back to front
  // (nearer glass covers farther).
  void arrange(const glm::mat4& viewProjection, Vec3 eye, const Detail& detail);

  // `form`: 0 fine, 1 coarse, 2 tiny.
  const std::vector<InstanceData>& batch(Primitive shape, bool transparent, int form = 0) const {
    return batches_[index(shape, transparent, form)];
  }
  std::vector<InstanceData>& batch(Primitive shape, bool transparent, int form = 0) {
    return batches_[index(shape, transparent, form)];
  }
  // Textures the instances use, by index (InstanceData::extra.x - 1).
  const std::vector<std::shared_ptr<const Texture>>& textures() const { return textures_; }
  const std::vector<LineData>& lines() const { return lines_; }

  // Whether any part of the renderer survives the culling of arrange() for this view.
  static bool inView(const MeshRenderer& mr, const glm::mat4& viewProjection);

  size_t instanceCount() const;
  size_t nonEmptyBatches() const;
  static constexpr size_t kBatches = kPrimitiveCount * 2 * kFormCount;
  static size_t index(Primitive s, bool transparent, int form) {
    return (size_t(s) * 2 + (transparent ? 1 : 0)) * kFormCount + size_t(form);
  }

 private:
  void clear();
  float textureSlot(const std::shared_ptr<const Texture>& t);
  struct Pose {
    BodyMotion motion = BodyMotion::None;
    float stateTime = 0, phase = 0;
    glm::mat4 body{1};  // world space
  };
  const Pose& poseOf(const Animator& a, float clock);
  void addRenderer(const MeshRenderer& mr, float clock);

  std::array<std::vector<InstanceData>, kBatches> batches_;
  std::vector<std::shared_ptr<const Texture>> textures_;
  std::unordered_map<const Texture*, size_t> textureIndex_;
  std::unordered_map<const Animator*, Pose> poses_;
  std::vector<LineData> lines_;
};

}  // namespace nw
