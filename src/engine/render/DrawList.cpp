#include "engine/render/DrawList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/BodyPose.h"

namespace nw {

namespace {

glm::mat4 partMatrix(const MeshPart& p) {
  return glm::translate(glm::mat4(1), p.position) * glm::mat4_cast(p.rotation) * glm::scale(glm::mat4(1), p.scale);
}

// Spreads bodies over the cycle by object, so a crowd does not bob in step.
float phaseOf(const Object& o) { return float((o.id() * 2654435761u) % 1000u) / 1000.0f; }

}  // namespace

void DrawList::clear() {
  for (auto& b : batches_) b.clear();
  textures_.clear();
  textureIndex_.clear();
  poses_.clear();
  lines_.clear();
}

float DrawList::textureSlot(const std::shared_ptr<const Texture>& t) {
  if (!t) return 0;
  // The new index is stored only if the texture was not seen before. The raw pointer stays valid
  // as a key because textures_ holds a shared owner until clear.
  auto [it, fresh] = textureIndex_.try_emplace(t.get(), textures_.size());
  if (fresh) textures_.push_back(t);
  return float(it->second + 1);
}

const DrawList::Pose& DrawList::poseOf(const Animator& a, float clock) {
  auto it = poses_.find(&a);
  // Renderers under the same animator share one pose, worked out at the first of them. The
  // returned reference survives later insertions, as unordered_map does not move its elements.
  if (it != poses_.end()) return it->second;
  auto& anim = const_cast<Animator&>(a);
  Pose pose;
  pose.motion = classifyState(anim.currentStateTag(), anim.currentStateName());
  pose.stateTime = anim.normalizedTime();
  pose.phase = phaseOf(a.object());
  if (pose.motion != BodyMotion::None) {
    // The offset lives in the animator's object space; bring it to world space once.
    glm::mat4 frame = a.object().transform().localToWorld();
    // Read from the right: into the animator's space, offset there, back to world. The result can
    // thus stand before any child's world matrix, and offsets grow with the animator: a 0.6 jump
    // at scale 2 rises 1.2.
    pose.body = frame * bodyPoseOffset(pose.motion, pose.stateTime, clock, pose.phase) * glm::inverse(frame);
  }
  return poses_.emplace(&a, pose).first->second;
}

void DrawList::addRenderer(const MeshRenderer& mr, float clock) {
  const Material* mat = mr.sharedMaterial.get();
  glm::mat4 world = mr.object().transform().localToWorld();
  const Pose* pose = nullptr;
  if (const Animator* anim = mr.object().getInParent<Animator>(); anim && anim->isActiveAndEnabled()) {
    pose = &poseOf(*anim, clock);
    world = pose->body * world;
  }
  const bool limbs = pose && movesLimbs(pose->motion);
  const float height = limbs ? bodyHeight(*mr.mesh) : 0;
  const Vec4 paint = mat ? mat->color : Vec4(1);
  const float paintSlot = mat ? textureSlot(mat->texture("_MainTex")) : 0;
  const float emission = mat ? mat->emission : 0;
  const bool paintBlends = mat && (mat->transparent || paint.a < 0.999f);
  for (const MeshPart& part : mr.mesh->parts) {
    InstanceData d;
    const glm::mat4 limb =
        limbs ? limbPoseOffset(pose->motion, limbOf(part, height), height, pose->stateTime, clock, pose->phase)
              : glm::mat4(1);
    // The part is first placed in the mesh, then swung about its joint, then taken to the world;
    // the limb pivot is in mesh space, so this order matters.
    d.model = world * limb * partMatrix(part);
    d.color = part.painted ? paint : part.color;
    // An unpainted part keeps its own colour and takes no texture, but the material's emission
    // still applies to it.
    d.extra = Vec4(part.painted ? paintSlot : 0, emission, part.shape == Primitive::Plane ? 1 : 0, 0);
    bool blends = part.painted ? paintBlends : part.color.a < 0.999f;
    batch(part.shape, blends).push_back(d);
  }
}

void DrawList::build(const Scene& scene, float clock) {
  clear();
  for (Component* c : scene.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
      if (mr->mesh) addRenderer(*mr, clock);
    } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
      lines_.push_back({line->position(0), line->position(1), line->width, line->color});
    }
  }
}

size_t DrawList::instanceCount() const {
  size_t n = 0;
  for (auto& b : batches_) n += b.size();
  return n;
}

size_t DrawList::nonEmptyBatches() const {
  return size_t(std::count_if(batches_.begin(), batches_.end(), [](auto& b) { return !b.empty(); }));
}

namespace {

// A sphere around a part: its centre and the radius that holds the unit cube.
struct Bounds {
  Vec3 centre;
  float radius;
};

Bounds boundsOf(const glm::mat4& m) {
  // The columns' lengths are the scales along the axes, and 0.8661 is just over half the diagonal
  // of a unit cube. Scale (1, 2, 1) gives a radius of 1.7322.
  float r = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
  return {Vec3(m[3]), r * 0.8661f};
}

// Planes of the view volume as (normal, offset), inside where dot(n, p) + d >= 0.
std::array<Vec4, 6> frustumPlanes(const glm::mat4& vp) {
  // glm stores columns, so the transpose makes the rows reachable as t[i]. Dividing by the
  // normal's length turns the plane test into a true distance, comparable with a radius.
  glm::mat4 t = glm::transpose(vp);
  std::array<Vec4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  return planes;
}

bool outside(const std::array<Vec4, 6>& planes, const Bounds& b) {
  // Rejects only a sphere wholly behind one plane; one near a corner of the view may be kept
  // though unseen.
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), b.centre) + p.w < -b.radius) return true;
  return false;
}

// Nearest first (or farthest first), each part's distance worked out once rather than
// at every comparison.
void sortByDistance(std::vector<InstanceData>& list, Vec3 eye, bool farthestFirst, std::vector<float>& keys) {
  keys.resize(list.size());
  std::vector<uint32_t> order(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    float d = glm::distance(Vec3(list[i].model[3]), eye);
    keys[i] = farthestFirst ? -d : d;
    order[i] = uint32_t(i);
  }
  // Stable on ties, so equal distances keep the scene's order from frame to frame.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  std::vector<InstanceData> sorted;
  sorted.reserve(list.size());
  for (uint32_t i : order) sorted.push_back(list[i]);
  list.swap(sorted);
}

}  // namespace

bool DrawList::inView(const MeshRenderer& mr, const glm::mat4& viewProjection) {
  if (!mr.mesh) return false;
  const auto planes = frustumPlanes(viewProjection);
  const glm::mat4 world = mr.object().transform().localToWorld();
  for (const MeshPart& part : mr.mesh->parts)
    if (!outside(planes, boundsOf(world * partMatrix(part)))) return true;
  return false;
}

// Whether the segment from `a` to `b` passes through the part's own unit cube (every
// primitive fills it), tested in the part's space so a long thin bough is not taken
// for its bounding sphere.
bool crossesPart(const glm::mat4& model, Vec3 a, Vec3 b) {
  const glm::mat4 inv = glm::inverse(model);
  const Vec3 p = Vec3(inv * Vec4(a, 1)), q = Vec3(inv * Vec4(b, 1));
  const Vec3 d = q - p;
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-9f) {
      if (p[i] < -0.5f || p[i] > 0.5f) return false;
      continue;
    }
    float t0 = (-0.5f - p[i]) / d[i], t1 = (0.5f - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

bool holdsPoint(const glm::mat4& model, Vec3 point) {
  const Vec3 p = Vec3(glm::inverse(model) * Vec4(point, 1));
  return std::abs(p.x) <= 0.5f && std::abs(p.y) <= 0.5f && std::abs(p.z) <= 0.5f;
}

// Whether the part stands across the line of sight from `eye` to `end`.
bool hidesSight(const glm::mat4& model, const Bounds& b, Vec3 eye, Vec3 end, Vec3 sight) {
  const Vec3 way = end - eye;
  const float length2 = glm::dot(way, way);
  const float t = length2 > 0 ? std::clamp(glm::dot(b.centre - eye, way) / length2, 0.0f, 1.0f) : 0.0f;
  if (glm::distance(eye + t * way, b.centre) > b.radius) return false;  // the sphere misses it
  return crossesPart(model, eye, end) && !holdsPoint(model, sight);
}

void DrawList::arrange(const glm::mat4& viewProjection, Vec3 eye, const Detail& detail) {
  const auto planes = frustumPlanes(viewProjection);
  // The line of sight ends short of the point, clear of the hero's own hat and back.
  std::optional<Vec3> sightEnd;
  if (detail.sight) {
    const Vec3 way = *detail.sight - eye;
    const float length = glm::length(way);
    if (length > detail.sightMargin) sightEnd = eye + way * ((length - detail.sightMargin) / length);
  }
  std::vector<float> keys;
  for (int s = 0; s < kPrimitiveCount; ++s) {
    const Primitive shape = Primitive(s);
    for (bool transparent : {false, true}) {
      auto& fine = batch(shape, transparent, 0);
      std::vector<InstanceData> keep;
      keep.reserve(fine.size());
      for (const InstanceData& d : fine) {
        Bounds b = boundsOf(d.model);
        if (outside(planes, b)) continue;
        float distance = glm::distance(b.centre, eye);
        if (distance - b.radius > detail.viewEnd || 2 * b.radius < detail.dropAngle * distance) continue;
        if (sightEnd && hidesSight(d.model, b, eye, *sightEnd, *detail.sight)) continue;
        int form = 0;
        if (hasCoarseForm(shape) && 2 * b.radius < detail.coarseAngle * distance)
          form = 2 * b.radius < detail.tinyAngle * distance ? 2 : 1;
        (form ? batch(shape, transparent, form) : keep).push_back(d);
      }
      fine.swap(keep);
      for (int form = 0; form < kFormCount; ++form)
        sortByDistance(batch(shape, transparent, form), eye, transparent, keys);
    }
  }
}

}  // namespace nw
