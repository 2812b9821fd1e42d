// The player in the real Level1 content, driven through the touch controls the way a
// phone player drives it: the authored layout, the controller's states, a jump onto
// a crate, punches and the gun.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Methods.h"
#include "engine/settings/SettingsStore.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/GameSetup.h"
#include "player/FirstPersonExample.h"
#include "player/RaycastGun.h"
#include "support/ContentEngine.h"

namespace nw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PlayerInLevel : public ::testing::Test {
 protected:
  void SetUp() override { game.load("Level1"); }
  void TearDown() override {
    EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
  }

  void seconds(double s) {
    double end = engine.time().gameTime + s;
    while (engine.time().gameTime < end - 1e-6) engine.frame(kFrame);
  }
  Scene& scene() { return *engine.scene(); }
  Object& playerObject() { return *scene().find("Player"); }
  FirstPersonExample& player() { return *playerObject().get<FirstPersonExample>(); }
  Animator& anim() { return *playerObject().get<Animator>(); }
  TouchControls& touch() { return *engine.service<TouchControls>(); }
  std::string label(const char* tag) { return scene().findWithTag(tag)->get<TextElement>()->text; }
  Object* tagged(const std::string& tag) {
    for (Object* o : scene().objects())
      if (o->tag() == tag) return o;
    return nullptr;
  }
  // Runs until the animator plays a state with this tag, at most `limit` seconds.
  bool until(const std::string& tag, double limit = 3) {
    double end = engine.time().gameTime + limit;
    while (engine.time().gameTime < end) {
      engine.frame(kFrame);
      if (anim().currentStateTag() == tag) return true;
    }
    return false;
  }

  ContentEngine game{5, NIGHTWAVE_CONTENT_DIR};
  Engine& engine = game.engine;
};

TEST_F(PlayerInLevel, AuthoredLayoutIsWhatThePlayerNeeds) {
  Object& p = playerObject();
  EXPECT_EQ(p.tag(), "Player");
  EXPECT_EQ(scene().findWithTag("Player"), &p);
  Object& bodies = *p.child(1);
  EXPECT_EQ(bodies.tag(), "localPlayer");
  ASSERT_GE(bodies.childCount(), 20u);
  std::vector<int> shown;
  for (size_t i = 0; i < bodies.childCount(); ++i)
    if (bodies.child(i)->activeSelf()) shown.push_back(int(i));
  EXPECT_EQ(shown, (std::vector<int>{player().chosenPlayer, 19}));
  for (int i = 0; i < 3; ++i) EXPECT_NE(p.child(3)->child(size_t(i))->get<AudioSource>(), nullptr) << i;

  ASSERT_GE(player().Cameras.size(), 11u);
  std::set<std::pair<float, float>> poses;
  for (auto& a : player().Cameras) {
    ASSERT_TRUE(a);
    EXPECT_EQ(a->parent(), scene().findWithTag("MainCamera")->parent()) << "anchors sit beside the camera";
    poses.insert({a->transform().localPosition().z, a->transform().localEuler().y});
  }
  EXPECT_EQ(poses.size(), player().Cameras.size()) << "every anchor a pose of its own";

  Object* holder = tagged("SwordHolder");
  ASSERT_NE(holder, nullptr);
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_GE(holder->child(0)->childCount(), 15u);
  Object* gun = tagged("TheGun");
  ASSERT_NE(gun, nullptr);
  EXPECT_NE(gun->get<RaycastGun>(), nullptr);
  EXPECT_GE(player().Bullets.size(), 2u);
  EXPECT_NE(scene().findWithTag("DayAndNight"), nullptr);
  EXPECT_EQ(scene().find("DayAndNight"), scene().findWithTag("DayAndNight"));

  EXPECT_EQ(label("GunPowerText"), "+2");
  EXPECT_EQ(label("PlayerPowerText"), "+2");
  EXPECT_EQ(label("LifeText"), "LIFE: 100");
  EXPECT_EQ(label("MissionText"), "Mission: Defeat Boss to save the Metaverse: 0/15. Next Boss Location: China");
}

TEST_F(PlayerInLevel, RunningJumpLandsOnTheCrateAhead) {
  // The player starts facing the first crate, six units away; its top is 1 high.
  touch().setAxis("Joystick", {0, 1});
  seconds(0.6);
  touch().press("jumpBtn");
  ASSERT_TRUE(until("JUMP"));
  ASSERT_TRUE(until("ROLL"));
  float highest = 0;
  bool onCrate = false;
  for (int i = 0; i < 40; ++i) {
    engine.frame(kFrame);
    Vec3 at = playerObject().transform().position();
    highest = std::max(highest, at.y);
    // Standing on the crate: feet (a unit below) on its top, above its footprint.
    if (std::abs(at.z) < 0.5f && std::abs(at.y - 1 - 1.0f) < 0.15f) onCrate = true;
  }
  EXPECT_TRUE(onCrate) << "highest " << highest;
  EXPECT_GT(highest, 2.5f) << "feet well above the crate";
}

// A blow that lands in the few hundredths of a second the jump state plays cuts to the
// hurt and skips the landing roll: the hero still comes down.
TEST_F(PlayerInLevel, AHurtDuringTheJumpLeavesTheHeroOnTheGround) {
  seconds(0.5);
  const float ground = playerObject().transform().position().y;
  touch().press("jumpBtn");
  ASSERT_TRUE(until("JUMP"));
  ASSERT_TRUE(callMethod(player(), "PlayerIsHurt"));
  ASSERT_TRUE(until("HURT"));
  float highest = ground;
  for (int i = 0; i < 60 * 3; ++i) {
    engine.frame(kFrame);
    highest = std::max(highest, playerObject().transform().position().y);
  }
  EXPECT_LT(highest, ground + 4) << "no flight into the sky";
  EXPECT_NEAR(playerObject().transform().position().y, ground, 0.2) << "back on the ground";
}

TEST_F(PlayerInLevel, HeldFireThrowsEveryPunchWithTheFistOn) {
  Collider* fist = nullptr;
  std::vector<Collider*> all;
  playerObject().child(1)->getAllInChildren<Collider>(all, true);
  for (Collider* c : all)
    if (c->object().tag() == "PlayerHit") fist = c;
  ASSERT_NE(fist, nullptr) << "the body carries a collider tagged PlayerHit";
  touch().press("fireBtn");
  std::set<std::string> punches;
  for (int i = 0; i < 60 * 20 && punches.size() < 4; ++i) {
    // The state the frame plays is the one the animator entered at the end of the last.
    std::string tag = anim().currentStateTag(), name = anim().currentStateName();
    engine.frame(kFrame);
    if (tag == "ATTACK") {
      punches.insert(name);
      EXPECT_TRUE(fist->enabled()) << name;
    }
    if (tag == "JUMP") {
      EXPECT_FALSE(fist->enabled());
    }
  }
  EXPECT_EQ(punches.size(), 4u) << "four punch variants";
  EXPECT_TRUE(punches.count("KickFlying")) << "the kick is one of them";
  touch().release("fireBtn");
  ASSERT_TRUE(until("IDLE"));
  engine.frame(kFrame);
  EXPECT_FALSE(fist->enabled());
}

TEST_F(PlayerInLevel, ArmedFireShootsAndSpendsAMineralABurst) {
  touch().press("altBtn");
  ASSERT_TRUE(until("GUNIDLE"));
  engine.frame(kFrame);
  EXPECT_TRUE(tagged("TheGun")->activeSelf());
  touch().press("fireBtn");
  int bursts = 0;
  size_t flying = 0;
  std::string last;
  float lastTime = 0;
  Collider* fist = scene().find("FistHit")->get<Collider>();
  for (int i = 0; i < 90; ++i) {
    engine.frame(kFrame);
    const std::string& now = anim().currentStateName();
    if (now == "GunShoot") {
      EXPECT_FALSE(fist->enabled()) << "a shot is not a punch as well";
    }
    // A burst that follows a burst re-enters the state at its start.
    if (now == "GunShoot" && (last != "GunShoot" || anim().normalizedTime() < lastTime)) ++bursts;
    last = now;
    lastTime = anim().normalizedTime();
    for (Object* o : scene().objects())
      if (o->tag() == "GunHIT" && !o->isDestroyed()) flying = std::max<size_t>(flying, 1);
  }
  touch().release("fireBtn");
  ASSERT_TRUE(until("GUNIDLE"));
  ASSERT_GE(bursts, 2);
  // At 100 life only the first shot of a burst fires; the follow-ups need 250 and 500.
  EXPECT_EQ(20 - player().Mineral, bursts);
  EXPECT_EQ(label("GunPowerText"), "+" + std::to_string(player().Mineral / 10));
  EXPECT_GT(flying, 0u) << "projectiles left the gun";
}

}  // namespace
}  // namespace nw::test
