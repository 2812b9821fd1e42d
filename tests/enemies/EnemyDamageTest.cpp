// What hits do to enemies and bosses: the damage of each kind of hit, the hurt gate,
// the boss's life on the player, bullet time, the boss's ground attack and death.
#include "EnemyArena.h"

#include "engine/core/Random.h"

namespace nw::test {
namespace {

// A hit changes EnemyLife and the HURT flag before hit() returns, while animator states move only
// as frames run. The tests therefore read life straight after a hit and step frames before asking
// for a state.
class EnemyDamage : public EnemyArena {
 protected:
  // The reference lives only as long as the enemy: once its life reaches 0, the following frames
  // destroy it. Tests that run past a death hold a Ref to the object instead.
  EnemyScript& ready(const char* templ = "enemies/Enemy", Vec3 at = Vec3(0, 0, 0)) {
    build(Vec3(30, 0, 30));
    EnemyScript& e = spawn(templ, at);
    frames(1);
    return e;
  }
  // The flag alone is not enough, since a punch counts by the state the player is in; the frame
  // lets the animator get there, and the assertion proves it did.
  void swing(bool on) {
    playerAnim().setBool("swing", on);
    frames(1);
    ASSERT_EQ(playerAnim().currentStateTag(), on ? "ATTACK" : "IDLE");
  }
};

struct DamageCase {
  const char* what;
  const char* tag;
  int32_t mineral;
  bool boss;
  int32_t taken;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class DamageTable : public EnemyDamage, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTable, EachHitTakesItsShare) {
  const DamageCase& c = GetParam();
  EnemyScript& e = ready(c.boss ? "enemies/EnemyBoss" : "enemies/Enemy");
  // PlayerHit rows need the player in its ATTACK state or they would take nothing; the other kinds
  // of hit don't depend on it.
  swing(true);
  player().Mineral = c.mineral;
  const int32_t before = e.EnemyLife;
  const int32_t bossLifeBefore = player().EnemyBossLife;
  hit(e, c.tag);
  EXPECT_EQ(before - e.EnemyLife, c.taken);
  EXPECT_EQ(lifeLabel(e), "Life: " + std::to_string(e.EnemyLife));
  // False for one combination only, a farmer striking the boss: that hit neither takes life nor
  // makes it flinch.
  EXPECT_EQ(anim(e).getBool("HURT"), c.taken != 0 || std::string(c.tag) != "FarmerHIT" || !c.boss);
  // The boss's life is mirrored on the player after every hit that hurts it. A farmer's hit leaves
  // the player's copy as it was.
  if (c.boss)
    EXPECT_EQ(player().EnemyBossLife, std::string(c.tag) == "FarmerHIT" ? bossLifeBefore : e.EnemyLife);
  else
    EXPECT_EQ(player().EnemyBossLife, bossLifeBefore) << "a night enemy's life stays its own";
}

// Punches and shots take 10 plus a tenth of Mineral, rounded down: 25 gives 10 + 2 = 12. Farmers
// take 5 plus a hundredth: 99 gives 5, 250 gives 7. Bombs take 25 whatever the stock, and the rows
// on either side of 100 pin the rounding.
INSTANTIATE_TEST_SUITE_P(
    Hits, DamageTable,
    ::testing::Values(DamageCase{"Punch20", "PlayerHit", 20, false, 12}, DamageCase{"Punch0", "PlayerHit", 0, false, 10},
                      DamageCase{"Punch25", "PlayerHit", 25, false, 12},
                      // A stock below nothing adds no bonus: no blow ever heals.
                      DamageCase{"PunchMinus20", "PlayerHit", -20, false, 10},
                      DamageCase{"PunchMinus5", "PlayerHit", -5, false, 10},
                      DamageCase{"PunchMinus105", "PlayerHit", -105, false, 10},
                      DamageCase{"PunchMinus120", "PlayerHit", -120, false, 10},
                      DamageCase{"Gun20", "GunHIT", 20, false, 12}, DamageCase{"GunMinus120", "GunHIT", -120, false, 10},
                      DamageCase{"GunBoss", "GunHIT", 0, true, 10}, DamageCase{"PunchBoss", "PlayerHit", 25, true, 12},
                      DamageCase{"Farmer99", "FarmerHIT", 99, false, 5}, DamageCase{"Farmer100", "FarmerHIT", 100, false, 6},
                      DamageCase{"Farmer250", "FarmerHIT", 250, false, 7},
                      DamageCase{"FarmerNeverHurtsTheBoss", "FarmerHIT", 250, true, 0},
                      DamageCase{"Bomb", "BombExplosion", 250, false, 25},
                      DamageCase{"BombBoss", "BombExplosion", -500, true, 25}),
    [](const auto& info) { return std::string(info.param.what); });

// The gate has two halves: the HURT flag shuts it in the very call that lands, and the HURT state
// keeps it shut after the animator has consumed the flag.
TEST_F(EnemyDamage, OtherTagsAndHitsWhileHurtTakeNothing) {
  EnemyScript& e = ready();
  swing(true);
  hit(e, "Untagged");
  hit(e, "EnemyHit");
  EXPECT_EQ(e.EnemyLife, 100);
  hit(e, "GunHIT");
  EXPECT_EQ(e.EnemyLife, 90);
  hit(e, "GunHIT");  // the first hit closed the gate at once
  hit(e, "BombExplosion");
  EXPECT_EQ(e.EnemyLife, 90);
  frames(2);
  ASSERT_EQ(anim(e).currentStateTag(), "HURT");
  EXPECT_FALSE(anim(e).getBool("HURT"));
  hit(e, "PlayerHit");  // still hurt: the state keeps the gate shut
  EXPECT_EQ(e.EnemyLife, 90);
  // Two GunHIT calls were made, one landed and one refused; the bomb and the punch add nothing to
  // this count.
  EXPECT_EQ(engine.log().count("Being Hit"), 2u) << "every shot is logged, landed or not";
}

TEST_F(EnemyDamage, FourBombsOneAfterAnotherKillANightEnemy) {
  EnemyScript& e = ready();
  Ref<Object> self = &e.object();
  for (int bomb = 0; bomb < 4; ++bomb) {
    while (anim(e).currentStateTag() != "IDLE" || anim(e).getBool("HURT")) frames(1);
    hit(e, "BombExplosion");
    // Life runs 75, 50, 25, 0. It has to be read before the next frame, because after the fourth
    // bomb the enemy may no longer exist.
    EXPECT_EQ(e.EnemyLife, 75 - 25 * bomb);
    frames(1);
  }
  frames(1);
  EXPECT_FALSE(self) << "gone by the end of the frame";
}

// Three stances of the player are tried in turn: idle gives neither sound nor damage, a weapon in
// hand gives sound only, and a swing gives damage and the flinch.
TEST_F(EnemyDamage, PunchesLandOnlyWhileThePlayerAttacks) {
  EnemyScript& e = ready();
  hit(e, "PlayerHit");
  EXPECT_EQ(e.EnemyLife, 100);
  EXPECT_FALSE(anim(e).getBool("HURT"));
  EXPECT_FALSE(bodySound(e).isPlaying());

  playerAnim().setBool("CHANGEWEAPON", true);  // a weapon in hand: the blow still sounds
  hit(e, "PlayerHit");
  EXPECT_EQ(e.EnemyLife, 100);
  EXPECT_TRUE(bodySound(e).isPlaying());
  EXPECT_NE(bodySound(e).clip, e.EnemyBodyHurtAudioClips.back()) << "the last impact clip is never drawn";

  swing(true);
  hit(e, "PlayerHit");
  EXPECT_EQ(e.EnemyLife, 90);
  EXPECT_TRUE(anim(e).getBool("HURT"));
}

// While the voice is busy a hurt spills no blood and cries nothing new; the flinch and
// its effect still happen.
TEST_F(EnemyDamage, AHurtWhileTheVoicePlaysSpillsNoBlood) {
  EnemyScript& e = ready();
  AudioSource& v = voice(e);
  v.setClip(e.EnemyNarationClips.front());
  v.play();
  // Called directly, this bypasses the gate in the hit handling, which is why the second call
  // below still takes effect although HURT is already set.
  e.EnemyIsHurt();
  EXPECT_EQ(countNamed("EnemyBlood"), 0u);
  EXPECT_EQ(countNamed("EnemyHurt"), 1u);
  EXPECT_EQ(v.clip, e.EnemyNarationClips.front());
  EXPECT_TRUE(anim(e).getBool("HURT"));
  EXPECT_EQ(e.EnemyHurtCount, 1);

  v.stop();
  e.EnemyIsHurt();
  EXPECT_EQ(countNamed("EnemyBlood"), 1u);
  EXPECT_TRUE(v.isPlaying());
  EXPECT_NE(v.clip, e.EnemyHurtAudioClips.back());
  // Long enough for the hurt effects of both calls to expire, far too short for the blood.
  seconds(2.1f);
  EXPECT_EQ(countNamed("EnemyHurt"), 0u) << "hurt effects last 2 s";
  EXPECT_EQ(countNamed("EnemyBlood"), 1u) << "blood lasts 15 s";
}

TEST_F(EnemyDamage, OnePunchInFourStartsBulletTimeAndThePlayerEndsIt) {
  EnemyScript& e = ready();
  swing(true);
  int started = 0;
  for (int punch = 0; punch < 40; ++punch) {
    // Each round starts afresh: bullet time off so that a new start can be seen, full life so that
    // forty punches don't kill, and HURT cleared and waited out so that the gate is open.
    player().IsBulletTime = false;
    engine.setTimeScale(1);
    e.EnemyLife = 100;
    anim(e).setBool("HURT", false);
    while (anim(e).currentStateTag() == "HURT") frames(1);
    hit(e, "PlayerHit");
    if (player().IsBulletTime) {
      ++started;
      EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
      // Twice the animation speed at half the time scale, 2 × 0.5 = 1, keeps the player's own
      // movements at their usual pace.
      EXPECT_FLOAT_EQ(playerAnim().speed, 2);
      EXPECT_GE(player().BulletTimeCam, 0);
      EXPECT_LE(player().BulletTimeCam, 5);
    }
  }
  // One in four of 40 punches is 10 on average; the wide bounds, 4 to 19, leave room for the luck
  // of the draw.
  EXPECT_GT(started, 3);
  EXPECT_LT(started, 20);
  // The restoration belongs to the player: it comes 1.5 s later even if the enemy is gone.
  e.EnemyLife = 100;
  while (!player().IsBulletTime) {
    anim(e).setBool("HURT", false);
    while (anim(e).currentStateTag() == "HURT") frames(1);
    hit(e, "PlayerHit");
  }
  // The enemy dies in the next frame, so from here on only the engine and the player are looked
  // at.
  e.EnemyLife = 0;
  // Real seconds are halved by the time scale: 2.9 s is 1.45 s of game time, just short of the 1.5
  // s limit, and the further 0.2 s brings it to 1.55 s.
  seconds(2.9f);  // 1.45 s of slowed game time
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
  seconds(0.2f);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(player().IsBulletTime);
}

// Killing a live boss raises the level by one and sets the next life to 1000 times the new level:
// level 2 becomes 3 with 3000, replacing the 700 left over. When no boss is live, level and life
// stay untouched.
struct BossDeathCase {
  const char* what;
  bool live;
  int32_t level, bossLife, nextLevel, nextBossLife;
  bool nextLive;
};
void PrintTo(const BossDeathCase& c, std::ostream* os) { *os << c.what; }

class BossDeath : public EnemyDamage, public ::testing::WithParamInterface<BossDeathCase> {};

TEST_P(BossDeath, TheBossHandsTheNextBossItsLifeAndNumber) {
  const BossDeathCase& c = GetParam();
  build(Vec3(30, 0, 30));
  // The player's bookkeeping is set before the spawn, so the boss finds it in place from its first
  // frame.
  player().bossLevel = c.level;
  player().bossIsLive = c.live;
  player().EnemyBossLife = c.bossLife;
  EnemyScript& boss = spawn("enemies/EnemyBoss", Vec3(0, 0, 0));
  frames(1);
  boss.EnemyLife = 0;
  frames(1);
  EXPECT_EQ(player().EnemyBossLife, c.nextBossLife);
  EXPECT_EQ(player().bossLevel, c.nextLevel);
  EXPECT_EQ(player().bossIsLive, c.nextLive);
}

INSTANTIATE_TEST_SUITE_P(Bookkeeping, BossDeath,
                         ::testing::Values(BossDeathCase{"LiveBossLevel2", true, 2, 700, 3, 3000, false},
                                           BossDeathCase{"LiveFirstBoss", true, 0, 50, 1, 1000, false},
                                           BossDeathCase{"BossNotLive", false, 2, 700, 2, 700, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// Dying is the first thing an enemy with no life does: it never starts an attack in
// that step, even standing beside the player, and leaves its drop 2 units behind.
TEST_F(EnemyDamage, AtExactlyNoLifeTheEnemyDiesWithoutAttackingAndDropsBehindItself) {
  build(Vec3(30, 0, 30));
  EnemyScript& e = spawn("enemies/Enemy", Vec3(0, 0, 0));
  frames(1);
  Transform& t = e.object().transform();
  t.setRotation(angleAxis(90, kUp));  // facing +x
  placePlayer(t.position() + Vec3(1, 0, 0));
  // Both flags start true so that finding them false afterwards can only be the work of the death.
  player().IsBulletTime = true;
  player().enemyClose = true;
  // With no wait left and the player 1 unit away, a living enemy would be free to attack; that
  // makes the missing target below meaningful.
  e.EnemyWait = 0;
  e.EnemyLife = 0;
  // Both positions are taken now, since the transform goes away with the enemy during the frame.
  const Vec3 at = t.position();
  const Vec3 behind = at - 2.0f * t.forward();
  Ref<Object> self = &e.object();
  frames(1);
  EXPECT_FALSE(self) << "gone by the end of the frame";
  EXPECT_FALSE(player().enemyTarget) << "a dying enemy never becomes the target";
  EXPECT_FALSE(player().enemyClose);
  EXPECT_FALSE(player().IsBulletTime);
  Object* drop = scene().find("Food");
  ASSERT_NE(drop, nullptr);
  EXPECT_LT(glm::distance(drop->transform().position(), behind), 1e-3f);
  // Checks the expected spot itself: facing +x, behind means 2 less in x. Without it a wrong
  // facing would go unnoticed, as the drop is compared with the same forward vector.
  EXPECT_NEAR(behind.x, at.x - 2, 1e-3f);
  EXPECT_EQ(countNamed("EnemyDeath"), 1u);
  seconds(3);
  EXPECT_EQ(countNamed("EnemyDeath"), 0u);
  EXPECT_NE(scene().find("Food"), nullptr) << "the drop stays";
}

TEST_F(EnemyDamage, TheBossStampsThreeGroundAttacksThatLastThreeSeconds) {
  build(Vec3(30, 0, 30));
  EnemyScript& night = spawn("enemies/Enemy", Vec3(0, 0, 0));
  EnemyScript& boss = spawn("enemies/EnemyBoss", Vec3(8, 0, 0));
  frames(1);
  // Each stamp may be either of two effects, so only the sum of both names is fixed.
  auto exo = [&] { return countNamed("ExoAttack") + countNamed("ExoAttackFlame"); };
  night.ExoShooting();
  frames(1);
  EXPECT_EQ(exo(), 0u);
  boss.ExoShooting();
  frames(1);
  EXPECT_EQ(exo(), 3u);
  Vec3 p = playerObject().transform().position();
  for (Object* o : scene().objects()) {
    // The prefix matches both effect names; templates are passed over because the scene's object
    // list can hold them too.
    if (o->name().rfind("ExoAttack", 0) != 0 || o->isTemplate()) continue;
    Vec3 d = o->transform().position() - p;
    EXPECT_GE(d.x, 0);
    EXPECT_LE(d.x, 6);
    EXPECT_GE(d.z, 0);
    EXPECT_LE(d.z, 6);
    // Stamps land up to 6 units from the player along +x and +z, and 1 unit below its origin.
    EXPECT_FLOAT_EQ(d.y, -1);
  }
  seconds(2.9f);
  EXPECT_EQ(exo(), 3u);
  seconds(0.2f);
  EXPECT_EQ(exo(), 0u);
}

// The boss's stamping attack calls the ground attack from its animation.
TEST_F(EnemyDamage, TheBossesStompAnimationCallsTheGroundAttack) {
  build(Vec3(30, 0, 30));
  EnemyScript& boss = spawn("enemies/EnemyBoss", Vec3(0, 0, 0));
  frames(1);
  placePlayer(boss.object().transform().position() + Vec3(1.5f, 0, 0));
  size_t most = 0;
  for (int i = 0; i < 600 && most == 0; ++i) {
    // Wait and attack number are forced again before every frame, so that the enemy's own choices
    // can't steer it away from attack 7.
    boss.EnemyWait = 0;
    anim(boss).setInteger("attackRand", 7);
    frames(1);
    most = countNamed("ExoAttack") + countNamed("ExoAttackFlame");
  }
  // The loop stops at the first frame showing any stamp, so this also proves that all three appear
  // in the same frame.
  EXPECT_EQ(most, 3u);
}

}  // namespace
}  // namespace nw::test
