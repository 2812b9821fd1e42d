// The gear placed in the real Level1, met by the real player: standing in each kind
// of pickup does what it is there for, once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "player/FirstPersonExample.h"
#include "props/CollectWeapon.h"
#include "support/ContentEngine.h"

namespace nw {
namespace {

constexpr float kStandingHeight = 1.05f;  // the player's origin above its feet

class GearInLevel : public ::testing::Test, public test::ContentEngine {
 protected:
  GearInLevel() : ContentEngine(11, NIGHTWAVE_CONTENT_DIR) {}
  void SetUp() override { load("Level1"); }
  void TearDown() override { EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front(); }

  Object& playerObject() { return *scene().find("Player"); }
  FirstPersonExample& player() { return *playerObject().get<FirstPersonExample>(); }
  // Puts the player where the thing stands and lets physics find the contact. Pickups
  // stand on the ground; a gate's origin is already at standing height.
  void stepInto(Object* thing) {
    Vec3 at = thing->transform().position();
    if (thing->tag() != "Portal") at.y += kStandingHeight;
    playerObject().transform().setPosition(at);
    frames(3);
  }
};

TEST_F(GearInLevel, FoodAndTimeCrystalsAreTakenForWhatTheyGive) {
  struct Case {
    const char* name;
    std::function<bool(const FirstPersonExample&)> gave;
  } cases[] = {
      {"Food1", [](const FirstPersonExample& p) { return p.PlayerLife == 105; }},
      {"TimeCrystal1", [](const FirstPersonExample& p) { return p.MovementSpeed == 11.0f; }},
  };
  for (const Case& c : cases) {
    load("Level1");
    ObjectRef thing = scene().find(c.name);
    ASSERT_TRUE(thing) << c.name;
    stepInto(thing);
    EXPECT_FALSE(thing) << c.name << " left lying";
    EXPECT_TRUE(c.gave(player())) << c.name;
  }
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
