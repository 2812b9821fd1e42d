// What the player touches, the hurt and its gate, the weapon break of every fourth
// hurt, death and the restart, and the player's sounds.
#include "PlayerFixture.h"

namespace nw::test {
namespace {

TEST_F(PlayerTest, FoodHealsWithoutLimitAndIsEaten) {
  start();
  // The reference turns empty once the object is destroyed, which makes the eating testable. A
  // plain pointer would be left dangling.
  ObjectRef food = touchPlayer("Food");
  EXPECT_EQ(player().PlayerLife, 105);
  EXPECT_FALSE(food) << "eaten";
  EXPECT_TRUE(sound(2).isPlaying());
  EXPECT_EQ(copiesOf("Effect"), 1u);
  touchPlayer("Food");
  EXPECT_EQ(player().PlayerLife, 110);
  // The wait is counted from the second meal, the later of the two, so both effects have had their
  // full 2 s by then.
  seconds(2.1);
  EXPECT_EQ(copiesOf("Effect"), 0u) << "food effects last 2 s";
}

// The life is what remains of 100 after one blow.
struct DayCase {
  int32_t day;
  int32_t life;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << "day " << c.day; }

class HurtByDay : public PlayerTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(HurtByDay, HurtGrowsWithTheDay) {
  start();
  // The day is set once the scene has started and before the blow lands, because the damage is
  // worked out from the day at the moment of the hit.
  cycle().currentDay = GetParam().day;
  touchPlayer("EnemyHit");
  EXPECT_EQ(player().PlayerLife, GetParam().life);
  EXPECT_EQ(player().playerIsHurt, 1);
  EXPECT_EQ(engine.log().count("Player was Hit"), 1u);
}

// A blow costs one life plus one for each day: day 0 leaves 99, day 3 leaves 100 - 4 = 96 and day
// 10 leaves 100 - 11 = 89.
INSTANTIATE_TEST_SUITE_P(Days, HurtByDay, ::testing::Values(DayCase{0, 99}, DayCase{3, 96}, DayCase{10, 89}));

TEST_F(PlayerTest, HurtGateLetsOneBlowInUntilTheHurtStateBegins) {
  start();
  Vec3 at = playerObject().transform().position();
  // Both triggers overlap the player before a frame runs, so the two blows arrive together and the
  // gate has to shut on the first.
  placeTrigger("EnemyHit", at);
  placeTrigger("EnemyHit", at + Vec3(0.1f, 0, 0));
  frames(2);
  EXPECT_EQ(player().PlayerLife, 99) << "two blows in one step hurt once";
  touchPlayer("EnemyHit");
  EXPECT_EQ(player().PlayerLife, 99) << "the gate stays shut before the hurt state";

  // An attack is made to look under way, so that the hurt state can be seen cancelling it along
  // with its own flag.
  anim().setBool("ATTACK", true);
  enter("HURT");
  EXPECT_FALSE(anim().getBool("HURT"));
  EXPECT_FALSE(anim().getBool("ATTACK"));
  EXPECT_TRUE(sound(0).isPlaying()) << "a cry";
  ASSERT_EQ(copiesOf("Effect"), 1u) << "and a blood mark";
  Vec3 blood = instancesOf("Effect")[0]->transform().position();
  // The mark lies about one unit below the player's centre, at its feet, and is scattered sideways
  // by up to one unit, so x is checked as a range.
  EXPECT_NEAR(blood.y, at.y - 0.99f, 0.05f);
  EXPECT_LE(std::abs(blood.x - at.x), 1.01f);

  enter("IDLE");
  touchPlayer("EnemyHit");
  EXPECT_EQ(player().PlayerLife, 98) << "open again once the hurt state has begun";
}

class FourthHurt : public PlayerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FourthHurt, BreaksTheMeleeWeaponOrShowsTheHurt) {
  bool armedWithMelee = GetParam();
  start();
  if (armedWithMelee) {
    anim().setBool("CHANGEWEAPON", true);
    holder().setActive(true);
  }
  for (int i = 1; i <= 4; ++i) {
    touchPlayer("EnemyHit");
    // The flag is the gate, so clearing it lets the next blow in. Entering the real hurt state
    // would also leave a blood mark, which has the same name as the effect counted here and would
    // spoil the count.
    anim().setBool("HURT", false);  // the hurt state came and went
    if (i < 4) {
      EXPECT_EQ(copiesOf("Effect"), 0u) << "hurt " << i;
    }
  }
  // The counter goes back to zero on the fourth hurt, with or without a weapon in hand, so the
  // next hurt counts as the first again.
  EXPECT_EQ(player().playerIsHurt, 0);
  EXPECT_EQ(copiesOf("Effect"), 1u) << (armedWithMelee ? "the weapon bursts" : "the hurt effect");
  EXPECT_FALSE(anim().getBool("CHANGEWEAPON"));
  EXPECT_FALSE(holder().activeSelf());
  touchPlayer("EnemyHit");
  EXPECT_EQ(player().playerIsHurt, 1) << "the fifth hurt starts a new count";
  // The count started over but the life did not: five blows of one life each leave 95.
  EXPECT_EQ(player().PlayerLife, 95);
}

INSTANTIATE_TEST_SUITE_P(Weapon, FourthHurt, ::testing::Bool());

TEST_F(PlayerTest, OnePortalAloneGoesNowhere) {
  start();
  Vec3 at = playerObject().transform().position();
  touchPlayer("Portal");
  EXPECT_EQ(engine.log().count("I Hit a Portal"), 1u);
  // The portal is remembered even though it leads nowhere yet. A trip needs a second one, and
  // without a trip the stock of 20 is not charged.
  EXPECT_EQ(player().thePortals.size(), 1u);
  EXPECT_NEAR(glm::distance(playerObject().transform().position(), at), 0, 0.01);
  EXPECT_EQ(player().Mineral, 20);
}

TEST_F(PlayerTest, PortalsSendThePlayerInFrontOfOneForTenMinerals) {
  start();
  player().Mineral = 25;
  // This portal is out of reach and never touched, yet it counts as one of the two the trip can
  // choose from.
  Object* far = placeTrigger("Portal", {30, 1, 30});
  ObjectRef here = touchPlayer("Portal");
  ASSERT_EQ(player().thePortals.size(), 2u);
  EXPECT_EQ(player().Mineral, 15);
  EXPECT_FALSE(player().enTeredPortal);
  Vec3 pos = playerObject().transform().position();
  // The direction is read after the trip, and the arrival point lies two units along it from the
  // chosen portal.
  Vec3 ahead = playerObject().transform().forward() * 2.0f;
  // The exit is drawn from both portals, the one just entered included, so either arrival is
  // right.
  bool inFrontOfOne = glm::distance(pos, far->transform().position() + ahead) < 0.75f ||
                      glm::distance(pos, here->transform().position() + ahead) < 0.75f;
  EXPECT_TRUE(inFrontOfOne) << pos.x << " " << pos.y << " " << pos.z;
  size_t lines = 0;
  // The line ends in the index of the chosen portal. Exactly one of the two may appear, and just
  // once, which shows that a single trip was made.
  for (const char* line : {"More Than Two Portals0", "More Than Two Portals1"}) lines += engine.log().count(line);
  EXPECT_EQ(lines, 1u);
}

// Walking backward out of a portal walks straight back into the one it came out of:
// that trip is not taken (nor paid for), and a player who cannot pay stays put.
TEST_F(PlayerTest, APortalJustUsedAndAPortalNotPaidForTakeNoOne) {
  start();
  player().Mineral = 25;
  placeTrigger("Portal", {30, 1, 30});
  touchPlayer("Portal");
  ASSERT_EQ(player().Mineral, 15);
  Vec3 out = playerObject().transform().position();
  touchPlayer("Portal");  // straight back in
  EXPECT_EQ(player().Mineral, 15) << "one trip paid once";
  EXPECT_NEAR(glm::distance(playerObject().transform().position(), out), 0, 0.5) << "and not taken again";
  // The pause puts the last trip far enough back that it no longer blocks a new one. From here a
  // refusal can come only from the price, as 5 minerals do not cover 10.
  seconds(2.5);
  player().Mineral = 5;
  out = playerObject().transform().position();
  touchPlayer("Portal");
  EXPECT_EQ(player().Mineral, 5) << "the price is more than the stock";
  EXPECT_NEAR(glm::distance(playerObject().transform().position(), out), 0, 0.5) << "so no trip";
  player().Mineral = 0;
  call("ShootBulletMineral");
  EXPECT_EQ(player().Mineral, 0);
  EXPECT_EQ(label("GunPowerText"), "+0");
}

TEST_F(PlayerTest, TimeCrystalSpeedsUpForFifteenSeconds) {
  start();
  // The height is taken before the touch, because the effect is expected one unit above where the
  // player stood.
  float crystalHeight = playerObject().transform().position().y;
  ObjectRef crystal = touchPlayer("TimeCrystalSpeed");
  EXPECT_FALSE(crystal) << "taken";
  EXPECT_EQ(player().MovementSpeed, 11);
  EXPECT_EQ(anim().speed, 1.5f);
  ASSERT_EQ(copiesOf("Effect"), 1u);
  EXPECT_NEAR(instancesOf("Effect")[0]->transform().position().y, crystalHeight + 1, 1e-4);
  // The checks at 14.8 s and 15.1 s close in on the fifteen seconds from both sides.
  seconds(14.8);
  EXPECT_EQ(player().MovementSpeed, 11);
  seconds(0.3);
  EXPECT_EQ(player().MovementSpeed, 7);
  EXPECT_EQ(anim().speed, 1);
}

TEST_F(PlayerTest, ASecondTimeCrystalLastsFifteenSecondsFromItself) {
  start();
  touchPlayer("TimeCrystalSpeed");
  seconds(10);
  touchPlayer("TimeCrystalSpeed");
  // The first crystal would end at 15 s and the second ends at 25 s. The checks fall at 24.7 s,
  // long after the first end, and at 25.2 s.
  seconds(14.7);
  EXPECT_EQ(player().MovementSpeed, 11) << "the first crystal's end does not cut the second short";
  seconds(0.5);
  EXPECT_EQ(player().MovementSpeed, 7);
}

TEST_F(PlayerTest, WeaponPickupWhileArmedShowsTheWeaponUntilTheNextIdleFrame) {
  start();
  anim().setBool("GUNARMED", true);
  enter("GUNIDLE");
  ASSERT_TRUE(gun().activeSelf());

  // A pickup with the models' layout, set up out of reach before it is walked into.
  ObjectRef pickup = placeTrigger("WeaponCollect", {50, 1, 50});
  Object* display = scene().createObject("Display", pickup);
  Object* models = scene().createObject("Models", display);
  for (int i = 0; i < 15; ++i) scene().createObject("Model", models);
  auto& weapon = pickup->add<CollectWeapon>();
  // The armed idle brings the gun back and hides the holder, which would undo the pickup before it
  // could be checked.
  enter("");  // no idle reaction while the pickup lands
  // The level is copied now because the pickup is destroyed when taken, and the reference to its
  // component is then no longer valid.
  int32_t level = weapon.WeaponLevel;
  pickup->transform().setPosition(playerObject().transform().position());
  frames(2);

  EXPECT_FALSE(pickup) << "taken";
  EXPECT_EQ(engine.log().count("Hitting Weapon Select"), 1u);
  EXPECT_EQ(fieldOf<int32_t>(player(), "chosenWeapon"), level);
  EXPECT_EQ(anim().getInteger("CHOSENWEAPON"), level);
  EXPECT_TRUE(anim().getBool("CHANGEWEAPON"));
  EXPECT_TRUE(holder().activeSelf());
  EXPECT_FALSE(gun().activeSelf());
  Object& held = *holder().child(0);
  // One model is on, the one whose index equals the level, and the others are off.
  for (size_t i = 0; i < held.childCount(); ++i) EXPECT_EQ(held.child(i)->activeSelf(), int(i) == level) << i;
  EXPECT_TRUE(sound(2).isPlaying());

  enter("GUNIDLE");
  EXPECT_TRUE(gun().activeSelf()) << "still armed: the idle frame brings the gun back";
  EXPECT_FALSE(holder().activeSelf());
  EXPECT_TRUE(anim().getBool("GUNARMED"));
}

struct DeathCase {
  int32_t life;
  float height;
  bool dies;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.life << " life at height " << c.height; }

class DeathCheck : public PlayerTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathCheck, BelowOneLifeOrAtMinusTenTheDeathIsRaised) {
  const DeathCase& c = GetParam();
  start();
  // A ledge for the player to stand on at the height asked for.
  Object* ledge = scene().createObject("Ledge");
  // Without a ledge the player would fall during the three frames, and the case at -9.9 could drop
  // past the limit it is meant to stay above.
  ledge->transform().setPosition({0, c.height - 1.5f, 0});
  ledge->add<BoxCollider>();
  playerObject().transform().setPosition({0, c.height, 0});
  player().PlayerLife = c.life;
  // The hurt flag is raised so that death can be seen clearing it. In the cases that survive it
  // has to stay up.
  anim().setBool("HURT", true);
  frames(3);
  EXPECT_EQ(anim().getBool("DEATH"), c.dies);
  EXPECT_EQ(anim().getBool("HURT"), !c.dies);
}

// The limits are tested from both sides: life 1 survives and 0 does not, height -9.9 survives and
// -10 does not, even at full life.
INSTANTIATE_TEST_SUITE_P(Cases, DeathCheck,
                         ::testing::Values(DeathCase{1, 1, false}, DeathCase{0, 1, true}, DeathCase{-20, 1, true},
                                           DeathCase{100, -9.9f, false}, DeathCase{100, -10, true}));

TEST_F(PlayerTest, DeathStateRestartsTheLevelTwoSecondsIn) {
  start();
  player().PlayerLife = 0;
  frame();
  enter("DEATH");
  // This object is made while the level runs and is not part of its content, so its absence later
  // proves a real reload and not just a reset of the player.
  scene().createObject("OnlyInTheDyingLevel");
  EXPECT_TRUE(fieldOf<bool>(player(), "restartLevel"));
  seconds(1.9);
  EXPECT_NE(scene().find("OnlyInTheDyingLevel"), nullptr);
  seconds(0.2);
  EXPECT_EQ(scene().find("OnlyInTheDyingLevel"), nullptr) << "the level was loaded afresh";
  EXPECT_EQ(scene().name(), "Arena");
  frame();
  // The player is fetched anew here, as the one from before the reload is gone. Full life and a
  // cleared restart flag show that no state was carried over.
  EXPECT_EQ(player().PlayerLife, 100);
  EXPECT_FALSE(fieldOf<bool>(player(), "restartLevel"));
}

struct SoundCase {
  const char* operation;
  int source;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.operation; }

class Sounds : public PlayerTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(Sounds, RequestWhileTheSourcePlaysIsDropped) {
  const SoundCase& c = GetParam();
  start();
  // The copy sounds the same but is a different object, and the checks compare pointers, so they
  // can tell which of the two the source holds.
  auto other = std::make_shared<AudioClip>(*clip);
  other->name = "other";
  sound(c.source).setClip(other);
  sound(c.source).play();
  call(c.operation);
  EXPECT_EQ(sound(c.source).clip, other);
  // The wait outlasts the clip. The same request that was dropped before is now accepted, so the
  // busy source was the reason.
  seconds(1.1);
  ASSERT_FALSE(sound(c.source).isPlaying());
  call(c.operation);
  EXPECT_EQ(sound(c.source).clip, clip);
  EXPECT_TRUE(sound(c.source).isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Operations, Sounds,
                         ::testing::Values(SoundCase{"ItemCollectSound", 2}, SoundCase{"WeaponCollectSound", 2},
                                           SoundCase{"PlayerFoodStepSound", 1}, SoundCase{"PlayerIsHurtSound", 0}));

TEST_F(PlayerTest, FootStepSoundsAndRaisesDust) {
  start();
  call("FootStep");
  EXPECT_TRUE(sound(1).isPlaying());
  ASSERT_EQ(copiesOf("Effect"), 1u);
  EXPECT_NEAR(instancesOf("Effect")[0]->transform().position().y, playerObject().transform().position().y - 1, 1e-4);
}

}  // namespace
}  // namespace nw::test
