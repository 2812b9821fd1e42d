// A night enemy and the player fighting in the real Level1, through the physics
// contacts of their authored colliders: the enemy's fists reach the player, the
// player's fist reaches the enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "enemies/EnemyScript.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/graphics/DayNightCycle.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameSetup.h"
#include "support/ContentEngine.h"
#include "player/FirstPersonExample.h"

namespace nw::test {
namespace {

constexpr float kFrame = 0.02f;

class LevelFight : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setSceneSource(lib.get());
    lib->addOverride(ContentLibrary::parseOverride("DayAndNight.DayNightCycle.timeOfDay=0.5"));
    lib->addOverride(ContentLibrary::parseOverride("DayAndNight.DayNightCycle.paused=true"));
    engine.loadSceneNow("Level1");
    frames(1);
  }
  void TearDown() override {
    EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  FirstPersonExample& player() { return *engine.scene()->findWithTag("Player")->get<FirstPersonExample>(); }

  // A copy of the player's night enemy `ahead` units in front of the player, facing it.
  EnemyScript& enemyInFront(float ahead) {
    Transform& p = player().object().transform();
    Vec3 forward = p.forward();
    forward.y = 0;
    forward = glm::normalize(forward);
    Object* o = engine.scene()->instantiate(*player().Enemy.get(), p.position() + forward * ahead,
                                            lookRotation(-forward));
    return *o->get<EnemyScript>();
  }

  ContentEngine game{5, NIGHTWAVE_CONTENT_DIR};
  Engine& engine = game.engine;
  std::unique_ptr<ContentLibrary>& lib = game.lib;
};

TEST_F(LevelFight, ANightEnemyBesideThePlayerStrikesIt) {
  EnemyScript& e = enemyInFront(1.0f);
  bool targeted = false;
  for (int i = 0; i < 250 && player().PlayerLife == 100; ++i) {
    e.EnemyWait = 0;
    frames(1);
    targeted = targeted || player().enemyTarget.get() == &e.object();
  }
  EXPECT_TRUE(targeted);
  EXPECT_EQ(player().PlayerLife, 99) << "day 0: a blow takes 1";
}

TEST_F(LevelFight, ThePlayersFistLandsOnTheEnemyInFrontOfIt) {
  EnemyScript& e = enemyInFront(1.1f);
  auto* touch = engine.service<TouchControls>();
  ASSERT_NE(touch, nullptr);
  touch->press("fireBtn");
  for (int i = 0; i < 150 && e.EnemyLife == 100; ++i) {
    e.EnemyWait = 1;  // it lets itself be hit
    frames(1);
  }
  touch->release("fireBtn");
  EXPECT_EQ(e.EnemyLife, 100 - (10 + 20 / 10)) << "one punch with the 20 minerals a level starts with";
}

// A crowd's members stand in one another all the time; their colliders must not touch
// (that is what made a thousand of them crawl), while the player's fist still meets
// the enemy it punches.
TEST_F(LevelFight, EnemiesInOneAnotherDoNotTouchButThePlayersFistDoes) {
  EnemyScript& a = enemyInFront(1.1f);
  EnemyScript& b = enemyInFront(1.1f);
  auto* world = engine.service<PhysicsWorld>();
  auto* touch = engine.service<TouchControls>();
  Object* fist = engine.scene()->find("FistHit");
  ASSERT_TRUE(world && touch && fist && fist->get<Collider>());
  const Collider& fistCollider = *fist->get<Collider>();
  std::vector<Collider*> ca, cb;
  a.object().getAllInChildren<Collider>(ca, false);
  b.object().getAllInChildren<Collider>(cb, false);
  std::vector<std::string> struck;
  int enemyPairs = 0;
  touch->press("fireBtn");
  for (int i = 0; i < 150; ++i) {
    a.EnemyWait = b.EnemyWait = 1;  // they stand and take it
    frames(1);
    for (Collider* x : ca) {
      if (!x->inWorld()) continue;
      if (world->touching(fistCollider, *x)) struck.push_back(x->object().tag());
      for (Collider* y : cb) enemyPairs += y->inWorld() && world->touching(*x, *y) ? 1 : 0;
    }
  }
  touch->release("fireBtn");
  EXPECT_EQ(enemyPairs, 0);
  EXPECT_FALSE(struck.empty()) << "the fist reaches the enemy in front";
  EXPECT_LT(a.EnemyLife, 100);
}

}  // namespace
}  // namespace nw::test
