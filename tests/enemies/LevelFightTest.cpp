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

  // What a bout of punching did: the blows that landed, the flinches they played,
  // and how the hero stood meanwhile.
  struct Bout {
    int landed = 0;
    int zoneFlinches = 0;  // hurts played as the struck zone's own reaction
    float leastUpright = 1;  // smallest cosine between the body's up and the world's
    int framesOutOfView = 0;  // frames out of bullet time with the hero's body behind the camera
    int enemyStrikes = 0;  // attacks the enemy began
    bool turned = false;  // the hero's body turned toward the enemy
  };

  // Taps the fire button a swing at a time (as a thumb does: a blow lands as the fist
  // comes into the enemy) for `seconds` of game time. `wait` holds the enemy's
  // EnemyWait: 1 stands and takes it, 0 fights back.
  Bout punch(EnemyScript& e, int32_t wait, double seconds) {
    auto* touch = engine.service<TouchControls>();
    Object* body = engine.scene()->findWithTag("localPlayer");
    Object* cam = engine.scene()->findWithTag("MainCamera");
    Animator& hero = *player().anim;
    Bout b;
    e.EnemyLife = 1000000;  // it outlasts the bout
    int32_t life = e.EnemyLife;
    bool down = false;
    int sinceSwing = 0;
    constexpr int kEaseBack = 30;  // frames: half a second
    int sinceBulletTime = kEaseBack + 1;
    std::string lastState;
    const double end = engine.time().gameTime + seconds;
    while (engine.time().gameTime < end) {
      e.EnemyWait = wait;
      player().PlayerLife = 100;  // the hero outlasts it too
      bool swinging = hero.isTag("ATTACK");
      sinceSwing = swinging ? 0 : sinceSwing + 1;
      if (down) touch->release("fireBtn");
      down = !down && !swinging && sinceSwing >= 6;
      if (down) touch->press("fireBtn");
      frames(1);
      if (e.EnemyLife < life) ++b.landed;
      life = e.EnemyLife;
      const std::string& state = e.anim->currentStateName();
      if (state != lastState && (state == "HurtHead" || state == "HurtMiddle" || state == "HurtLeg")) ++b.zoneFlinches;
      if (state != lastState && e.anim->isTag("ATTACK")) ++b.enemyStrikes;
      b.turned = b.turned || (player().enemyClose && player().enemyTarget.get() == &e.object());
      lastState = state;
      b.leastUpright = std::min(b.leastUpright, glm::dot(body->transform().up(), kUp));
      Vec3 toBody = body->transform().position() - cam->transform().position();
      // Bullet time's shots frame the fight from beside it, the hero at the edge or
      // out of the picture, and the camera eases back from them for a few frames; the
      // over-the-shoulder view is the one that must keep the hero.
      sinceBulletTime = player().IsBulletTime ? 0 : sinceBulletTime + 1;
      if (sinceBulletTime > kEaseBack && glm::dot(cam->transform().forward(), toBody) <= 0) ++b.framesOutOfView;
    }
    touch->release("fireBtn");
    return b;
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

// An enemy that fights back turns the hero's body toward it. Its origin rides higher
// than the body's, and a turn that followed the height leant the body back, carried
// the fist behind the player and tipped the hero out of view: blows stopped landing.
TEST_F(LevelFight, AnEnemyThatFightsBackIsPunchedAsOftenAsOneThatStands) {
  EnemyScript& standing = enemyInFront(1.1f);
  Bout still = punch(standing, 1, 12);
  standing.object().transform().setPosition(Vec3(500, -100, 500));  // out of the way
  frames(5);
  EnemyScript& fighter = enemyInFront(1.1f);
  Bout fought = punch(fighter, 0, 12);
  EXPECT_GE(fought.enemyStrikes, 3) << "it fought back";
  EXPECT_TRUE(fought.turned) << "the enemy attacked, and the body turned to it";
  EXPECT_GE(still.landed, 5);
  EXPECT_GE(fought.landed, still.landed) << "standing: " << still.landed << " blows landed in 12 s";
  EXPECT_GT(fought.leastUpright, 0.999f) << "the hero stays upright";
  EXPECT_EQ(fought.framesOutOfView, 0) << "and in front of the camera";
}

// Head, middle and legs feel the blow that lands on them, and the enemy flinches
// there: the zones are on whether or not the enemy is striking.
TEST_F(LevelFight, ALandedBlowPlaysTheStruckZonesFlinch) {
  EnemyScript& e = enemyInFront(1.1f);
  Bout b = punch(e, 1, 8);
  ASSERT_GE(b.landed, 5);
  EXPECT_GE(b.zoneFlinches * 10, b.landed * 9) << b.zoneFlinches << " of " << b.landed << " blows";
}

TEST_F(LevelFight, ALandedShotPlaysTheStruckZonesFlinch) {
  auto* touch = engine.service<TouchControls>();
  touch->press("altBtn");
  frames(30);
  touch->release("altBtn");
  ASSERT_TRUE(player().anim->isTag("GUNIDLE"));
  // Shots leave from the gun beside the camera, over the hero's right shoulder: the
  // enemy stands on that line, the view lowered onto its middle.
  Object* gun = engine.scene()->findWithTag("TheGun");
  Vec3 muzzle = gun->transform().position();
  Vec3 ahead = glm::normalize(Vec3(gun->transform().forward().x, 0, gun->transform().forward().z));
  Object* o = engine.scene()->instantiate(*player().Enemy.get(), Vec3(muzzle.x, 1.05f, muzzle.z) + 5.0f * ahead,
                                          lookRotation(-ahead));
  EnemyScript& e = *o->get<EnemyScript>();
  touch->addAxisDelta("Touchpad", {0, -0.75f});  // 9 degrees down
  frames(1);
  e.EnemyLife = 1000000;
  int32_t life = e.EnemyLife;
  int landed = 0, zoneFlinches = 0;
  std::string last;
  touch->press("fireBtn");
  for (int i = 0; i < 400; ++i) {
    e.EnemyWait = 1;
    player().Mineral = 20;  // the gun keeps its shots
    frames(1);
    if (e.EnemyLife < life) ++landed;
    life = e.EnemyLife;
    const std::string& state = e.anim->currentStateName();
    if (state != last && (state == "HurtHead" || state == "HurtMiddle" || state == "HurtLeg")) ++zoneFlinches;
    last = state;
  }
  touch->release("fireBtn");
  ASSERT_GE(landed, 3) << "shots reach the enemy";
  EXPECT_GE(zoneFlinches * 10, landed * 9) << zoneFlinches << " of " << landed << " shots";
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
