// The bot's thumbs for what it sees: which way it turns, when it swings, shoots,
// draws the gun, eats and hunts.
#include <gtest/gtest.h>

#include "bot/BotPilot.h"

namespace nw {
namespace {

constexpr Vec3 kAhead{0, 0, 1};

BotSight standing(int life = 100, int minerals = 0) {
  BotSight s;
  SeenPlayer p;
  p.position = Vec3(0, 1, 0);
  p.forward = kAhead;
  p.eye = Vec3(0, 1.6f, 0);
  p.lookDirection = kAhead;
  p.life = life;
  p.minerals = minerals;
  p.idle = true;
  s.player = p;
  return s;
}

// Standing with the gun drawn and `minerals` to shoot.
BotSight armed(int minerals) {
  BotSight s = standing(100, minerals);
  s.player->gunArmed = true;
  s.player->idle = false;
  s.player->gunIdle = true;
  return s;
}

SeenEnemy enemyAt(Vec3 where, bool goal = false) {
  SeenEnemy e;
  e.position = where;
  e.life = 100;
  e.isGoal = goal;
  return e;
}

TEST(BotPilotAim, TurnsTheShortWayTowardWhatItWants) {
  struct Case {
    Vec3 target;
    float degrees;
  } cases[] = {
      {{0, 0, 5}, 0}, {{5, 0, 0}, 90}, {{-5, 0, 0}, -90}, {{5, 0, 5}, 45}, {{-1, 0, -1}, -135},
      {{5, 30, 0}, 90},  // height plays no part in the heading
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(BotPilot::yawError(kAhead, Vec3(0), c.target), c.degrees, 1e-3f) << c.target.x << "," << c.target.z;
    float turn = BotPilot::turnInput(c.degrees);
    EXPECT_LE(std::abs(turn), BotPilot::kMaxTurn);
    EXPECT_EQ(turn > 0, c.degrees > 0);
  }
  // A small error is closed in one frame, not overshot: 12 degrees a touchpad unit.
  EXPECT_FLOAT_EQ(BotPilot::turnInput(3), 0.25f);
  // Looking level at something above, the thumb pushes up; below, down.
  EXPECT_GT(BotPilot::pitchInput(kAhead, Vec3(0), Vec3(0, 2, 10)), 0);
  EXPECT_LT(BotPilot::pitchInput(kAhead, Vec3(0), Vec3(0, -2, 10)), 0);
  EXPECT_FLOAT_EQ(BotPilot::pitchInput(kAhead, Vec3(0), Vec3(0, 0, 10)), 0);
}

TEST(BotPilotFight, SwingsOnlyAtAnEnemyInReachAndInFrontAndOneTapASwing) {
  struct Case {
    const char* what;
    Vec3 enemy;
    bool swinging;
    bool fire;
    bool backsOff;
  } cases[] = {
      {"in reach ahead", {0, 0, 1.0f}, false, true, false},
      {"in reach behind", {0, 0, -1.0f}, false, false, false},
      {"out of reach ahead", {0, 0, 4}, false, false, false},
      {"in reach while a swing plays", {0, 0, 1.0f}, true, false, true},
  };
  for (const Case& c : cases) {
    BotPilot pilot;
    BotSight s = standing();
    s.player->attacking = c.swinging;
    s.player->idle = !c.swinging;
    s.enemies.push_back(enemyAt(c.enemy));
    Thumbs t = pilot.decide(s, 0.2f);
    EXPECT_EQ(t.fire, c.fire) << c.what;
    EXPECT_EQ(t.joystick.y < 0, c.backsOff) << c.what;
    EXPECT_EQ(pilot.doing(), "fight") << c.what;
  }
}

TEST(BotPilotFight, TheSwingAfterOneWaitsForTheFistToComeBack) {
  BotPilot pilot;
  BotSight s = standing();
  s.enemies.push_back(enemyAt({0, 0, 1.0f}));
  s.player->attacking = true;
  pilot.decide(s, 1.0f / 60);
  s.player->attacking = false;
  EXPECT_FALSE(pilot.decide(s, 1.0f / 60).fire) << "the swing just ended";
  EXPECT_TRUE(pilot.decide(s, BotPilot::kSwingRest).fire) << "rested";
}

TEST(BotPilotGun, ArmedItShootsFromAFewStepsOffAndTheMineralsDecideTheGun) {
  BotPilot pilot;
  BotSight s = armed(40);
  s.enemies.push_back(enemyAt({0, 0, 6}));
  Thumbs t = pilot.decide(s, 0.2f);
  EXPECT_TRUE(t.fire);
  EXPECT_EQ(t.joystick.y, 0) << "already at shooting distance";

  struct Case {
    const char* what;
    int minerals;
    bool armed, idle, gunIdle;
    bool alt;
  } cases[] = {
      {"minerals, unarmed, standing", 40, false, true, false, true},
      {"minerals, unarmed, mid-swing", 40, false, false, false, false},
      {"minerals, armed", 40, true, false, true, false},
      {"no minerals, armed, standing", 0, true, false, true, true},
      {"below nothing after portals, armed", -5, true, false, true, true},
      {"no minerals, unarmed", 0, false, true, false, false},
  };
  for (const Case& c : cases) {
    BotPilot fresh;
    BotSight v = standing(100, c.minerals);
    v.player->gunArmed = c.armed;
    v.player->idle = c.idle;
    v.player->gunIdle = c.gunIdle;
    EXPECT_EQ(fresh.decide(v, 0.2f).alt, c.alt) << c.what;
  }
}

TEST(BotPilotGun, ShotsAreAimedFromTheCameraAndNeedMinerals) {
  // The camera sits a metre left of the body; the enemy is straight ahead of the body,
  // so a shot along the camera's line would pass it by.
  BotSight s = armed(40);
  s.player->eye = Vec3(-1, 1.6f, 0);
  s.enemies.push_back(enemyAt({0, 0, 4}));
  BotPilot pilot;
  Thumbs t = pilot.decide(s, 0.1f);
  EXPECT_GT(t.touchpad.x, 0) << "turns until the camera's line meets the enemy";
  EXPECT_FALSE(t.fire);
  s.player->eye = Vec3(0, 1.6f, 0);
  EXPECT_TRUE(pilot.decide(s, 0.1f).fire);
  s.player->minerals = 0;
  s.player->gunIdle = false;  // the last shot still plays
  EXPECT_FALSE(pilot.decide(s, 0.1f).fire) << "an empty gun is not held on the trigger";
}

TEST(BotPilotFight, AFightThatTakesNoLifeGoesToTheEnemyAlongTheWalkableWays) {
  // A trunk stands between: the way to the enemy bends through (4, 0, 2).
  int asked = 0;
  BotPilot pilot([&asked](Vec3, Vec3 to, std::vector<Vec3>& corners) {
    ++asked;
    corners = {Vec3(4, 0, 2), to};
    return true;
  });
  BotSight s = armed(40);
  s.enemies.push_back(enemyAt({0, 0, 5}));
  for (float t = 0; t < BotPilot::kFightPatience - 0.5f; t += 0.1f) {
    Thumbs th = pilot.decide(s, 0.1f);
    EXPECT_EQ(th.joystick.y, 0) << "at shooting distance it stands and shoots";
  }
  EXPECT_EQ(asked, 0);
  Thumbs th{};
  for (int i = 0; i < 10; ++i) th = pilot.decide(s, 0.1f);
  EXPECT_GT(asked, 0);
  EXPECT_GT(th.joystick.y, 0) << "walks";
  EXPECT_GT(th.touchpad.x, 0) << "toward the bend, to the right";
  // A blow lands: the fight goes on from where it stands once the walk is over.
  s.enemies[0].life = 90;
  for (float t = 0; t < BotPilot::kPressInFor + 0.2f; t += 0.1f) th = pilot.decide(s, 0.1f);
  EXPECT_EQ(th.joystick.y, 0);
}

TEST(BotPilotPlan, HungerThenEmptyHandsThenTheGoal) {
  struct Case {
    const char* what;
    int life;
    bool meleeWeapon;
    std::string doing;
    float turn;  // sign of touchpad x: toward food (+x), weapon (-x) or boss (ahead)
  } cases[] = {
      {"hungry", 30, false, "eat", 1},
      {"fed, empty-handed", 100, false, "take weapon", -1},
      {"fed and armed", 200, true, "hunt", 0},
  };
  for (const Case& c : cases) {
    BotPilot pilot;
    BotSight s = standing(c.life);
    s.player->meleeWeapon = c.meleeWeapon;
    s.food.push_back({30, 0, 0});
    s.weapons.push_back({-10, 0, 0});
    s.goalName = "Rotking";
    s.enemies.push_back(enemyAt({0, 0, 60}, true));
    Thumbs t = pilot.decide(s, 0.2f);
    EXPECT_EQ(pilot.doing(), c.doing) << c.what;
    EXPECT_EQ(t.touchpad.x > 0.01f ? 1 : t.touchpad.x < -0.01f ? -1 : 0, c.turn) << c.what;
    EXPECT_GT(t.joystick.y, 0) << c.what;
    EXPECT_FALSE(t.fire) << c.what;
  }
}

TEST(BotPilotPlan, ADyingOrAbsentPlayerGetsNoInputAndABlockedWalkJumpsAside) {
  BotPilot pilot;
  BotSight none;
  Thumbs t = pilot.decide(none, 0.1f);
  EXPECT_EQ(t.joystick, Vec2(0));
  EXPECT_FALSE(t.fire || t.jump || t.alt);
  BotSight dying = standing();
  dying.player->dying = true;
  dying.enemies.push_back(enemyAt({0, 0, 1}));
  t = pilot.decide(dying, 0.1f);
  EXPECT_FALSE(t.fire);
  EXPECT_EQ(t.touchpad, Vec2(0));

  // Walking to the boss without getting anywhere: within a little over a second it jumps
  // and steps aside.
  BotSight blocked = standing(200);
  blocked.player->meleeWeapon = true;
  blocked.goalName = "Rotking";
  blocked.enemies.push_back(enemyAt({0, 0, 50}, true));
  bool jumped = false, stepped = false;
  for (int frame = 0; frame < 90; ++frame) {
    Thumbs b = pilot.decide(blocked, 1.0f / 60);
    jumped |= b.jump;
    stepped |= b.joystick.x != 0;
  }
  EXPECT_TRUE(jumped);
  EXPECT_TRUE(stepped);
}

TEST(BotSightLabel, TheGoalLabelNamesTheBoss) {
  EXPECT_EQ(goalNameIn("Campaign boss 1 of 12: defeat Rotking (life 1000) - 37 m east"), "Rotking");
  EXPECT_EQ(goalNameIn("Campaign boss 3 of 12: defeat Old Mire (life 1400) - right here"), "Old Mire");
  EXPECT_EQ(goalNameIn("Rotking is beaten!"), "");
  EXPECT_EQ(goalNameIn(""), "");
}

}  // namespace
}  // namespace nw

namespace nw {
namespace {

TEST(BotPilotPlan, FoodItGetsNoNearerToIsGivenUpForAWhile) {
  BotPilot pilot;
  BotSight s = standing(30);
  s.food.push_back({0, 0, 30});
  s.goalName = "Rotking";
  s.enemies.push_back(enemyAt({40, 0, 0}, true));
  pilot.decide(s, 0.1f);
  EXPECT_EQ(pilot.doing(), "eat");
  // Held against a ledge: the body stays where it is.
  for (float t = 0; t < BotPilot::kErrandPatience + 0.5f; t += 0.1f) pilot.decide(s, 0.1f);
  EXPECT_EQ(pilot.doing(), "hunt");
  for (float t = 0; t <= BotPilot::kShunFor; t += 0.5f) pilot.decide(s, 0.5f);
  EXPECT_EQ(pilot.doing(), "eat") << "after a while it tries again";
}

}  // namespace
}  // namespace nw
