/*
 * Turns the primitives drawn under each NavMeshSource into world-space solids: triangles with an
 * area mark each, bounds and, for shapes with an inside, face planes. collectNavGeometry picks the
 * sources and gatherRenderers descends from each one, handing every mesh part to appendPrimitive,
 * which transforms a shared unit shape and sorts its faces by slope. A source's solids are
 * appended first and range-checked afterwards, so one that reaches too far is taken back out whole
 * before the overall bounds are computed.
 */
#include "engine/navigation/SourceGeometry.h"

#include <Recast.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Limits.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/core/PortableMath.h"

namespace nw {

namespace {

constexpr int kRoundSides = 8;
constexpr float kPi = 3.14159265358979f;

// A convex shape in its part's unit space: corners and faces as corner loops.
struct UnitShape {
  std::vector<Vec3> corners;
  std::vector<std::vector<int>> faces;
  bool solid = true;  // has an inside (a plane has none)
};

// Round outlines are circumscribed, so an approximated pillar never comes out
// thinner than the one drawn.
float ringScale() { return 1.0f / pmath::cos(kPi / kRoundSides); }

Vec3 ringCorner(int i, float y, float radius) {
  float a = 2 * kPi * float(i) / kRoundSides;
  return {pmath::cos(a) * radius, y, pmath::sin(a) * radius};
}

UnitShape boxShape() {
  UnitShape s;
  // Bits 1, 2 and 4 of the index pick the positive side in x, y and z: corner 5 is (0.5, -0.5,
  // 0.5), and face {2, 3, 7, 6} is the top because all four have bit 2 set.
  for (int i = 0; i < 8; ++i) s.corners.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  s.faces = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  return s;
}

UnitShape planeShape() {
  UnitShape s;
  s.corners = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
  s.faces = {{0, 1, 2, 3}};
  // Without an inside, appendPrimitive neither turns the normal outward nor records a plane for
  // it.
  s.solid = false;
  return s;
}

// Rings of corners at the given heights and radii, closed by single points
// (radius 0) or flat caps.
UnitShape ringsShape(const std::vector<std::pair<float, float>>& rings) {
  UnitShape s;
  std::vector<int> first;  // index of each ring's first corner (a point is one corner)
  for (auto [y, r] : rings) {
    first.push_back(int(s.corners.size()));
    if (r <= 0) {
      s.corners.push_back({0, y, 0});
    } else {
      // With 8 sides the scale is 1 / cos(22.5°), about 1.082: radius 0.5 puts the corners at
      // about 0.541 and the middles of the sides at 0.5.
      for (int i = 0; i < kRoundSides; ++i) s.corners.push_back(ringCorner(i, y, r * ringScale()));
    }
  }
  auto corner = [&](size_t ring, int i) { return rings[ring].second <= 0 ? first[ring] : first[ring] + i % kRoundSides; };
  for (size_t k = 0; k + 1 < rings.size(); ++k)
    for (int i = 0; i < kRoundSides; ++i) {
      // Next to a point ring two of the four corners are the same one. Dropping the repeat leaves
      // a triangle and keeps addFace from emitting one with no area.
      std::vector<int> f{corner(k, i), corner(k, i + 1), corner(k + 1, i + 1), corner(k + 1, i)};
      if (f[0] == f[1]) f.erase(f.begin());
      else if (f[2] == f[3]) f.pop_back();
      s.faces.push_back(f);
    }
  // Only an open end ring gets a cap. Both caps run the same way round, which is fine because
  // appendPrimitive turns the normals outward itself.
  for (size_t k : {size_t(0), rings.size() - 1}) {
    if (rings[k].second <= 0) continue;
    std::vector<int> cap;
    for (int i = 0; i < kRoundSides; ++i) cap.push_back(first[k] + i);
    s.faces.push_back(cap);
  }
  return s;
}

UnitShape sphereShape() {
  float c = 0.5f * pmath::cos(kPi / 4), sn = 0.5f * pmath::sin(kPi / 4);
  return ringsShape({{-0.5f, 0}, {-sn, c}, {0, 0.5f}, {sn, c}, {0.5f, 0}});
}

const UnitShape& unitShape(Primitive p) {
  // Built once, on the first call, and shared from then on. A capsule uses the sphere's shape, so
  // any stretch comes from the matrix.
  static const UnitShape box = boxShape(), plane = planeShape(), sphere = sphereShape(),
                         cylinder = ringsShape({{-0.5f, 0.5f}, {0.5f, 0.5f}}),
                         cone = ringsShape({{-0.5f, 0.5f}, {0.5f, 0}});
  switch (p) {
    case Primitive::Box: return box;
    case Primitive::Plane: return plane;
    case Primitive::Sphere:
    case Primitive::Capsule: return sphere;
    case Primitive::Cylinder: return cylinder;
    case Primitive::Cone: return cone;
  }
  return box;
}

// Newell's normal: robust for any planar loop, whatever its size.
Vec3 loopNormal(const std::vector<Vec3>& pts) {
  // The sum's length is twice the loop's area, which appendPrimitive uses to spot collapsed faces.
  Vec3 n(0);
  for (size_t i = 0; i < pts.size(); ++i) n += glm::cross(pts[i], pts[(i + 1) % pts.size()]);
  return n;
}

void addFace(NavSolid& solid, const std::vector<Vec3>& pts, unsigned char area) {
  // A fan from the first corner, so the loop must be convex: an 8-corner cap gives 6 triangles,
  // each with nine floats and one area entry.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    for (const Vec3& p : {pts[0], pts[i], pts[i + 1]}) solid.triangles.insert(solid.triangles.end(), {p.x, p.y, p.z});
    solid.areas.push_back(area);
  }
}

// Goes by the exact type name and does not look at whether the component is enabled.
bool hasBodyComponent(const Object& o) {
  for (auto& c : o.components()) {
    const char* t = c->typeName();
    if (!std::strcmp(t, "RigidBody") || !std::strcmp(t, "CharacterController") || !std::strcmp(t, "NavMeshAgent"))
      return true;
  }
  return false;
}

glm::mat4 partMatrix(const MeshPart& part) {
  return glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(part.rotation) * glm::scale(glm::mat4(1), part.scale);
}

void gatherRenderers(const Object& o, bool walkable, float slope, std::vector<NavSolid>& out) {
  glm::mat4 toWorld = o.transform().localToWorld();
  for (auto& c : o.components()) {
    auto* mr = dynamic_cast<const MeshRenderer*>(c.get());
    if (!mr || !mr->enabled() || !mr->mesh) continue;
    for (const MeshPart& part : mr->mesh->parts) appendPrimitive(part.shape, toWorld * partMatrix(part), walkable, slope, out);
  }
  for (size_t i = 0; i < o.childCount(); ++i) {
    const Object* ch = o.child(i);
    // A child with its own source is skipped so its subtree is not gathered under this walkable
    // flag. The starting object itself is not tested for a body here; collectNavGeometry does that
    // first.
    if (!ch->activeInHierarchy() || ch->get<NavMeshSource>() || hasBodyComponent(*ch)) continue;
    gatherRenderers(*ch, walkable, slope, out);
  }
}

}  // namespace

void appendPrimitive(Primitive shape, const glm::mat4& toWorld, bool walkable, float maxSlopeDegrees,
                     std::vector<NavSolid>& out) {
  const UnitShape& unit = unitShape(shape);
  std::vector<Vec3> world;
  Vec3 centroid(0);
  for (const Vec3& c : unit.corners) {
    world.push_back(Vec3(toWorld * Vec4(c, 1)));
    centroid += world.back();
  }
  centroid /= float(world.size());

  NavSolid solid;
  solid.bmin = Vec3(std::numeric_limits<float>::max());
  solid.bmax = Vec3(-std::numeric_limits<float>::max());
  for (const Vec3& p : world) {
    solid.bmin = glm::min(solid.bmin, p);
    solid.bmax = glm::max(solid.bmax, p);
  }
  // A face passes when its unit normal's y reaches this: at a limit of 45° it is about 0.707, so a
  // 30° slope (0.866) passes and a 60° one (0.5) does not.
  const float walkableY = pmath::cos(glm::radians(maxSlopeDegrees));
  for (const auto& face : unit.faces) {
    std::vector<Vec3> pts;
    Vec3 center(0);
    for (int i : face) {
      pts.push_back(world[size_t(i)]);
      center += pts.back();
    }
    center /= float(pts.size());
    Vec3 n = loopNormal(pts);
    float len = glm::length(n);
    // A NaN length is not below the threshold, so such a face stays in and withinWorld rejects its
    // corners later.
    if (len < 1e-9f) continue;  // squashed flat by a zero scale
    n /= len;
    // Outward is away from the middle; a mirroring scale flips the corner order, not this.
    if (unit.solid && glm::dot(n, center - centroid) < 0) n = -n;
    float up = unit.solid ? n.y : std::abs(n.y);  // a plane can be stood on from either side
    addFace(solid, pts, walkable && up >= walkableY ? RC_WALKABLE_AREA : RC_NULL_AREA);
    // Stored as normal and offset, with the inside where dot(n, x) <= offset: an untransformed
    // box's top is (0, 1, 0) and 0.5.
    if (unit.solid) solid.planes.push_back({n, glm::dot(n, pts[0])});
  }
  if (!solid.areas.empty()) out.push_back(std::move(solid));
}

namespace {

// Solids from `first` on have finite corners within the world's limit: beyond it the
// voxel coordinates of a tile no longer fit an int.
bool withinWorld(const std::vector<NavSolid>& solids, size_t first) {
  for (size_t i = first; i < solids.size(); ++i)
    for (float c : solids[i].triangles)
      if (!(std::abs(c) <= limits::kWorldCoordinate)) return false;  // NaN fails too
  return true;
}

}  // namespace

// Looks up through the ancestors, where gatherRenderers only looks down.
bool movesWithBody(const Object& o) {
  for (const Object* a = &o; a; a = a->parent())
    if (hasBodyComponent(*a)) return true;
  return false;
}

NavGeometry collectNavGeometry(const Scene& scene, float maxSlopeDegrees) {
  NavGeometry g;
  for (Object* o : scene.objects()) {
    auto* src = o->get<NavMeshSource>();
    if (!src || !src->isActiveAndEnabled() || o->destroyRequested()) continue;
    if (movesWithBody(*o)) {
      g.warnings.push_back(o->path() + ": NavMeshSource on a moving body is left out of the navigation mesh");
      continue;
    }
    ++g.sourceCount;
    // Counted before the range check, so a walkable source that is then left out still makes
    // NavigationWorld::rebuild report a failed build at once.
    if (src->walkable) ++g.walkableSources;
    const size_t first = g.solids.size();
    gatherRenderers(*o, src->walkable, maxSlopeDegrees, g.solids);
    if (!withinWorld(g.solids, first)) {
      g.warnings.push_back(o->path() + ": NavMeshSource reaches beyond " + std::to_string(int(limits::kWorldCoordinate)) +
                           " m from the origin (scaled or placed too far) and is left out of the navigation mesh");
      // Drops all this source added, not just the part out of range: with 10 solids before and 3
      // added, it goes back to 10.
      g.solids.resize(first);
    }
  }
  if (g.solids.empty()) return g;
  g.bmin = g.solids[0].bmin;
  g.bmax = g.solids[0].bmax;
  for (const NavSolid& s : g.solids) {
    g.bmin = glm::min(g.bmin, s.bmin);
    g.bmax = glm::max(g.bmax, s.bmax);
  }
  return g;
}

}  // namespace nw
