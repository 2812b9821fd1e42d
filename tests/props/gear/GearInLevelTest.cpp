// The gear placed in the real Level1, met by the real player: standing in each kind
// of pickup does what it is there for, once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/GameSetup.h"
#include "player/FirstPersonExample.h"
#include "props/CollectWeapon.h"

namespace nw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStandingHeight = 1.05f;  // the player's origin above the ground

class GearInLevel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerAllComponents(); }

  void SetUp() override {
    lib = std::make_unique<ContentLibrary>(NIGHTWAVE_CONTENT_DIR);
    registerAssetKinds(*lib);
    engine.setSceneSource(lib.get());
    std::string error;
    ASSERT_TRUE(installServices(engine, "", error)) << error;
    engine.loadSceneNow("Level1");
    engine.frame(kFrame);
  }
  void TearDown() override { EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front(); }

  Scene& scene() { return *engine.scene(); }
  Object& playerObject() { return *scene().find("Player"); }
  FirstPersonExample& player() { return *playerObject().get<FirstPersonExample>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  // Puts the player where the thing stands, on the ground, and lets physics find the contact.
  void stepInto(Object* thing) {
    Vec3 at = thing->transform().position();
    playerObject().transform().setPosition(Vec3(at.x, kStandingHeight, at.z));
    frames(3);
  }

  Engine engine{11};
  std::unique_ptr<ContentLibrary> lib;
};

TEST_F(GearInLevel, FoodHealsAndIsEaten) {
  ObjectRef food = scene().find("Food1");
  ASSERT_TRUE(food);
  stepInto(food);
  EXPECT_FALSE(food);
  EXPECT_EQ(player().PlayerLife, 105);
}

TEST_F(GearInLevel, AWeaponPickupPutsTheWeaponItShowedInTheHand) {
  ObjectRef pickup = scene().find("WeaponPickup1");
  ASSERT_TRUE(pickup);
  const int level = pickup->get<CollectWeapon>()->WeaponLevel;
  stepInto(pickup);
  EXPECT_FALSE(pickup);
  Object* holder = scene().findWithTag("SwordHolder");
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->activeInHierarchy());
  Object* models = holder->child(0);
  for (size_t i = 0; i < models->childCount(); ++i)
    EXPECT_EQ(models->child(i)->activeSelf(), int(i) == level) << "holder model " << i << ", weapon " << level;
}

TEST_F(GearInLevel, ATimeCrystalSpeedsThePlayerUpAndBreaks) {
  ObjectRef crystal = scene().find("TimeCrystal1");
  ASSERT_TRUE(crystal);
  stepInto(crystal);
  EXPECT_FALSE(crystal);
  EXPECT_EQ(player().MovementSpeed, 11.0f);
}

TEST_F(GearInLevel, APortalSendsThePlayerOutInFrontOfAGateOnceAndCharges) {
  std::vector<Object*> portals = scene().findAllWithTag("Portal");
  ASSERT_GE(portals.size(), 2u);
  stepInto(scene().find("PortalNorth"));
  frames(30);  // standing where it arrived: no second trip
  EXPECT_EQ(player().Mineral, 10);
  const Vec3 at = playerObject().transform().position();
  float nearest = 1e9f;
  for (Object* p : portals) {
    Vec3 d = at - p->transform().position();
    nearest = std::min(nearest, glm::length(Vec3(d.x, 0, d.z)));
  }
  EXPECT_NEAR(nearest, 2.0f, 0.3f) << "two units in front of a gate";
  EXPECT_GT(at.y, 0.5f) << "on the ground, not in it";
}

}  // namespace
}  // namespace nw
