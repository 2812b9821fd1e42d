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

TEST(PrimitivesTest, CoarseAndTinyFormsStayInsideTheirShapeFacingOutWithFewerVertices) {
  for (int i = 0; i < kPrimitiveCount; ++i) {
    const Primitive shape = Primitive(i);
    if (!hasCoarseForm(shape)) continue;
    SCOPED_TRACE(primitiveName(shape));
    PrimitiveGeometry finer = buildPrimitive(shape, kFineTessellation);
    for (Tessellation t : {kCoarseTessellation, kTinyTessellation}) {
      PrimitiveGeometry coarse = buildPrimitive(shape, t);
      // A quarter of the fine form's vertices saved at least, and more again by the tiny one.
      EXPECT_LT(coarse.vertices.size() * 4, (t.sides == kTinyTessellation.sides ? 4 : 3) * finer.vertices.size());
      EXPECT_LT(coarse.indices.size(), finer.indices.size());
      for (const PrimitiveVertex& v : coarse.vertices) {
        EXPECT_LE(glm::length(Vec2(v.position.x, v.position.z)), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(v.position.y), 0.5f + 1e-4f);
      }
      for (size_t k = 0; k < coarse.indices.size(); k += 3) {
        Vec3 p0 = coarse.vertices[coarse.indices[k]].position, p1 = coarse.vertices[coarse.indices[k + 1]].position,
             p2 = coarse.vertices[coarse.indices[k + 2]].position;
        EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), (p0 + p1 + p2) / 3.0f), 0) << "triangle " << k / 3;
      }
      finer = std::move(coarse);
    }
  }
}

}  // namespace
}  // namespace nw
