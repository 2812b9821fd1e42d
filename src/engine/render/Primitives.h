#pragma once
// Geometry of the six primitive shapes that every mesh part is made of. Each shape
// fills the unit cube [-0.5, 0.5]^3 of its part before the part's scale, as the
// navigation mesh and the colliders assume: a box of side 1, a sphere of diameter 1,
// a cylinder of diameter 1 and height 1, a cone of base diameter 1 standing on
// y = -0.5 with its tip at y = 0.5, a plane of 1 x 1 lying at y = 0 facing +y. The
// capsule is a cylinder with half-height caps, shaped so that a part scaled
// (1, 2, 1) - the usual body - shows true round ends.
//
// Triangles wind counter-clockwise seen from outside (right-handed), normals point out.
#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace nw {

struct PrimitiveVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct PrimitiveGeometry {
  std::vector<PrimitiveVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
};

// How finely round shapes are cut: steps around, steps from pole to pole of a
// sphere, and from the rim to the tip of each capsule end.
struct Tessellation {
  int sides;
  int sphereSteps;
  int capSteps;
};
inline constexpr Tessellation kFineTessellation{12, 6, 3};
// For parts that look small on screen, where vertices cost more than roundness shows.
inline constexpr Tessellation kCoarseTessellation{8, 3, 1};
// For parts a few pixels across, where only the outline's size and colour show.
inline constexpr Tessellation kTinyTessellation{6, 2, 1};
// Fine, coarse, tiny.
inline constexpr int kFormCount = 3;

PrimitiveGeometry buildPrimitive(Primitive shape, Tessellation t = kFineTessellation);
// Round shapes have a coarse form; boxes and planes are as simple as they get.
inline bool hasCoarseForm(Primitive shape) { return shape != Primitive::Box && shape != Primitive::Plane; }

inline constexpr int kPrimitiveCount = 6;

}  // namespace nw
