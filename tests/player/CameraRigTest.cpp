// The camera rig on the real Level1: whatever is put between the hero and the camera's
// anchor (a wall behind, a post at the shoulder, a crate overhead, an enemy's body of
// triggers), the camera ends every frame in front of it, and once it is taken away the
// camera goes back out to where the anchor holds it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/CameraRig.h"
#include "support/ContentEngine.h"

namespace nw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CameraRigInLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    game.load("Level1");
    frames(30);  // the camera settles on its idle anchor
  }
  void TearDown() override {
    EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  Scene& scene() { return *engine.scene(); }
  Object& hero() { return *scene().find("Player"); }
  Object& camera() { return *scene().findWithTag("MainCamera"); }
  CameraRig& rig() { return *camera().get<CameraRig>(); }
  Vec3 pivot() { return hero().transform().position() + Vec3(0, rig().pivotHeight, 0); }
  // A point `share` of the way from the hero's head to the camera, in the world.
  Vec3 between(float share) { return glm::mix(pivot(), camera().transform().position(), share); }

  // The camera is inside no part of `obstacle`, and nothing solid and no enemy's
  // body lies between the head and the camera.
  void expectClear(Object& obstacle, const std::string& what, int frame) {
    const Vec3 cam = camera().transform().position();
    std::vector<Collider*> parts;
    obstacle.getAllInChildren(parts);
    for (Collider* c : parts) EXPECT_FALSE(c->containsPoint(cam)) << what << ", frame " << frame;
    RaycastHit hit;
    const Vec3 way = cam - pivot();
    if (engine.service<PhysicsWorld>()->raycast(pivot(), way, glm::length(way), hit, rig().bodyLayer)) {
      EXPECT_TRUE(hit.collider->isTrigger && hit.object->tag() != rig().bodyTag)
          << what << ", frame " << frame << ": " << hit.object->path();
    }
  }

  ContentEngine game{5, NIGHTWAVE_CONTENT_DIR};
  Engine& engine = game.engine;
};

TEST_F(CameraRigInLevel, TheCameraEndsEveryFrameInFrontOfWhatStandsBetween) {
  struct Case {
    const char* what;
    float share;      // where it stands on the way from the head to the camera
    Vec3 size;        // of its box
    Vec3 nudge;       // off that way, in the world
    const char* enemyPart;  // the tag of a trigger on the enemies' layer, or a solid
    bool pullsIn;
  };
  const Case cases[] = {
      {"a wall behind", 0.7f, {8, 6, 0.4f}, {0, 0, 0}, nullptr, true},
      {"a wall close behind", 0.3f, {8, 6, 0.4f}, {0, 0, 0}, nullptr, true},
      {"a post at the shoulder", 0.5f, {0.5f, 4, 0.5f}, {0.15f, 0, 0}, nullptr, true},
      {"a crate just over the way", 0.85f, {1.2f, 1.2f, 1.2f}, {0, 0.55f, 0}, nullptr, true},
      {"an enemy's body", 0.6f, {1, 2.5f, 1}, {0, 0, 0}, "TheEnemy", true},
      // A blow reaching over the hero's shoulder leaves the view where it is.
      {"an enemy's fist", 0.3f, {0.6f, 0.6f, 0.6f}, {0, 0, 0}, "EnemyHit", false},
  };
  const float ownNearPlane = camera().get<Camera>()->nearClip;
  for (const Case& c : cases) {
    const float farFromHead = glm::distance(pivot(), camera().transform().position());
    Object* box = scene().createObject(c.what);
    box->transform().setPosition(between(c.share) + c.nudge);
    box->transform().setRotation(hero().transform().rotation());
    auto& collider = box->add<BoxCollider>();
    collider.size = c.size;
    if (c.enemyPart) {
      box->setTag(c.enemyPart);
      collider.isTrigger = true;
      collider.layer = "Enemy";
    }
    for (int f = 0; f < 60; ++f) {
      engine.frame(kFrame);
      if (c.pullsIn) expectClear(*box, c.what, f);
    }
    const float nowFromHead = glm::distance(pivot(), camera().transform().position());
    if (c.pullsIn)
      EXPECT_LT(nowFromHead, farFromHead - 0.5f) << c.what;
    else
      EXPECT_NEAR(nowFromHead, farFromHead, 0.05f) << c.what;
    // Pulled in close, the view looks past the hero's head rather than into it.
    const float nearPlane = camera().get<Camera>()->nearClip;
    EXPECT_EQ(nearPlane > nowFromHead, nowFromHead < rig().seeThrough) << c.what << " at " << nowFromHead;
    // Taken away, the way is clear and the camera eases back out to its anchor.
    scene().destroy(box);
    frames(120);
    EXPECT_NEAR(glm::distance(pivot(), camera().transform().position()), farFromHead, 0.05f) << c.what;
    EXPECT_FLOAT_EQ(camera().get<Camera>()->nearClip, ownNearPlane) << c.what;
  }
}

TEST_F(CameraRigInLevel, WalkingBackIntoAWallKeepsTheCameraOutOfIt) {
  // A wall a few steps behind; the hero backs into it while turning, so the camera
  // swings along it and would cut into it from every side.
  Object* wall = scene().createObject("Wall");
  const Transform& h = hero().transform();
  wall->transform().setPosition(h.position() - h.forward() * 3.5f);
  wall->transform().setRotation(h.rotation());
  wall->add<BoxCollider>().size = Vec3(12, 8, 1);
  TouchControls* touch = engine.service<TouchControls>();
  ASSERT_NE(touch, nullptr);
  touch->setAxis("Joystick", Vec2(0, -1));
  for (int f = 0; f < 150; ++f) {
    touch->setAxis("Touchpad", Vec2(f < 75 ? 0.4f : -0.4f, 0));
    engine.frame(kFrame);
    expectClear(*wall, "the wall", f);
  }
}

}  // namespace
}  // namespace nw::test
