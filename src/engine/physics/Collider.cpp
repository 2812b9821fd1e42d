/*
 * Turns collider settings into scaled shape descriptions, answers point queries against them, and
 * expands meshes into triangles. Enabling a collider offers it to the PhysicsWorld service; while
 * `proxy_` is set it is the link to that world and to the body, and removal goes through it. Each
 * subclass's shape() folds the object's scale into the ShapeDesc, leaving rotation and position to
 * the caller. A mesh shape is checked corner by corner against the world limit, using the same
 * meshTriangles() that builds a mesh's triangles from its parts.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Limits.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/PortableMath.h"

namespace nw {

// `p` is in the shape's own frame: centred, unrotated, but already in scaled units. Points on the
// surface count as inside.
bool ShapeDesc::contains(Vec3 p) const {
  switch (kind) {
    case Kind::Box:
      return std::abs(p.x) <= halfExtents.x && std::abs(p.y) <= halfExtents.y && std::abs(p.z) <= halfExtents.z;
    case Kind::Sphere:
      return glm::dot(p, p) <= radius * radius;
    case Kind::Capsule: {
      Vec3 q = p;
      // Subtracting the nearest point of the core segment leaves a sphere test. With axis 1,
      // halfHeight 0.5 and radius 0.5, (0.3, 0.8, 0) becomes (0.3, 0.3, 0): 0.18 <= 0.25, inside.
      q[axis] -= std::clamp(p[axis], -halfHeight, halfHeight);
      return glm::dot(q, q) <= radius * radius;
    }
    case Kind::Mesh:
      return false;
  }
  return false;
}

// The derived part is already destroyed here, so a call to shape() could no longer reach its
// override.
Collider::~Collider() {
  if (proxy_) proxy_->world->removeCollider(*this, false);
  if (parked_) parked_->world->dropParked(*this);
}

Component* Collider::attachedBody() const { return proxy_ ? proxy_->body : nullptr; }
RigidBody* Collider::attachedRigidBody() const { return proxy_ ? proxy_->rigidBody : nullptr; }
Object* Collider::bodyObject() const { return proxy_ ? proxy_->bodyObject : nullptr; }

// Works from the current transform, so it needs no proxy. The matrix's column lengths give the
// scale, which is therefore never negative.
bool Collider::containsPoint(Vec3 world) const {
  glm::mat4 m = object().transform().localToWorld();
  Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
  Vec3 at = Vec3(m * Vec4(center, 1));
  // A character's capsule stays upright however its object is turned.
  Quat rot = dynamic_cast<const CharacterController*>(this) ? Quat(1, 0, 0, 0) : object().transform().rotation();
  return shape(scale).contains(glm::inverse(rot) * (world - at));
}

void Collider::reflect(Reflector& r) {
  r.pub("isTrigger", isTrigger);
  r.pub("center", center);
  r.pub("layer", layer);
  r.pub("ignoreLayers", ignoreLayers);
}

void Collider::onEnable() {
  if (auto* w = service<PhysicsWorld>()) w->addCollider(*this);
}

void Collider::onDisable() {
  if (proxy_) proxy_->world->removeCollider(*this);
}

// Ignores y, so this is an endless column along the box's own y axis, tilting with the object. The
// inverse matrix removes the scale, which is why `size` is used unscaled.
bool BoxCollider::spans(Vec3 world) const {
  const Vec3 local = Vec3(glm::inverse(object().transform().localToWorld()) * Vec4(world, 1)) - center;
  return std::abs(local.x) <= size.x * 0.5f && std::abs(local.z) <= size.z * 0.5f;
}

ShapeDesc BoxCollider::shape(Vec3 scale) const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  // The absolute value keeps a mirrored box valid: size 2 at scale -3 gives a half extent of 3.
  d.halfExtents = glm::abs(size * scale) * 0.5f;
  return d;
}

void BoxCollider::reflect(Reflector& r) {
  Collider::reflect(r);
  r.pub("size", size);
}

ShapeDesc SphereCollider::shape(Vec3 scale) const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) becomes 1.5.
  d.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
  return d;
}

void SphereCollider::reflect(Reflector& r) {
  Collider::reflect(r);
  r.pub("radius", radius);
}

ShapeDesc CapsuleCollider::shape(Vec3 scale) const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.axis = int(direction);
  // The two axes across the capsule: direction 1 gives 2 and 0.
  int a = (d.axis + 1) % 3, b = (d.axis + 2) % 3;
  d.radius = std::abs(radius) * std::max(scale[a], scale[b]);
  // `height` includes the caps: height 2 and radius 0.5 leave a half height of 0.5. A height below
  // twice the radius gives 0, a plain sphere.
  d.halfHeight = std::max(0.0f, std::abs(height) * scale[d.axis] * 0.5f - d.radius);
  return d;
}

void CapsuleCollider::reflect(Reflector& r) {
  Collider::reflect(r);
  r.pub("radius", radius);
  r.pub("height", height);
  r.pub("direction", direction);
}

namespace {

// A triangle mesh scaled past the world's limit (or by NaN) is no level anyone walks.
bool withinWorld(const ShapeDesc& d) {
  for (const Vec3& c : meshTriangles(*d.mesh)) {
    const Vec3 p = (c - d.meshCenter) * d.meshScale;
    // The negated <= also rejects NaN, which a plain > would let through.
    for (int i = 0; i < 3; ++i)
      if (!(std::abs(p[i]) <= limits::kWorldCoordinate)) return false;
  }
  return true;
}

}  // namespace

// Must accept the same mesh sources as shape(): the collider's own mesh, else the renderer's.
void MeshCollider::checkRules(RuleReport& r) const {
  auto* renderer = object().get<MeshRenderer>();
  if (!mesh && !(renderer && renderer->mesh))
    r.broken("mesh", "is not set, and no MeshRenderer with a mesh is on the object: it would collide with nothing");
}

ShapeDesc MeshCollider::shape(Vec3 scale) const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Mesh;
  d.mesh = mesh.get();
  if (!d.mesh)
    if (auto* r = object().get<MeshRenderer>()) d.mesh = r->mesh.get();
  if (!d.mesh)
    engine().reportContentError(object().path() + ": MeshCollider has no mesh, and no MeshRenderer with one is on "
                                "its object: it collides with nothing");
  d.meshScale = scale;
  d.meshCenter = center;
  // withinWorld() dereferences the mesh, so the null test has to come first.
  if (d.mesh && !withinWorld(d)) {
    engine().reportContentError(object().path() + ": MeshCollider reaches beyond " +
                                std::to_string(int(limits::kWorldCoordinate)) +
                                " m from its origin (scaled too far): it collides with nothing");
    // Ends up like a collider with no mesh, so callers have one case to handle: a Mesh shape whose
    // mesh is null.
    d.mesh = nullptr;
  }
  return d;
}

void MeshCollider::reflect(Reflector& r) {
  Collider::reflect(r);
  r.pub("mesh", mesh);
}

namespace {

// Round shapes as rings of (height, radius) turned about y in 12 steps; a ring of
// radius 0 is a tip. Every primitive fills the unit cube of its part.
using Profile = std::vector<std::pair<float, float>>;

// Rings must run from bottom to top, since the first and last are closed as the lower and upper
// ends.
void revolve(const Profile& rings, const glm::mat4& m, std::vector<Vec3>& out) {
  constexpr int kSides = 12;
  auto at = [&](size_t ring, int side) {
    // The modulo brings side 12 back to angle 0, so the seam's corners match exactly.
    float a = 2 * std::numbers::pi_v<float> * float(side % kSides) / kSides;
    auto [y, r] = rings[ring];
    return Vec3(m * Vec4(r * pmath::cos(a), y, r * pmath::sin(a), 1));
  };
  auto tri = [&](Vec3 a, Vec3 b, Vec3 c) { out.insert(out.end(), {a, b, c}); };
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int s = 0; s < kSides; ++s) {
      // Each side of a band is a quad of two triangles; the one whose edge would shrink to a point
      // at a tip is left out.
      if (rings[i].second > 0) tri(at(i, s), at(i, s + 1), at(i + 1, s + 1));
      if (rings[i + 1].second > 0) tri(at(i, s), at(i + 1, s + 1), at(i + 1, s));
    }
  Vec3 bottom(m * Vec4(0, rings.front().first, 0, 1)), top(m * Vec4(0, rings.back().first, 0, 1));
  for (int s = 0; s < kSides; ++s) {
    // Flat ends are closed with a fan around the centre; a tip needs none.
    if (rings.front().second > 0) tri(bottom, at(0, s + 1), at(0, s));
    if (rings.back().second > 0) tri(top, at(rings.size() - 1, s), at(rings.size() - 1, s + 1));
  }
}

// A cap of `height` over a ring of radius 0.5 at `base`, rounding toward `dir` (+1 up, -1 down).
void cap(Profile& rings, float base, float height, float dir) {
  // Four rings, at 0, 30, 60 and 90 degrees. For base 0.25, height 0.25, going up, the second has
  // height 0.375 and radius about 0.433.
  for (int i = 0; i <= 3; ++i) {
    float a = std::numbers::pi_v<float> / 2 * float(i) / 3;
    rings.push_back({base + dir * height * pmath::sin(a), 0.5f * pmath::cos(a)});
  }
}

void primitiveTriangles(Primitive shape, const glm::mat4& m, std::vector<Vec3>& out) {
  // The bits of `i` choose the sides of x, y and z: corner 5 is (0.5, -0.5, 0.5).
  auto corner = [&](int i) { return Vec3(m * Vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1)); };
  switch (shape) {
    case Primitive::Box: {
      static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
      for (auto& f : faces) out.insert(out.end(), {corner(f[0]), corner(f[1]), corner(f[2]), corner(f[0]), corner(f[2]), corner(f[3])});
      return;
    }
    case Primitive::Plane: {
      auto p = [&](float x, float z) { return Vec3(m * Vec4(x, 0, z, 1)); };
      out.insert(out.end(), {p(-0.5f, -0.5f), p(-0.5f, 0.5f), p(0.5f, 0.5f), p(-0.5f, -0.5f), p(0.5f, 0.5f), p(0.5f, -0.5f)});
      return;
    }
    case Primitive::Cylinder: revolve({{-0.5f, 0.5f}, {0.5f, 0.5f}}, m, out); return;
    case Primitive::Cone: revolve({{-0.5f, 0.5f}, {0.5f, 0}}, m, out); return;
    case Primitive::Sphere: {
      Profile rings;
      for (int i = 0; i <= 6; ++i) {
        float a = std::numbers::pi_v<float> * float(i) / 6;
        rings.push_back({-0.5f * pmath::cos(a), 0.5f * pmath::sin(a)});
      }
      revolve(rings, m, out);
      return;
    }
    case Primitive::Capsule: {  // a cylinder with caps a quarter of the height each
      Profile low, rings;
      cap(low, -0.25f, 0.25f, -1);
      // The lower cap is built from its waist down, so it is reversed to rise from the tip. The
      // band between the two waists becomes the cylinder.
      rings.assign(low.rbegin(), low.rend());
      cap(rings, 0.25f, 0.25f, 1);
      revolve(rings, m, out);
      return;
    }
  }
}

}  // namespace

// Returns three corners per triangle in mesh space, shared corners repeated. The list is built
// anew on each call.
std::vector<Vec3> meshTriangles(const Mesh& mesh) {
  std::vector<Vec3> out;
  for (const MeshPart& part : mesh.parts) {
    // Applied right to left: scale, then rotate, then move. Another order would skew or displace
    // rotated parts.
    glm::mat4 m = glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(part.rotation) *
                  glm::scale(glm::mat4(1), part.scale);
    primitiveTriangles(part.shape, m, out);
  }
  return out;
}

}  // namespace nw
