#pragma once
// Turns the marked level geometry of a scene into convex world-space solids that
// the mesh builder rasterizes. Every primitive shape fills the unit cube
// [-0.5, 0.5]^3 of its part before the part's scale: a box of side 1, a sphere and
// a capsule of diameter 1 and height 1, a cylinder and a cone of diameter 1 and
// height 1 standing on y = -0.5, a plane of 1 x 1 lying at y = 0. Round shapes
// become coarse polyhedra (eight sides); a capsule is the sphere stretched by its
// scale, which keeps its waist and its height.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace nw {

class Scene;
class Object;

// Half-space n . p <= d.
struct NavPlane {
  Vec3 n;
  float d;
};

struct NavSolid {
  std::vector<float> triangles;        // x, y, z of three corners per triangle
  std::vector<unsigned char> areas;    // per triangle: walkable or not (Recast area ids)
  std::vector<NavPlane> planes;        // the solid's inside; empty for a plane (no inside)
  Vec3 bmin{0}, bmax{0};
  int triangleCount() const { return int(areas.size()); }
};

struct NavGeometry {
  std::vector<NavSolid> solids;
  Vec3 bmin{0}, bmax{0};
  int sourceCount = 0;
  int walkableSources = 0;  // of them, those that offer ground to walk on
  std::vector<std::string> warnings;  // sources that were skipped, and why
  bool empty() const { return solids.empty(); }
};

// Appends one primitive placed by `toWorld`. Triangles facing up within
// `maxSlopeDegrees` are walkable when `walkable` is set.
void appendPrimitive(Primitive shape, const glm::mat4& toWorld, bool walkable, float maxSlopeDegrees,
                     std::vector<NavSolid>& out);

// A moving body on the object itself or one of its ancestors.
bool movesWithBody(const Object& o);

// Every active NavMeshSource of the scene with the renderers it speaks for.
NavGeometry collectNavGeometry(const Scene& scene, float maxSlopeDegrees);

}  // namespace nw
