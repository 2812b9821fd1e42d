// The character controller: moving, sliding, steps, slopes, the grounded flag.
#include <cmath>

#include "PhysicsTestUtil.h"

#include "engine/graphics/MeshRenderer.h"

namespace nwtest {
namespace {

using nw::CharacterController;
using nw::Object;

class CharacterControllerTest : public PhysicsTest {
 protected:
  // Flat ground with its top at y = 0 and a player standing on it (capsule 2 high).
  void ground() {
    load();
    box(object("Ground", Vec3(0, -0.5f, 0)), Vec3(100, 1, 100));
    player = object("Player", Vec3(0, 1.2f, 0));
    cc = &player->add<CharacterController>();
  }
  Vec3 at() const { return player->transform().position(); }
  // As the game's player moves: a constant sink of 35 units per second, one physics step.
  int32_t walk(Vec3 horizontal) { return cc->move(horizontal + Vec3(0, -35 * 0.02f, 0)); }

  Object* player = nullptr;
  CharacterController* cc = nullptr;
};

TEST_F(CharacterControllerTest, SinksOntoTheGroundAndIsGrounded) {
  ground();
  EXPECT_FALSE(cc->isGrounded());
  walk(Vec3(0));
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_EQ(cc->collisionFlags(), nw::CollisionBelow);
  // It rests a skin width above the ground, its bottom at 0.08.
  EXPECT_NEAR(at().y, 1 + cc->skinWidth, 2e-3f);
  for (int i = 0; i < 10; ++i) walk(Vec3(0));
  EXPECT_NEAR(at().y, 1 + cc->skinWidth, 2e-3f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, ACopyOfAGroundedPlayerStartsLikeANewOne) {
  ground();
  cc->slopeLimit = 30;
  walk(Vec3(0));
  ASSERT_TRUE(cc->isGrounded());
  Object* twin = scene().instantiate(*player, Vec3(5, 1.2f, 0), nw::Quat(1, 0, 0, 0));
  auto* tc = twin->get<CharacterController>();
  EXPECT_FLOAT_EQ(tc->slopeLimit, 30);
  EXPECT_FALSE(tc->isGrounded());
  EXPECT_EQ(tc->collisionFlags(), nw::CollisionNone);
  EXPECT_TRUE(tc->inWorld()) << "a copy joins the world as a collider of its own";
  EXPECT_EQ(tc->move(Vec3(0, -0.7f, 0)), nw::CollisionBelow);
  EXPECT_NEAR(twin->transform().position().y, 1 + tc->skinWidth, 2e-3f);
  EXPECT_NEAR(at().y, 1 + cc->skinWidth, 2e-3f) << "moving the copy leaves the original where it was";
}

TEST_F(CharacterControllerTest, InTheAirItIsNotGrounded) {
  ground();
  player->transform().setPosition(Vec3(0, 10, 0));
  EXPECT_EQ(walk(Vec3(0)), nw::CollisionNone);
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_NEAR(at().y, 10 - 0.7f, 1e-4f);
}

TEST_F(CharacterControllerTest, WalksFreelyOnFlatGround) {
  ground();
  walk(Vec3(0));
  for (int i = 0; i < 50; ++i) walk(Vec3(0.14f, 0, 0));
  EXPECT_NEAR(at().x, 7, 1e-3f);
  EXPECT_NEAR(at().y, 1 + cc->skinWidth, 2e-3f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, WalksOffTheEdgeOfASlabAndFalls) {
  load();
  box(object("Slab", Vec3(0, -0.5f, 0)), Vec3(4, 1, 4));  // its edge at x = 2
  player = object("Player", Vec3(0, 1.2f, 0));
  cc = &player->add<CharacterController>();
  walk(Vec3(0));
  int i = 0;
  for (; i < 100 && cc->isGrounded(); ++i) walk(Vec3(0.1f, 0, 0));
  // It keeps its footing until its round bottom is past the edge.
  EXPECT_GT(at().x, 2);
  EXPECT_LT(at().x, 2.6f);
  for (int k = 0; k < 10; ++k) walk(Vec3(0.1f, 0, 0));
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_LT(at().y, -5);
}

TEST_F(CharacterControllerTest, AWallStopsItAndItSlidesAlong) {
  ground();
  box(object("Wall", Vec3(3, 2, 0)), Vec3(1, 4, 40));  // its face at x = 2.5
  walk(Vec3(0));
  for (int i = 0; i < 50; ++i) {
    int32_t f = walk(Vec3(0.1f, 0, 0.1f));
    if (i > 30) {
      EXPECT_TRUE(f & nw::CollisionSides);
    }
  }
  EXPECT_NEAR(at().x, 2.5f - 0.5f - cc->skinWidth, 0.02f);
  EXPECT_GT(at().z, 4.5f);  // slid along the wall instead of stopping
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsALowStepButNotAHighOne) {
  ground();
  box(object("Step", Vec3(3, 0.1f, 0)), Vec3(2, 0.2f, 2));    // 0.2 high
  box(object("Ledge", Vec3(-3, 0.25f, 0)), Vec3(2, 0.5f, 2));  // 0.5 high
  walk(Vec3(0));
  for (int i = 0; i < 30; ++i) walk(Vec3(0.1f, 0, 0));
  EXPECT_NEAR(at().x, 3, 0.01f);
  EXPECT_NEAR(at().y, 1.2f + cc->skinWidth, 0.01f);
  for (int i = 0; i < 60; ++i) walk(Vec3(-0.1f, 0, 0));
  EXPECT_GT(at().x, -1.6f);  // stopped where its round bottom meets the ledge's edge
  EXPECT_NEAR(at().y, 1 + cc->skinWidth, 0.01f);
}

TEST_F(CharacterControllerTest, WalksUpAGentleSlopeButNotASteepOne) {
  ground();
  Object* gentle = object("Gentle", Vec3(5, 0, 0));
  box(gentle, Vec3(20, 0.2f, 4));
  gentle->transform().setEuler(Vec3(0, 0, 30));  // rising toward +x from x = 4.8
  Object* steep = object("Steep", Vec3(-5, 0, 0));
  box(steep, Vec3(20, 0.2f, 4));
  steep->transform().setEuler(Vec3(0, 0, -60));  // rising toward -x from x = -4.9
  world->syncTransforms();
  walk(Vec3(0));
  for (int i = 0; i < 120; ++i) walk(Vec3(0.1f, 0, 0));
  EXPECT_GT(at().y, 2);  // climbed
  EXPECT_TRUE(cc->isGrounded());
  player->transform().setPosition(Vec3(0, 1.2f, 0));
  walk(Vec3(0));
  for (int i = 0; i < 60; ++i) walk(Vec3(-0.1f, 0, 0));
  EXPECT_LT(at().y, 1.5f);  // stopped at the foot
  EXPECT_GT(at().x, -5);
}

TEST_F(CharacterControllerTest, RisingAgainstACeilingStops) {
  ground();
  box(object("Ceiling", Vec3(0, 4.5f, 0)), Vec3(10, 1, 10));  // underside at 4
  walk(Vec3(0));
  int32_t f = 0;
  for (int i = 0; i < 10; ++i) f = cc->move(Vec3(0, 0.7f, 0));
  EXPECT_TRUE(f & nw::CollisionAbove);
  EXPECT_NEAR(at().y, 3 - cc->skinWidth, 0.01f);
  EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, TriggersDoNotStopItButReportContacts) {
  ground();
  Object* food = object("Food", Vec3(2, 0.5f, 0));
  box(food, Vec3(1), true);
  food->add<ContactProbe>();
  player->add<ContactProbe>();
  walk(Vec3(0));
  for (int i = 0; i < 20; ++i) {
    walk(Vec3(0.1f, 0, 0));
    step();
  }
  EXPECT_NEAR(at().x, 2, 1e-3f);
  EXPECT_EQ(engine.log().count("Player enter Food"), 1u);
}

TEST_F(CharacterControllerTest, ItsOwnBodysCollidersDoNotStopIt) {
  ground();
  Object* body = object("Body", Vec3(0, 1.2f, 0), player);
  box(body, Vec3(1.5f, 2, 1.5f));  // wider than the capsule, around it
  Object* sword = object("Sword", Vec3(1.5f, 1.2f, 0), player);
  box(sword, Vec3(1, 0.2f, 0.2f));
  walk(Vec3(0));
  for (int i = 0; i < 10; ++i) walk(Vec3(0.1f, 0, 0));
  EXPECT_NEAR(at().x, 1, 1e-3f);
}

TEST_F(CharacterControllerTest, IsPushedOutOfWhatMovedIntoIt) {
  ground();
  walk(Vec3(0));
  Object* crate = object("Crate", Vec3(0.9f, 1, 0));
  box(crate, Vec3(1));  // overlaps the capsule by 0.1 on its right
  world->syncTransforms();
  walk(Vec3(0));
  EXPECT_LE(at().x, 0.9f - 0.5f - 0.5f + 1e-3f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, StartingInsideTheGroundItComesOut) {
  ground();
  player->transform().setPosition(Vec3(0, 0.5f, 0));  // half sunk
  walk(Vec3(0));
  EXPECT_GE(at().y, 1 - 1e-3f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, ADisabledControllerDoesNotMove) {
  ground();
  cc->setEnabled(false);
  EXPECT_EQ(cc->move(Vec3(1, 0, 0)), nw::CollisionNone);
  EXPECT_EQ(at(), Vec3(0, 1.2f, 0));
}

TEST_F(CharacterControllerTest, TheCentreOffsetsTheCapsule) {
  load();
  box(object("Ground", Vec3(0, -0.5f, 0)), Vec3(100, 1, 100));
  player = object("Player", Vec3(0, 5, 0));
  cc = &player->add<CharacterController>();
  cc->center = Vec3(0, 1, 0);  // the object at the feet
  for (int i = 0; i < 20; ++i) walk(Vec3(0));
  EXPECT_NEAR(at().y, cc->skinWidth, 2e-3f);
}

TEST_F(CharacterControllerTest, ItStopsRigidBodies) {
  ground();
  walk(Vec3(0));
  Object* ball = object("Ball", Vec3(0, 5, 0));
  ball->add<nw::SphereCollider>();
  ball->add<nw::RigidBody>();
  step(50);  // it lands on the capsule's top, at 2.08 + 0.5, after 35 steps
  EXPECT_GT(ball->transform().position().y, 2.3f);
}

TEST_F(CharacterControllerTest, AWideWallOfBoxesIsNotClimbed) {
  // Walls made of several colliders side by side, as the game's buildings are.
  ground();
  for (int i = -3; i <= 3; ++i) box(object("Brick", Vec3(3, 1, float(i))), Vec3(1, 2, 1));
  walk(Vec3(0));
  for (int i = 0; i < 50; ++i) walk(Vec3(0.1f, 0, 0));
  EXPECT_NEAR(at().x, 2.5f - 0.5f - cc->skinWidth, 0.02f);
  EXPECT_NEAR(at().y, 1 + cc->skinWidth, 0.01f);
}

TEST_F(CharacterControllerTest, WalksOnAndIsStoppedByMeshColliders) {
  // Level geometry made of mesh parts, as the ground tiles and buildings are drawn.
  auto ground = std::make_shared<nw::Mesh>();
  ground->parts.push_back({nw::Primitive::Box, Vec3(0, -0.5f, 0), nw::Quat(1, 0, 0, 0), Vec3(40, 1, 40)});
  auto hut = std::make_shared<nw::Mesh>();
  hut->parts.push_back({nw::Primitive::Box, Vec3(0, 1.5f, 0), nw::Quat(1, 0, 0, 0), Vec3(2, 3, 2)});
  hut->parts.push_back({nw::Primitive::Cone, Vec3(0, 3.5f, 0), nw::Quat(1, 0, 0, 0), Vec3(3, 1, 3)});
  load();
  object("Tile", Vec3(0))->add<nw::MeshCollider>().mesh = ground;
  Object* house = object("Hut", Vec3(5, 0, 0));
  house->add<nw::MeshRenderer>().mesh = hut;  // the collider takes the drawn mesh
  house->add<nw::MeshCollider>();
  player = object("Player", Vec3(0, 1.5f, 0));
  cc = &player->add<CharacterController>();
  for (int i = 0; i < 3; ++i) walk(Vec3(0));
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(at().y, 1 + cc->skinWidth, 2e-3f);
  for (int i = 0; i < 60; ++i) walk(Vec3(0.1f, 0, 0));
  EXPECT_NEAR(at().x, 4 - 0.5f - cc->skinWidth, 0.02f);  // the hut's wall at x = 4
  EXPECT_NEAR(at().y, 1 + cc->skinWidth, 2e-3f);
  EXPECT_TRUE(engine.contentErrors().empty());
}

TEST_F(CharacterControllerTest, AMeshColliderScaledBeyondTheWorldIsReportedAndLeftOut) {
  // A huge negative scale once corrupted memory where the triangles were sorted.
  auto slab = std::make_shared<nw::Mesh>();
  slab->parts.push_back({nw::Primitive::Box, Vec3(0), nw::Quat(1, 0, 0, 0), Vec3(1)});
  ground();
  Object* far = object("Slab", Vec3(3, 0, 0));
  far->transform().setLocalScale(Vec3(-1e9f, -1e9f, 1));
  far->add<nw::MeshCollider>().mesh = slab;
  for (int i = 0; i < 40; ++i) walk(Vec3(0.1f, 0, 0));
  EXPECT_NEAR(at().x, 4, 1e-3f);  // nothing in the way
  ASSERT_EQ(engine.contentErrors().size(), 1u);
  EXPECT_NE(engine.contentErrors()[0].find("Slab: MeshCollider reaches beyond 100000 m"), std::string::npos)
      << engine.contentErrors()[0];
}

TEST_F(CharacterControllerTest, AMeshColliderWithoutAMeshIsReported) {
  ground();
  object("Nothing", Vec3(3, 0, 0))->add<nw::MeshCollider>();
  walk(Vec3(0));
  ASSERT_EQ(engine.contentErrors().size(), 1u);
  EXPECT_NE(engine.contentErrors()[0].find("Nothing: MeshCollider has no mesh"), std::string::npos);
  for (int i = 0; i < 40; ++i) walk(Vec3(0.1f, 0, 0));
  EXPECT_NEAR(at().x, 4, 1e-3f);  // nothing in the way
}

}  // namespace
}  // namespace nwtest
