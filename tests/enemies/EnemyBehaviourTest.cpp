// Night enemies and the evening boss chasing, waiting, attacking and standing still
// while their animator plays an attack or a hurt.
#include <set>

#include "EnemyArena.h"

namespace nw::test {
namespace {

constexpr Vec3 kEnemyAt{5, 0, 5};

class EnemyBehaviour : public EnemyArena {
 protected:
  // An enemy at kEnemyAt after its set-up, the player `distance` away along +x at
  // exactly the enemy's height.
  EnemyScript& enemyWithPlayerAt(float distance, const char* templ = "enemies/Enemy") {
    build(Vec3(40, 0, 40));
    EnemyScript& e = spawn(templ, kEnemyAt);
    frames(1);
    Vec3 at = e.object().transform().position();
    placePlayer(at + Vec3(distance, 0, 0));
    return e;
  }
  bool headsFor(EnemyScript& e, Vec3 where) {
    NavMeshAgent& a = agent(e);
    return (a.pathPending() || a.hasPath()) && glm::distance(Vec3(a.destination().x, 0, a.destination().z),
                                                             Vec3(where.x, 0, where.z)) < 0.3f;
  }
  Vec3 playerAt() { return playerObject().transform().position(); }
};

struct ChaseCase {
  const char* what;
  float distance;
  float wait;          // seconds before looking
  bool nearbyCheck;    // run IsPlayerNearby first
  bool chased;
};
void PrintTo(const ChaseCase& c, std::ostream* os) { *os << c.what; }

class ChaseBounds : public EnemyBehaviour, public ::testing::WithParamInterface<ChaseCase> {};

// The close chase runs every frame, the chase decision first after 1 s: looking at
// 0.9 s tells which one took the snapshot.
TEST_P(ChaseBounds, TheSnapshotIsTakenExactlyUpToTheReach) {
  const ChaseCase& c = GetParam();
  EnemyScript& e = enemyWithPlayerAt(c.distance);
  Vec3 start = e.object().transform().position();
  if (c.nearbyCheck) e.IsPlayerNearby();
  frames(1);
  seconds(c.wait);
  EXPECT_EQ(headsFor(e, playerAt()), c.chased);
  if (!c.chased && c.distance > EnemyScript::kDecisionChase) {
    seconds(3);
    EXPECT_LT(glm::distance(e.object().transform().position(), start), 0.01f) << "an enemy left alone stands still";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reaches, ChaseBounds,
    ::testing::Values(ChaseCase{"CloseAtSix", 6.0f, 0, false, true}, ChaseCase{"CloseBeyondSix", 6.05f, 0.5f, false, false},
                      ChaseCase{"DecisionAtTen", 10.0f, 1.0f, false, true},
                      ChaseCase{"DecisionBeyondTen", 10.05f, 1.0f, false, false},
                      ChaseCase{"AlertAtThirty", 30.0f, 0, true, true},
                      ChaseCase{"AlertBeyondThirty", 30.05f, 0, true, false}),
    [](const auto& info) { return std::string(info.param.what); });

// The level's goal comes for a player it has seen, or one who has hurt it, and keeps
// coming wherever that player goes; a player it has neither seen nor felt it leaves be.
TEST_F(EnemyBehaviour, TheLevelsGoalComesForAPlayerItHasSeenOrThatHurtIt) {
  struct Case {
    const char* what;
    float distance;
    bool hurt;
    bool comes;
  } cases[] = {{"seen 15 units off", 15, false, true},
               {"neither seen nor felt 45 units off", 45, false, false},
               {"shot from 45 units off", 45, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyScript& e = enemyWithPlayerAt(c.distance, "enemies/Boss00");
    e.isGoal = true;  // as the level's goal is made
    if (c.hurt) hit(e, "GunHIT");
    seconds(1);
    // The player runs off sideways, beyond every reach of a night enemy.
    placePlayer(playerAt() + Vec3(0, 0, 30));
    seconds(2.5f);
    EXPECT_EQ(headsFor(e, playerAt()), c.comes);
  }
}

TEST_F(EnemyBehaviour, TheLevelsGoalStampsTheBossGroundAttack) {
  EnemyScript& e = enemyWithPlayerAt(2, "enemies/Boss00");
  e.isGoal = true;
  e.ExoBullet();
  EXPECT_EQ(countNamed("ExoAttack") + countNamed("ExoAttackFlame"), 3u);
  bool stamps = false;
  for (const AnimatorState& st : anim(e).controller->states)
    for (const AnimationEvent& ev : st.events) stamps = stamps || ev.method == "ExoShooting";
  EXPECT_TRUE(stamps) << "its attacks raise it";
}

TEST_F(EnemyBehaviour, APlayerWhoWalksOffAfterTheSnapshotIsNotFollowed) {
  EnemyScript& e = enemyWithPlayerAt(8);
  seconds(1.1f);  // the decision took its snapshot of the player 8 units away
  Vec3 snapshot = playerAt();
  ASSERT_TRUE(headsFor(e, snapshot));
  placePlayer(snapshot + Vec3(25, 0, 25));
  seconds(5);
  EXPECT_TRUE(glm::distance(agent(e).destination(), Vec3(snapshot.x, agent(e).destination().y, snapshot.z)) < 0.3f);
  EXPECT_LT(glm::distance(e.object().transform().position(), snapshot), 2.5f) << "it walked to the snapshot";
  EXPECT_GT(glm::distance(e.object().transform().position(), playerAt()), 30.0f);
}

// A player standing still where the mesh does not reach (on a platform marked
// unwalkable and too high to step onto) is chased to the nearest walkable point, and
// the chase settles there: the snapshot, renewed every frame this close, is the same
// one, so the path stops being pending and the enemy may attack when near enough.
TEST_F(EnemyBehaviour, AStillPlayerOffTheWalkableGroundIsChasedToItsEdgeAndTheChaseSettles) {
  const Vec3 platform(20, 0, 5);
  build(platform + Vec3(0, 0.6f, 0), [&](Scene& s) {
    Object* block = s.createObject("Platform");
    block->transform().setLocalPosition(platform + Vec3(0, 0.3f, 0));
    block->transform().setLocalScale(Vec3(3, 0.6f, 3));
    block->add<MeshRenderer>().mesh = lib->asset<Mesh>("box");
    block->add<NavMeshSource>().walkable = false;
  });
  EnemyScript& e = spawn("enemies/Enemy", platform + Vec3(-5, 0, 0));
  seconds(4);
  NavMeshAgent& a = agent(e);
  EXPECT_TRUE(a.hasPath());
  const Vec3 snapped = a.destination();
  EXPECT_GT(glm::distance(Vec3(snapped.x, 0, snapped.z), Vec3(platform.x, 0, platform.z)), 0.5f)
      << "the platform is off the mesh";
  int pending = 0;
  for (int i = 0; i < 50; ++i) {
    frames(1);
    pending += a.pathPending();
  }
  EXPECT_EQ(pending, 0) << "a still player's snapshot is not asked for afresh every frame";
  EXPECT_LT(glm::distance(e.object().transform().position() * Vec3(1, 0, 1), snapped * Vec3(1, 0, 1)), 1.5f)
      << "the enemy came to the edge";
}

TEST_F(EnemyBehaviour, WaitingEnemiesStandBesideThePlayerWithoutAttacking) {
  EnemyScript& e = enemyWithPlayerAt(1.0f);
  for (int i = 0; i < 80; ++i) {  // past a decision or two
    e.EnemyWait = 1;
    frames(1);
    ASSERT_FALSE(anim(e).getBool("ATTACK")) << "frame " << i;
    ASSERT_NE(anim(e).currentStateTag(), "ATTACK");
  }
  EXPECT_FALSE(player().enemyTarget);
  EXPECT_FALSE(player().enemyClose);

  e.EnemyWait = 0;
  frames(1);
  EXPECT_TRUE(anim(e).getBool("ATTACK"));
  EXPECT_EQ(player().enemyTarget.get(), &e.object());
  EXPECT_TRUE(player().enemyClose);
  frames(1);
  EXPECT_EQ(anim(e).currentStateTag(), "ATTACK");
}

// While an attack or a hurt plays the enemy holds its ground even with the player
// walking off; its striking colliders are on only while it attacks.
TEST_F(EnemyBehaviour, AttacksAndHurtsHoldTheEnemyUntilItIsIdleAgain) {
  EnemyScript& e = enemyWithPlayerAt(1.0f);
  e.EnemyWait = 0;
  frames(3);
  ASSERT_EQ(anim(e).currentStateTag(), "ATTACK");
  std::vector<Collider*> fists;
  bodies(e).getAllInChildren<Collider>(fists);
  ASSERT_FALSE(fists.empty());

  auto holdsWhile = [&](const char* tag) {
    e.EnemyWait = 1;
    frames(1);  // the first late step in the state stops the agent
    Vec3 from = e.object().transform().position();
    placePlayer(from + Vec3(5, 0, 0));  // inside the close chase: a new destination every frame
    int framesIn = 0;
    while (anim(e).currentStateTag() == tag && framesIn < 200) {
      e.EnemyWait = 1;
      frames(1);
      ++framesIn;
      if (anim(e).currentStateTag() != tag) break;
      ASSERT_TRUE(agent(e).isStopped()) << tag;
      ASSERT_LT(glm::distance(e.object().transform().position(), from), 0.01f) << tag;
      for (Collider* c : fists) ASSERT_EQ(c->enabled(), std::string(tag) == "ATTACK") << tag;
    }
    ASSERT_GT(framesIn, 5);
    e.EnemyWait = 1;
    frames(2);
    EXPECT_EQ(anim(e).currentStateTag(), "Walk") << "idle for a frame, then off after the player";
    EXPECT_FALSE(agent(e).isStopped());
    for (Collider* c : fists) EXPECT_FALSE(c->enabled());
    seconds(0.5f);
    EXPECT_GT(glm::distance(e.object().transform().position(), from), 0.3f) << "moving again once idle";
  };
  holdsWhile("ATTACK");

  placePlayer(e.object().transform().position() + Vec3(1, 0, 0));
  hit(e, "BombExplosion");
  frames(1);
  ASSERT_EQ(anim(e).currentStateTag(), "HURT");
  holdsWhile("HURT");
}

TEST_F(EnemyBehaviour, TheBombShowsOnRegularEnemiesOnlyAndTheFireRingOnTheBossOnly) {
  build(Vec3(40, 0, 40));
  std::vector<EnemyScript*> regular, bosses;
  for (int i = 0; i < 24; ++i) regular.push_back(&spawn("enemies/Enemy", Vec3(-30 + 2.5f * i, 0, -20)));
  for (int i = 0; i < 8; ++i) bosses.push_back(&spawn("enemies/EnemyBoss", Vec3(-30 + 5.0f * i, 0, 10)));
  frames(1);
  std::set<int> draws;
  for (EnemyScript* e : regular) {
    draws.insert(e->showBombRand);
    EXPECT_EQ(e->object().child(3)->activeSelf(), e->showBombRand == 0);
    EXPECT_LT(bodies(*e).childCount(), 17u) << "a night enemy has no fire ring to show";
  }
  EXPECT_EQ(draws, (std::set<int>{0, 1}));
  for (EnemyScript* e : bosses) {
    EXPECT_FALSE(e->object().child(3)->activeSelf());
    ASSERT_GE(bodies(*e).childCount(), 17u);
    EXPECT_TRUE(bodies(*e).child(16)->activeSelf());
  }
}

// The body is the player's pick for night enemies and the boss count for the boss;
// exactly that one variant is shown, wearing its skin.
TEST_F(EnemyBehaviour, OneBodyIsShownWearingASkinThatIsNeverTheLastOfTheList) {
  build(Vec3(40, 0, 40));
  player().chosenMainEnemy = 4;
  player().bossLevel = 7;
  std::vector<EnemyScript*> crowd;
  for (int i = 0; i < 40; ++i) crowd.push_back(&spawn(i % 4 ? "enemies/Enemy" : "enemies/EnemyBoss",
                                                      Vec3(-40 + 2.0f * i, 0, -20)));
  frames(1);
  std::set<int> skins;
  for (EnemyScript* e : crowd) {
    int body = e->isBoss ? 7 : 4;
    EXPECT_EQ(e->chosenEnemy, body);
    for (size_t i = 0; i < 16 && i < bodies(*e).childCount(); ++i)
      EXPECT_EQ(bodies(*e).child(i)->activeSelf(), int(i) == body) << i;
    ASSERT_GE(e->textureLists.size(), 2u);
    EXPECT_LT(e->enemyLevel, int(e->textureLists.size()) - 1);
    EXPECT_EQ(bodies(*e).child(size_t(body))->get<MeshRenderer>()->sharedMaterial->texture("_MainTex"),
              e->textureLists[size_t(e->enemyLevel)]);
    if (!e->isBoss) skins.insert(e->enemyLevel);
  }
  EXPECT_EQ(skins.size(), crowd.back()->textureLists.size() - 1) << "every skin but the last comes up";
}

TEST_F(EnemyBehaviour, ASingleSkinIsAlwaysWorn) {
  build(Vec3(40, 0, 40));
  TemplateRef t = templ("enemies/Enemy");
  auto* proto = t.get()->get<EnemyScript>();
  proto->textureLists.resize(1);
  for (int i = 0; i < 6; ++i) scene().instantiate(*t.get(), Vec3(-10 + 3.0f * i, 0, 0), Quat(1, 0, 0, 0));
  frames(1);
  for (Object* o : scene().objects()) {
    auto* e = o->get<EnemyScript>();
    if (!e || o->isTemplate()) continue;
    EXPECT_EQ(e->enemyLevel, 0);
    EXPECT_EQ(bodies(*e).child(0)->get<MeshRenderer>()->sharedMaterial->texture("_MainTex"), e->textureLists[0]);
  }
}

TEST_F(EnemyBehaviour, TheLifeLabelShowsTheLifeAtSetUp) {
  build(Vec3(40, 0, 40));
  player().EnemyBossLife = 2345;
  EnemyScript& night = spawn("enemies/Enemy", Vec3(0, 0, 0));
  EnemyScript& boss = spawn("enemies/EnemyBoss", Vec3(8, 0, 0));
  frames(1);
  EXPECT_EQ(lifeLabel(night), "Life: 100");
  EXPECT_EQ(boss.EnemyLife, 2345);
  EXPECT_EQ(lifeLabel(boss), "Life: 2345");
}

}  // namespace
}  // namespace nw::test
