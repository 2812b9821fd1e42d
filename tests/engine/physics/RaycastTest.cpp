// Ray casts: the nearest solid collider, its point, normal and distance.
#include <cmath>
#include <limits>

#include "PhysicsTestUtil.h"

namespace nwtest {
namespace {

using nw::Object;
using nw::RaycastHit;

// Passed as the range of a cast, infinity keeps every finite distance within reach, so the range
// never rules a collider out.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, HitsTheNearestSolidColliderAndNotTheTriggersBeforeIt) {
  load();
  box(object("Far", Vec3(0, 0, 20)), Vec3(2));
  Object* wall = object("Wall", Vec3(0, 0, 10));
  auto* wallBox = box(wall, Vec3(4, 4, 1));
  box(object("Zone", Vec3(0, 0, 5)), Vec3(2), true);
  RaycastHit hit;
  ASSERT_TRUE(world->raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), kNoLimit, hit));
  EXPECT_EQ(hit.object, wall);
  EXPECT_EQ(hit.collider, wallBox);
  EXPECT_NEAR(hit.point.x, 0, 1e-3f);
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
  // The wall is 1 thick around z = 10, so its near face lies at 10 - 0.5 = 9.5; the ray starts at
  // z = 0, which makes the distance the same number.
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
}

TEST_F(RaycastTest, EveryShapeIsHitOnItsSurface) {
  auto mesh = std::make_shared<nw::Mesh>();
  mesh->parts.push_back({nw::Primitive::Plane, Vec3(0), nw::Quat(1, 0, 0, 0), Vec3(10, 1, 10)});
  load();
  Object* plank = object("Plank", Vec3(0, 0, 10));
  box(plank, Vec3(1));
  plank->transform().setLocalScale(Vec3(1, 1, 6));  // 6 deep along its z
  plank->transform().setEuler(Vec3(0, 90, 0));       // now 6 wide along x
  object("Ball", Vec3(20, 0, 10))->add<nw::SphereCollider>().radius = 2;
  // Height counts the round caps: 6 puts the top at y = 3, so the ray from y = 20 travels 17, and
  // with radius 1 the straight side runs from y = -2 to 2.
  auto& pillar = object("Pillar", Vec3(40, 0, 10))->add<nw::CapsuleCollider>();
  pillar.radius = 1;
  pillar.height = 6;
  // Lying along x with height 4, it ends at 60 - 2 = 58, which is 8 from the ray's start at x =
  // 50.
  auto& log = object("Log", Vec3(60, 0, 10))->add<nw::CapsuleCollider>();
  log.direction = nw::CapsuleDirection::X;
  log.height = 4;
  object("Floor", Vec3(80, -1, 10))->add<nw::MeshCollider>().mesh = mesh;
  struct Case {
    const char* name;
    Vec3 from, dir;
    float distance;
    Vec3 normal;
  } cases[] = {
      {"rotated, scaled box", Vec3(2.5f, 0, 0), Vec3(0, 0, 1), 9.5f, Vec3(0, 0, -1)},
      {"sphere", Vec3(20, 0, 0), Vec3(0, 0, 1), 8, Vec3(0, 0, -1)},
      {"capsule's side", Vec3(40, 2, 0), Vec3(0, 0, 1), 9, Vec3(0, 0, -1)},
      {"capsule's cap", Vec3(40, 20, 10), Vec3(0, -1, 0), 17, Vec3(0, 1, 0)},
      {"capsule along x, end on", Vec3(50, 0, 10), Vec3(1, 0, 0), 8, Vec3(-1, 0, 0)},
      {"mesh plane from above", Vec3(82, 5, 12), Vec3(0, -1, 0), 6, Vec3(0, 1, 0)},
      {"mesh plane from below", Vec3(82, -5, 12), Vec3(0, 1, 0), 4, Vec3(0, -1, 0)},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(world->raycast(c.from, c.dir, 100, hit)) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    // Start plus direction times distance gives the point because every direction in the table has
    // unit length.
    EXPECT_NEAR(glm::length(hit.point - (c.from + c.dir * c.distance)), 0, 1e-3f) << c.name;
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1, 1e-3f) << c.name;
  }
  RaycastHit hit;
  EXPECT_FALSE(world->raycast(Vec3(3.5f, 0, 0), Vec3(0, 0, 1), 100, hit)) << "past the box's rotated end";
}

TEST_F(RaycastTest, RangeDirectionAndMisses) {
  load();
  Object* wall = object("Wall", Vec3(0, 0, 10));
  box(wall, Vec3(4, 4, 1));
  Object* far = object("Far", Vec3(0, 0, -5000));
  box(far, Vec3(10));
  RaycastHit hit;
  // The wall's near face is at 9.5, so limits of 9.4 and 9.6 bracket it.
  EXPECT_FALSE(world->raycast(Vec3(0), Vec3(0, 0, 1), 9.4f, hit));
  EXPECT_TRUE(world->raycast(Vec3(0), Vec3(0, 0, 1), 9.6f, hit));
  // No limit reaches far; the direction need not be unit length.
  ASSERT_TRUE(world->raycast(Vec3(0), Vec3(0, 0, -3), kNoLimit, hit));
  EXPECT_EQ(hit.object, far);
  // The near face is at z = -5000 + 5; the distance is in world units, not in multiples of the
  // direction, which would give 4995 / 3 = 1665.
  EXPECT_NEAR(hit.distance, 4995, 0.05f);
  // A miss leaves the hit alone.
  hit = RaycastHit{};
  // A marker value: neither the ray that meets nothing nor the one with a zero direction, which
  // counts as a miss, may overwrite it.
  hit.distance = 42;
  EXPECT_FALSE(world->raycast(Vec3(0), Vec3(1, 0, 0), kNoLimit, hit));
  EXPECT_FALSE(world->raycast(Vec3(0), Vec3(0), kNoLimit, hit));
  EXPECT_EQ(hit.distance, 42);
  EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(RaycastTest, AColliderAroundTheOriginIsNotHit) {
  load();
  Object* player = object("Player", Vec3(0));
  player->add<nw::CharacterController>();
  auto* bubble = &object("Bubble", Vec3(0, 1, 0))->add<nw::SphereCollider>();
  bubble->radius = 3;
  Object* wall = object("Wall", Vec3(0, 0, 10));
  box(wall, Vec3(4, 4, 1));
  RaycastHit hit;
  ASSERT_TRUE(world->raycast(Vec3(0), Vec3(0, 0, 1), kNoLimit, hit));  // from inside the player and the bubble
  EXPECT_EQ(hit.object, wall);
  // Only the origin's place matters: from outside, the same bubble is hit. At y = 1 its surface
  // starts at z = -3, 2 ahead of the start at z = -5.
  ASSERT_TRUE(world->raycast(Vec3(0, 1, -5), Vec3(0, 0, 1), kNoLimit, hit));
  EXPECT_EQ(hit.collider, bubble);
  EXPECT_NEAR(hit.distance, 2, 1e-3f);
}

TEST_F(RaycastTest, QueriesSeeMovesAfterAStepOrASync) {
  load();
  Object* wall = object("Wall", Vec3(0, 0, 10));
  auto* b = box(wall, Vec3(1));
  b->size = Vec3(4, 4, 1);  // a collider that just joined is taken afresh by a query
  RaycastHit hit;
  // x = -1.5 lies inside the new half width of 2 but outside the 0.5 of the size first given, so a
  // hit proves the change was seen.
  EXPECT_TRUE(world->raycast(Vec3(-1.5f, 0, 0), Vec3(0, 0, 1), kNoLimit, hit));
  step();
  wall->transform().setPosition(Vec3(100, 0, 10));
  EXPECT_TRUE(world->raycast(Vec3(0), Vec3(0, 0, 1), kNoLimit, hit));  // still where it was
  step();
  EXPECT_FALSE(world->raycast(Vec3(0), Vec3(0, 0, 1), kNoLimit, hit));
  wall->transform().setPosition(Vec3(0, 0, 10));
  world->syncTransforms();
  EXPECT_TRUE(world->raycast(Vec3(0), Vec3(0, 0, 1), kNoLimit, hit));
  // Unlike a move, switching a collider off or on shows in the very next query, with no step or
  // sync between.
  b->setEnabled(false);
  EXPECT_FALSE(world->raycast(Vec3(0), Vec3(0, 0, 1), kNoLimit, hit));
  b->setEnabled(true);
  EXPECT_TRUE(world->raycast(Vec3(0), Vec3(0, 0, 1), kNoLimit, hit));
}

}  // namespace
}  // namespace nwtest
