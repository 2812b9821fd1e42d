// The primitive shapes fill the unit cube the rest of the engine assumes, and face
// outward so that back-face culling keeps the right side.
#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

namespace nw {
namespace {

// Builds the primitives by index and checks their triangles directly, with no window or GPU. The
// first test measures the bounds, normals and winding of the fine meshes. The second takes the
// shapes that have a coarse form and compares it with the fine one for size, extent and winding.
TEST(PrimitivesTest, EveryShapeFillsTheUnitCubeAndFacesOut) {
  for (int i = 0; i < kPrimitiveCount; ++i) {
    const Primitive shape = Primitive(i);
    SCOPED_TRACE(primitiveName(shape));
    PrimitiveGeometry g = buildPrimitive(shape, kFineTessellation);
    ASSERT_FALSE(g.indices.empty());
    ASSERT_EQ(g.indices.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const PrimitiveVertex& v : g.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
    }
    const bool flat = shape == Primitive::Plane;
    for (int a = 0; a < 3; ++a) {
      const bool thin = flat && a == 1;
      EXPECT_NEAR(lo[a], thin ? 0 : -0.5f, 1e-4f) << "axis " << a;
      EXPECT_NEAR(hi[a], thin ? 0 : 0.5f, 1e-4f) << "axis " << a;
    }
    int inward = 0;
    for (size_t t = 0; t < g.indices.size(); t += 3) {
      Vec3 p0 = g.vertices[g.indices[t]].position, p1 = g.vertices[g.indices[t + 1]].position,
           p2 = g.vertices[g.indices[t + 2]].position;
      // The cross product follows the winding order, and its length is twice the triangle's area,
      // so a near-zero length means a collapsed triangle with no usable facing.
      Vec3 n = glm::cross(p1 - p0, p2 - p0);
      ASSERT_GT(glm::length(n), 1e-7f) << "degenerate triangle " << t / 3;
      // Closed shapes are convex about their centre; the plane faces up.
      Vec3 out = flat ? Vec3(0, 1, 0) : (p0 + p1 + p2) / 3.0f;
      if (glm::dot(n, out) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(PrimitivesTest, CoarseFormsStayInsideTheirShapeFacingOutWithFewerVertices) {
  for (int i = 0; i < kPrimitiveCount; ++i) {
    const Primitive shape = Primitive(i);
    if (!hasCoarseForm(shape)) continue;
    SCOPED_TRACE(primitiveName(shape));
    PrimitiveGeometry fine = buildPrimitive(shape, kFineTessellation);
    PrimitiveGeometry coarse = buildPrimitive(shape, kCoarseTessellation);
    // Multiplying out avoids integer division: with 100 fine vertices, 74 coarse ones pass and 75
    // fail.
    EXPECT_LT(coarse.vertices.size() * 4, fine.vertices.size() * 3) << "a quarter of the vertices saved at least";
    for (const PrimitiveVertex& v : coarse.vertices) {
      // Distance from the y axis, not per-axis bounds: a corner at (0.5, 0.5) would be 0.707 out
      // and fail.
      EXPECT_LE(glm::length(Vec2(v.position.x, v.position.z)), 0.5f + 1e-4f);
      EXPECT_LE(std::abs(v.position.y), 0.5f + 1e-4f);
    }
    for (size_t t = 0; t < coarse.indices.size(); t += 3) {
      Vec3 p0 = coarse.vertices[coarse.indices[t]].position, p1 = coarse.vertices[coarse.indices[t + 1]].position,
           p2 = coarse.vertices[coarse.indices[t + 2]].position;
      EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), (p0 + p1 + p2) / 3.0f), 0) << "triangle " << t / 3;
    }
  }
}

}  // namespace
}  // namespace nw
