// The player's controller driven through its inputs: set-up, the look, movement in
// each kind of state, facing an attacker, the jump and the camera anchors.
#include "PlayerFixture.h"

#include "engine/core/Random.h"

namespace nw::test {
namespace {

// The indices come out in ascending order, so a caller can compare the whole result with a literal
// list such as {chosen, 19}.
std::vector<int> activeChildren(Object& o) {
  std::vector<int> out;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (o.child(i)->activeSelf()) out.push_back(int(i));
  return out;
}

// The callback changes the scene before the controller's set-up reads it. That is how day 3
// reaches the label, and how bodies switched on beforehand can show that set-up turns the unwanted
// ones off.
TEST_F(PlayerTest, SetUpFillsTheLabelsAndDrawsInOrder) {
  start([](Scene& s) {
    s.findWithTag("DayAndNight")->get<DayNightCycle>()->currentDay = 3;
    // Whatever the content shows, set-up picks the body.
    for (int i = 0; i < 5; ++i) s.findWithTag("localPlayer")->child(size_t(i))->setActive(true);
  });
  FirstPersonExample& p = player();
  EXPECT_EQ(label("GunPowerText"), "+2");
  EXPECT_EQ(label("PlayerPowerText"), "+2");
  EXPECT_EQ(label("LifeText"), "LIFE: 100");
  EXPECT_EQ(label("DayText"), "DAY: 3");
  EXPECT_EQ(label("MissionText"), "Mission: Defeat Boss to save the Metaverse: 0/15. Next Boss Location: China");
  EXPECT_EQ(p.Location.size(), 11u);
  EXPECT_EQ(p.Location.back(), "Philippines");
  EXPECT_EQ(p.Mineral, 20);
  EXPECT_EQ(p.EnemyBossLife, 1000);
  EXPECT_FALSE(holder().activeSelf());

  // The four draws, in order, from the engine's generator as it was seeded.
  Random r(7);
  // Each expectation advances r by one draw, so these four lines must stay in the order in which
  // set-up draws. An extra or swapped draw shifts the values after it.
  EXPECT_EQ(p.chosenMat, r.range(0, 8));
  EXPECT_EQ(p.chosenMainEnemy, r.range(0, 7));
  EXPECT_EQ(p.chosenPlayer, r.range(0, 19));
  EXPECT_EQ(fieldOf<int32_t>(p, "chosenProjectile"), r.range(0, 2));
  // Children 0 to 18 are the bodies to choose from, while child 19 stays on beside the chosen one.
  // The drawn index is below 19, so it comes first in the list.
  EXPECT_EQ(activeChildren(bodies()), (std::vector<int>{p.chosenPlayer, 19}));

  EXPECT_EQ(p.anim.get(), &anim());
  EXPECT_EQ(p.PlayerVoiceSound.get(), &sound(0));
  EXPECT_EQ(p.PlayerBodySound.get(), &sound(1));
  EXPECT_EQ(p.PlayerEnvSound.get(), &sound(2));
  EXPECT_EQ(p.localPlayer.get(), &bodies());
}

// The seeds are fixed, so the outcome is the same on each run. The loop stops as soon as nineteen
// different bodies were seen, and 120 seeds is its upper limit.
TEST_F(PlayerTest, BodyDrawCoversEveryCharacterOverSeeds) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 120 && seen.size() < 19; ++seed) {
    // Reseeding has to come before start(), because the body is drawn during set-up.
    engine.random().reseed(seed);
    start();
    int chosen = player().chosenPlayer;
    ASSERT_GE(chosen, 0);
    ASSERT_LE(chosen, 18);
    ASSERT_EQ(activeChildren(bodies()), (std::vector<int>{chosen, 19}));
    seen.insert(chosen);
  }
  EXPECT_EQ(seen.size(), 19u) << "every one of the nineteen bodies can be drawn";
}

TEST_F(PlayerTest, PitchStopsAtSixtyWhileTheYawKeepsTurning) {
  start();
  touch().setAxis("Touchpad", {0.5f, 1});
  // A full axis turns 12 degrees a frame, so ten frames ask for 120 of pitch and the stop holds it
  // at 60. The half axis gives 6 degrees a frame, which makes the 60 of yaw.
  frames(10);  // 120 degrees of pitch asked for, 60 degrees of yaw
  EXPECT_FLOAT_EQ(fieldOf<float>(player(), "rotation"), 60);
  Vec3 camAngles = camera().transform().localEuler();
  // Looking up is a negative turn about x, and the angle is read back within a full circle, so -60
  // appears as 300.
  EXPECT_NEAR(camAngles.x, 300, 0.01) << "the camera looks up 60 degrees";
  EXPECT_NEAR(playerObject().transform().euler().y, 60, 0.01);

  touch().setAxis("Touchpad", {0, -1});
  // Going from 60 down to -60 takes 120 degrees, or ten frames. The other five push against the
  // lower stop.
  frames(15);
  EXPECT_FLOAT_EQ(fieldOf<float>(player(), "rotation"), -60);
  EXPECT_NEAR(camera().transform().localEuler().x, 60, 0.01);
}

TEST_F(PlayerTest, NeitherLookNorMovementRunsInDeath) {
  start();
  // Life stays well above zero, so it is the state's tag, not an empty life count, that has to
  // stop the look and the movement.
  player().PlayerLife = 50;
  enter("DEATH");
  Vec3 before = playerObject().transform().position();
  touch().setAxis("Touchpad", {1, 1});
  touch().setAxis("Joystick", {0, 1});
  seconds(0.5);
  EXPECT_NEAR(glm::distance(playerObject().transform().position(), before), 0, 1e-4);
  EXPECT_FLOAT_EQ(fieldOf<float>(player(), "rotation"), 0);
}

struct MoveCase {
  const char* state;
  Vec2 stick;
  Vec2 expected;  // units per second along the player's right (x) and forward (y)
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the failing case, so it
// must stay in the namespace of its type.
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << "\"" << c.state << "\" stick (" << c.stick.x << ", " << c.stick.y << ")";
}

class PlayerMovement : public PlayerTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlayerMovement, SpeedFollowsTheState) {
  const MoveCase& c = GetParam();
  start();
  enter(c.state);
  touch().setAxis("Joystick", c.stick);
  // This step is left out of the measurement, so the change from standing to moving does not blur
  // the speed.
  frame();  // the first step at this input
  Vec3 from = playerObject().transform().position();
  double t0 = engine.time().gameTime;
  seconds(1);
  Vec3 moved = playerObject().transform().position() - from;
  float elapsed = float(engine.time().gameTime - t0);
  // Whole physics steps only: allow one step either way.
  const float tolerance = 7 * 0.02f + 0.01f;
  // World x and z can stand for the player's right and forward because no look input has turned
  // it. The tolerance is 0.15, narrow enough to tell the slowed 0.7 from both 0 and 7.
  EXPECT_NEAR(moved.x, c.expected.x * elapsed, tolerance);
  EXPECT_NEAR(moved.z, c.expected.y * elapsed, tolerance);
  // The flag follows the movement and not the stick: a jump or a roll with the stick at rest still
  // moves forward, and so must report RUN.
  EXPECT_EQ(anim().getBool("RUN"), c.expected != Vec2(0));
}

// In an attack, a positive axis is cut to a tenth (7 to 0.7) while a negative one keeps the full
// 7. Jump and roll drift forward at 3.5 without input. A stick pulled back in a roll replaces that
// drift, giving -7 and not -3.5.
INSTANTIATE_TEST_SUITE_P(States, PlayerMovement,
                         ::testing::Values(MoveCase{"IDLE", {0, 1}, {0, 7}}, MoveCase{"IDLE", {0, 0}, {0, 0}},
                                           MoveCase{"ATTACK", {0, 1}, {0, 0.7f}},
                                           MoveCase{"ATTACK", {0, -1}, {0, -7}},
                                           MoveCase{"ATTACK", {1, 0}, {0.7f, 0}},
                                           MoveCase{"ATTACK", {-1, 0}, {-7, 0}},
                                           MoveCase{"JUMP", {0, 0}, {0, 3.5f}}, MoveCase{"ROLL", {0, 0}, {0, 3.5f}},
                                           MoveCase{"ROLL", {0, -1}, {0, -7}}));

TEST_F(PlayerTest, JumpRisesUntilTheRollAndThenSinksBack) {
  start();
  // The player settles on the floor first, so that the height taken next is a resting height to
  // compare the landing with.
  frames(10);
  float ground = playerObject().transform().position().y;
  touch().press("jumpBtn");
  frame();
  EXPECT_TRUE(anim().getBool("JUMP"));
  EXPECT_EQ(copiesOf("Effect"), 1u) << "dust at the feet";
  // The button merely raises the animator's flag. Entering the state starts the rise and clears
  // the flag, so one press does not ask for a second jump.
  enter("JUMP");
  EXPECT_TRUE(fieldOf<bool>(player(), "JumpState"));
  EXPECT_FALSE(anim().getBool("JUMP"));
  seconds(0.2);
  // At 35 units a second, 0.2 s gives 7 units. The margin of 1.05 allows for the rise being made
  // in whole physics steps.
  EXPECT_NEAR(playerObject().transform().position().y - ground, 35 * 0.2f, 35 * 0.03f) << "35 units a second up";
  enter("ROLL");
  EXPECT_FALSE(fieldOf<bool>(player(), "JumpState"));
  seconds(0.5);
  EXPECT_NEAR(playerObject().transform().position().y, ground, 0.1) << "back on the floor (less the skin)";
}

// A hurt, an attack, an untagged state: whatever the controller cuts to from the jump
// ends its rise as the landing roll does.
TEST_F(PlayerTest, EveryWayOutOfTheJumpEndsItsRise) {
  // A fresh start for each state keeps one pass from leaning on the last. Were the rise left on, a
  // second at 35 units would carry the player far above the floor.
  for (const char* next : {"ROLL", "HURT", "", "IDLE", "ATTACK", "GUNIDLE"}) {
    start();
    frames(10);
    float ground = playerObject().transform().position().y;
    enter("JUMP");
    enter(next);
    EXPECT_FALSE(fieldOf<bool>(player(), "JumpState")) << next;
    seconds(1);
    EXPECT_NEAR(playerObject().transform().position().y, ground, 0.1) << "back on the floor after " << next;
  }
}

TEST_F(PlayerTest, FacingTurnsToACloseAttackerAndLetsGoOfAFarOne) {
  start();
  Object* enemy = scene().createObject("Enemy");
  // The distances are taken from the body, which is the part that turns. At 4 units the attacker
  // is kept and at 5.5, set further down, it is dropped, so the limit lies between them.
  enemy->transform().setPosition(bodies().transform().position() + Vec3(4, 0, 0));
  player().enemyTarget = enemy;
  player().enemyClose = true;
  seconds(1);
  EXPECT_TRUE(player().enemyClose);
  EXPECT_NEAR(bodies().transform().euler().y, 90, 1) << "the body faces the enemy at +x";

  enemy->transform().setPosition(bodies().transform().position() + Vec3(0, 0, 5.5f));
  // The rotation is saved after the attacker moved but before the frame runs, so a last turn
  // toward its new place would show.
  Quat before = bodies().transform().rotation();
  frame();
  EXPECT_FALSE(player().enemyClose);
  EXPECT_NEAR(glm::dot(before, bodies().transform().rotation()), 1, 1e-6) << "no turn in the frame it lets go";
  seconds(1);
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is what has to be 1.
  EXPECT_NEAR(glm::abs(glm::dot(bodies().transform().rotation(), playerObject().child(2)->transform().rotation())),
              1, 1e-4)
      << "back to the facing reference";
}

TEST_F(PlayerTest, AnAttackerThatDiedIsLetGo) {
  start();
  Object* enemy = scene().createObject("Enemy");
  // At 2 units the attacker is well within reach, so distance cannot be the reason it is let go.
  enemy->transform().setPosition(bodies().transform().position() + Vec3(2, 0, 0));
  player().enemyTarget = enemy;
  player().enemyClose = true;
  frame();
  scene().destroy(enemy);  // a dying enemy removes itself
  frame();
  frame();
  EXPECT_FALSE(player().enemyClose);
  EXPECT_FALSE(player().enemyTarget);
}

struct AnchorCase {
  const char* state;
  bool armed;
  int anchor;
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
  *os << "\"" << c.state << "\"" << (c.armed ? " armed" : "") << " -> anchor " << c.anchor;
}

class CameraAnchors : public PlayerTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(CameraAnchors, CameraSettlesOnTheStatesAnchor) {
  const AnchorCase& c = GetParam();
  start();
  // The flag is set before the state is entered, since the anchor depends on both: the same IDLE
  // leads to anchor 1 unarmed and 3 armed.
  anim().setBool("GUNARMED", c.armed);
  enter(c.state);
  // This local hides the fixture's start() for the rest of the test, so set-up has to be finished
  // above it.
  Vec3 start = camera().transform().localPosition();
  Vec3 target = anchor(c.anchor).transform().localPosition();
  frame();
  // A twelfth of the way in one frame at 60 frames a second: it never jumps.
  Vec3 step = camera().transform().localPosition() - start;
  EXPECT_NEAR(glm::length(step), glm::length(target - start) * kFrame * 5, 1e-3);
  // Each frame leaves eleven twelfths of the gap. After about 180 frames less than a millionth of
  // it remains, well inside the tolerance.
  seconds(3);
  EXPECT_NEAR(glm::distance(camera().transform().localPosition(), target), 0, 1e-3);
  EXPECT_NEAR(camera().transform().localEuler().y, anchor(c.anchor).transform().localEuler().y, 0.05);
}

INSTANTIATE_TEST_SUITE_P(States, CameraAnchors,
                         ::testing::Values(AnchorCase{"IDLE", false, 1}, AnchorCase{"IDLE", true, 3},
                                           AnchorCase{"GUNIDLE", true, 3}, AnchorCase{"ATTACK", false, 1},
                                           AnchorCase{"ATTACK", true, 3}, AnchorCase{"JUMP", false, 2}));

TEST_F(PlayerTest, BodyCollidersAreOnOnlyInAttacks) {
  start();
  Collider* fist = bodies().child(19)->child(0)->get<Collider>();
  enter("ATTACK");
  EXPECT_TRUE(fist->enabled());
  for (const char* tag : {"IDLE", "GUNIDLE", "JUMP", "ROLL", "HURT"}) {
    // Going back to the attack switches the collider on again, so each tag has to switch it off by
    // itself and cannot pass on the work of the one before.
    enter("ATTACK");
    enter(tag);
    EXPECT_FALSE(fist->enabled()) << tag;
  }
  enter("ATTACK");
  enter("");
  EXPECT_TRUE(fist->enabled()) << "an untagged state leaves them as they were";
}

}  // namespace
}  // namespace nw::test
