// The player's weapons driven through the fire and alt buttons, the shots the attack
// animations call by name, the zoom and bullet time.
#include "PlayerFixture.h"

#include "engine/physics/PhysicsWorld.h"

namespace nw::test {
namespace {

// The projectile type is drawn at set-up, so this is called after start(). The bounds-checked at()
// throws on an index outside the list instead of reading past it.
std::string bulletName(FirstPersonExample& p) { return p.Bullets.at(size_t(fieldOf<int32_t>(p, "chosenProjectile"))).name; }

struct VolleyCase {
  int32_t mineral;
  size_t projectiles;
  int32_t after;
};

void PrintTo(const VolleyCase& c, std::ostream* os) { *os << c.mineral << " minerals"; }

class Volley : public PlayerTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(Volley, ProjectilesAndCostFollowTheMineralStock) {
  const VolleyCase& c = GetParam();
  start();
  player().Mineral = c.mineral;
  call("ShootBulletMineral");
  std::string name = bulletName(player());
  EXPECT_EQ(copiesOf(name), c.projectiles);
  EXPECT_EQ(player().Mineral, c.after);
  // An empty volley has no last projectile to time, and taking one from a count of zero would wrap
  // around, as the count is unsigned.
  if (c.projectiles == 0) return;
  // The last of the volley goes after 2 s; the others are left to their own flight.
  seconds(1.9);
  EXPECT_EQ(copiesOf(name), c.projectiles);
  seconds(0.2);
  EXPECT_EQ(copiesOf(name), c.projectiles - 1);
}

// A projectile is added at 400, 800, 1200 and 1600 minerals, with five as the most. The price fits
// a fiftieth of the stock rounded up, whatever the number of shots: 51 costs 2, and 399 and 400
// both cost 8. A stock of zero or less fires nothing and stays as it is.
INSTANTIATE_TEST_SUITE_P(Rows, Volley,
                         ::testing::Values(VolleyCase{0, 0, 0}, VolleyCase{-5, 0, -5}, VolleyCase{1, 1, 0},
                                           VolleyCase{20, 1, 19}, VolleyCase{51, 1, 49}, VolleyCase{399, 1, 391},
                                           VolleyCase{400, 2, 392}, VolleyCase{800, 3, 784},
                                           VolleyCase{1199, 3, 1175}, VolleyCase{1200, 4, 1176},
                                           VolleyCase{1599, 4, 1567}, VolleyCase{1600, 5, 1568},
                                           VolleyCase{50000, 5, 49000}));

TEST_F(PlayerTest, FullVolleyLeavesAlongTheGunTurnedByADegree) {
  start();
  // With the gun turned, its own axes differ from the world's, so offsets wrongly taken along
  // world x or z would miss the expected points.
  gun().transform().setEuler({0, 30, 0});
  // Any stock from 1600 up gives the full five.
  player().Mineral = 2000;
  call("ShootBulletMineral");
  Transform& g = gun().transform();
  Vec3 p = g.position(), f = g.forward(), r = g.right(), u = g.up();
  // The centre shot starts one unit ahead of the gun, and the others one unit to its right, left,
  // above and below. The list follows the order in which the shots are compared.
  std::vector<Vec3> expected{p + f, p + f + r, p + f - r, p + f + u, p + f - u};
  std::vector<Object*> shots = instancesOf(bulletName(player()));
  ASSERT_EQ(shots.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(glm::distance(shots[i]->transform().position(), expected[i]), 0, 1e-4) << "projectile " << i;
    EXPECT_NEAR(shots[i]->transform().euler().y, 29, 1e-3);
  }
}

struct ShotCase {
  const char* method;
  int32_t life;
  bool shoots;
  bool jolts;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.method << " at " << c.life << " life"; }

class ShotEntries : public PlayerTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotEntries, LifeGatesTheExtraShots) {
  const ShotCase& c = GetParam();
  start();
  player().PlayerLife = c.life;
  // The camera is read just before the call and again after it with no frame asked for between, so
  // a difference comes from the shot's own jolt.
  Vec3 cam = camera().transform().position();
  call(c.method);
  EXPECT_EQ(copiesOf(bulletName(player())), c.shoots ? 1u : 0u);
  // A shot at the starting stock of 20 costs one mineral, and one refused for lack of life costs
  // nothing.
  EXPECT_EQ(player().Mineral, c.shoots ? 19 : 20);
  EXPECT_EQ(glm::distance(camera().transform().position(), cam) > 0, c.jolts);
}

// The second and third shot open at exactly 250 and 500 life, and one life less keeps them shut.
// The first needs no such reserve and is the one that shakes the camera.
INSTANTIATE_TEST_SUITE_P(Entries, ShotEntries,
                         ::testing::Values(ShotCase{"ShootBullet", 1, true, true},
                                           ShotCase{"ShootBullet2", 249, false, false},
                                           ShotCase{"ShootBullet2", 250, true, false},
                                           ShotCase{"ShootBullet3", 499, false, false},
                                           ShotCase{"ShootBullet3", 500, true, false}));

TEST_F(PlayerTest, HoldingFireKeepsTheAttackUpAndRedrawsThePunch) {
  start();
  touch().press("fireBtn");
  std::set<int32_t> punches;
  for (int i = 0; i < 40; ++i) {
    frame();
    ASSERT_TRUE(anim().getBool("ATTACK"));
    int32_t drawn = fieldOf<int32_t>(player(), "randomizeKarate");
    ASSERT_EQ(anim().getInteger("RANDPUNCH"), drawn);
    punches.insert(drawn);
  }
  // Comparing whole sets catches both a punch that never comes up and one outside 0 to 3. Forty
  // redraws leave room for all four to appear.
  EXPECT_EQ(punches, (std::set<int32_t>{0, 1, 2, 3}));
  // Entering the state clears the flag, so finding it raised shows that the controller looks at
  // the held button again and not just at the moment of the press.
  enter("ATTACK");
  EXPECT_TRUE(anim().getBool("ATTACK")) << "the held button raises it again after the attack state cleared it";
  touch().release("fireBtn");
  frame();
  EXPECT_FALSE(anim().getBool("ATTACK"));
}

struct ArmCase {
  const char* state;
  bool armedBefore;
  bool armedAfter;
};

void PrintTo(const ArmCase& c, std::ostream* os) {
  *os << "\"" << c.state << "\"" << (c.armedBefore ? " armed" : " unarmed");
}

class Arming : public PlayerTest, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(Arming, AltArmsOnlyFromIdleAndDisarmsOnlyFromArmedIdle) {
  const ArmCase& c = GetParam();
  start();
  // The flag may disagree with the state on purpose, and it is set first so that the state is
  // entered with it in place.
  anim().setBool("GUNARMED", c.armedBefore);
  enter(c.state);
  touch().press("altBtn");
  frame();
  EXPECT_EQ(anim().getBool("GUNARMED"), c.armedAfter);
}

// State and flag have to agree before the button acts: an armed flag in IDLE stays armed and an
// unarmed one in GUNIDLE stays unarmed. In the attack, jump and untagged states the press changes
// nothing.
INSTANTIATE_TEST_SUITE_P(States, Arming,
                         ::testing::Values(ArmCase{"IDLE", false, true}, ArmCase{"GUNIDLE", true, false},
                                           ArmCase{"IDLE", true, true}, ArmCase{"GUNIDLE", false, false},
                                           ArmCase{"ATTACK", false, false}, ArmCase{"ATTACK", true, true},
                                           ArmCase{"JUMP", false, false}, ArmCase{"", true, true}));

TEST_F(PlayerTest, ArmedIdleShowsTheGunAndUnarmedIdleHidesIt) {
  start();
  anim().setBool("GUNARMED", true);
  enter("GUNIDLE");
  EXPECT_TRUE(gun().activeSelf());
  anim().setBool("GUNARMED", false);
  enter("IDLE");
  EXPECT_FALSE(gun().activeSelf());
}

TEST_F(PlayerTest, ZoomFromAfarMovesTheCameraAndLogsTheDistance) {
  start();
  anim().setBool("GUNARMED", true);
  Object* mark = placeTrigger("ZoomObject", playerObject().transform().position() + Vec3(0, 0, 22));
  mark->get<BoxCollider>()->isTrigger = false;  // the view ray meets solid things only
  enter("GUNIDLE");
  EXPECT_TRUE(player().Zooming);
  // The camera goes two thirds of the way to the target: 22 / 1.5 is about 14.67 units ahead of
  // the player.
  Vec3 expected = playerObject().transform().position() + Vec3(0, 0, 22 / 1.5f);
  EXPECT_NEAR(glm::distance(camera().transform().position(), expected), 0, 1e-3);
  // The count is one because a single zoomed frame has run so far. Another frame before this line
  // would add a second entry.
  EXPECT_EQ(engine.log().count("22"), 1u) << "one line per zoomed frame";
}

TEST_F(PlayerTest, ZoomCloseByHoldsTheCameraWhereItIs) {
  start();
  anim().setBool("GUNARMED", true);
  // At 10 units the zoom still counts as on but the camera is not moved forward, unlike at 22, so
  // the distance decides between the two.
  Object* mark = placeTrigger("ZoomObject", playerObject().transform().position() + Vec3(0, 0, 10));
  mark->get<BoxCollider>()->isTrigger = false;
  enter("GUNIDLE");
  EXPECT_TRUE(player().Zooming);
  Vec3 held = camera().transform().localPosition();
  seconds(0.5);
  EXPECT_NEAR(glm::distance(camera().transform().localPosition(), held), 0, 1e-6) << "no pull to the armed anchor";

  // The object stays in the way and loses just its tag, so the ray still meets something solid
  // that is no longer a zoom target.
  mark->setTag("Untagged");
  frame();
  EXPECT_FALSE(player().Zooming) << "something else in the line of sight ends the zoom";
}

struct BulletTimeCase {
  int32_t cam;
  int anchor;
};

void PrintTo(const BulletTimeCase& c, std::ostream* os) { *os << "BulletTimeCam " << c.cam; }

class BulletTimeCamera : public PlayerTest, public ::testing::WithParamInterface<BulletTimeCase> {};

TEST_P(BulletTimeCamera, ChoiceOfAnchor) {
  const BulletTimeCase& c = GetParam();
  start();
  enter("");  // no reaction pulls the camera elsewhere
  player().IsBulletTime = true;
  player().BulletTimeCam = c.cam;
  seconds(3);
  EXPECT_NEAR(glm::distance(camera().transform().localPosition(), anchor(c.anchor).transform().localPosition()), 0,
              1e-3);
}

// For 0 to 5 the anchor is 10 minus the number, so 2 gives 8. A number outside that range, such as
// 9, falls back to anchor 10.
INSTANTIATE_TEST_SUITE_P(Anchors, BulletTimeCamera,
                         ::testing::Values(BulletTimeCase{0, 10}, BulletTimeCase{1, 9}, BulletTimeCase{2, 8},
                                           BulletTimeCase{3, 7}, BulletTimeCase{4, 6}, BulletTimeCase{5, 5},
                                           BulletTimeCase{9, 10}));

// The slow motion's view holds the camera while it runs, whatever the hero is doing:
// pulled toward the idle, armed or jump anchors as well, it would settle between them.
TEST_F(PlayerTest, TheBulletTimeViewWinsOverEveryMovesAnchor) {
  for (const char* move : {"IDLE", "GUNIDLE", "ATTACK", "JUMP"}) {
    start();
    enter(move);
    player().IsBulletTime = true;
    // Choice 2 leads to anchor 8, which none of the four moves uses, so a pull from a move's own
    // anchor would leave the camera visibly off.
    player().BulletTimeCam = 2;
    seconds(3);
    EXPECT_NEAR(glm::distance(camera().transform().localPosition(), anchor(8).transform().localPosition()), 0, 1e-3)
        << move;
  }
}

TEST_F(PlayerTest, BulletTimeEndsOneAndAHalfGameSecondsAfterItsStartAtSpeedSeven) {
  start();
  // The crystal's boost is still running when bullet time begins, which sets up the clash between
  // the two speeds checked at the end.
  touchPlayer("TimeCrystalSpeed");
  ASSERT_EQ(player().MovementSpeed, 11);
  // What the enemy whose punch starts bullet time does.
  player().IsBulletTime = true;
  engine.setTimeScale(0.5f);
  anim().speed = 2;
  player().MovementSpeed = 7;
  call("TimeBackToNormalInvoke");
  // The checks at 1.45 s and 1.55 s lie on either side of the one and a half seconds, while the
  // game runs at half speed.
  seconds(1.45);
  EXPECT_TRUE(player().IsBulletTime);
  seconds(0.1);
  EXPECT_FALSE(player().IsBulletTime);
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_EQ(anim().speed, 1);
  // Ending bullet time restores the plain speed of 7 and not the 11 that was in force before it.
  EXPECT_EQ(player().MovementSpeed, 7) << "the crystal's boost does not come back";
}

TEST_F(PlayerTest, LaserOfArmedAttacksReplaysWhenItEndsAndNeverCutsAnotherSound) {
  start();
  anim().setBool("GUNARMED", true);
  enter("ATTACK");
  EXPECT_TRUE(sound(1).isPlaying());
  EXPECT_EQ(sound(1).clip, clip);
  seconds(1.1);  // the one-second clip ran out and started again
  EXPECT_TRUE(sound(1).isPlaying());

  // A different clip on the same source stands for another sound of the body. The armed attack is
  // still on, so the laser asks for the source in the next frame and has to find it busy.
  auto step = std::make_shared<AudioClip>(*clip);
  step->name = "step";
  sound(1).setClip(step);
  sound(1).play();
  frame();
  EXPECT_EQ(sound(1).clip, step);
}

}  // namespace
}  // namespace nw::test
