// Rescued humans: the saved rescue count, bodies and skins, the enemy check and the
// follow orders on their schedules, approaching and striking, and how they die.
#include <limits>
#include <map>
#include <set>

#include "CompanionFixture.h"
#include "companions/Follower.h"
#include "engine/physics/Collider.h"
#include "progression/CampaignRecord.h"

namespace nw::test {
namespace {

// Walk and Level appear in no transition here. They are declared so the tests can read back what
// the follower sets. The follower's strike is the Punch state, which carries the tag "Attack".
// Dead has no way out, so a follower that reaches it stays there.
constexpr const char* kFollowerController = R"({
  "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Attack", "type": "bool"},
                 {"name": "Dead", "type": "bool"}, {"name": "Level", "type": "int"}],
  "states": [
    {"name": "Idle", "loop": true, "transitions": [
      {"to": "Dead", "conditions": [{"param": "Dead", "op": "true"}]},
      {"to": "Punch", "conditions": [{"param": "Attack", "op": "true"}]}]},
    {"name": "Punch", "tag": "Attack", "loop": true, "transitions": [
      {"to": "Dead", "conditions": [{"param": "Dead", "op": "true"}]},
      {"to": "Idle", "conditions": [{"param": "Attack", "op": "false"}]}]},
    {"name": "Dead", "tag": "Dead"}
  ]})";

// An enemy whose animator plays one state from the start, tagged as the case needs.
std::string enemyController(const std::string& tag) {
  // The first raw literal ends just after the quote that opens the tag value, and the second
  // begins with the quote that closes it. An empty tag therefore still gives valid JSON. The one
  // state has no transitions, so the enemy never leaves it.
  return R"({"states": [{"name": "Strike", "tag": ")" + tag + R"(", "loop": true}]})";
}

// Each test builds its level in the callback given to start(), where makeFollower() has to run
// before anything is spawned, because spawn() copies the template it leaves in `follower`. A
// spawned follower sets itself up in the next frame, so the tests run one frame before they read
// its body, skin or timings.
struct FollowerTest : CompanionFixture {
  TemplateRef follower;
  std::vector<AssetRef<Texture>> skins;

  // The follower template: `bodies` models under child 0 (only model 5 active, as
  // authored), `skinCount` skins, a trigger, an agent and an animator.
  void makeFollower(Scene& s, int bodies, int skinCount, int enemyCollided = 1) {
    follower = makeTemplate(s, "Follower");
    Object* root = follower.get();
    // A test that loops over cases calls this again on the same fixture, and without the clear the
    // skins of earlier cases would pile up in the list.
    skins.clear();
    for (int i = 0; i < skinCount; ++i) {
      auto t = std::make_shared<Texture>();
      // The name is what tells the skins apart later, when a test collects the textures actually
      // worn.
      t->name = "Skin" + std::to_string(i);
      skins.push_back(t);
    }
    auto& agent = root->add<NavMeshAgent>();
    agent.stoppingDistance = 1.2f;
    agent.radius = 0.3f;
    root->add<Animator>().controller = controller(kFollowerController);
    auto& trigger = root->add<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.6f;
    auto& f = root->add<Follower>();
    f.textureLists = skins;
    f.EnemyCollided = enemyCollided;
    // This has to stay the first child, since the tests reach the models through child(0).
    Object* container = childOf(*root, "Bodies");
    // With six bodies the active one, index 5, is also the last and so never a permitted pick,
    // which means set-up has to switch it off. With seven it is a normal pick. Each body starts
    // with a material of its own.
    for (int i = 0; i < bodies; ++i)
      childOf(*container, "Body" + std::to_string(i), i == 5)->add<MeshRenderer>().setSharedMaterial(
          std::make_shared<Material>());
  }

  Object* spawn(Vec3 p) { return engine.scene()->instantiate(*follower.get(), p, Quat(1, 0, 0, 0)); }

  // A follower at the origin of a level with the player at `playerAt` and enemies that
  // do not strike at `enemyAt`, in list order; the first frame has not run yet.
  Object* skirmish(Vec3 playerAt, const std::vector<Vec3>& enemyAt, std::vector<Object*>& enemies, int bodies = 6) {
    start([&](Scene& s) {
      ground(s);
      at(s, "Player", "Player", playerAt);
      makeFollower(s, bodies, 2);
      for (Vec3 e : enemyAt) enemies.push_back(enemy(s, "TheEnemy", e, ""));
    });
    return spawn(Vec3(0));
  }

  // Two different tags are involved: `tag` goes on the object and `stateTag` on the state its
  // animator plays. Without an animator, `stateTag` is ignored.
  Object* enemy(Scene& s, const std::string& tag, Vec3 p, const std::string& stateTag, bool animator = true) {
    Object* e = at(s, "Enemy", tag, p);
    if (animator) e->add<Animator>().controller = controller(enemyController(stateTag));
    e->add<BoxCollider>().size = Vec3(1, 2, 1);
    return e;
  }
};


Follower* of(Object* o) { return o->get<Follower>(); }
Animator* animOf(Object* o) { return o->get<Animator>(); }
NavMeshAgent* agentOf(Object* o) { return o->get<NavMeshAgent>(); }

TEST_F(FollowerTest, TheRescueCountStopsAtTheLargestNumberItHolds) {
  // One below the limit: the first follower takes the count to 2147483647 and the second finds no
  // room left.
  store->setInt(campaign::kHumanSaved, std::numeric_limits<int32_t>::max() - 1);
  start([&](Scene& s) {
    ground(s);
    at(s, "Player", "Player", Vec3(0, 0, -10));
    makeFollower(s, 7, 3);
  });
  spawn(Vec3(0));
  spawn(Vec3(2, 0, 0));
  engine.frame(0.02f);
  EXPECT_EQ(store->getInt(campaign::kHumanSaved), std::numeric_limits<int32_t>::max());
}

TEST_F(FollowerTest, EveryFollowerCountsOnceAndIsSavedAtOnceEvenIfItDiesAtOnce) {
  store->setInt(campaign::kHumanSaved, 3);
  Object* doomed = nullptr;
  start([&](Scene& s) {
    ground(s);
    at(s, "Player", "Player", Vec3(0, 0, -10));
    makeFollower(s, 7, 3);
    enemy(s, "TheEnemy", Vec3(6, 0, 0), "Attack");
  });
  // These three stand well away from the enemy at x = 6, the nearest almost 8 units off, so only
  // the fourth is touched. Saved count: 3 + 4 = 7.
  for (float x : {-6.0f, -3.0f, 0.0f}) spawn(Vec3(x, 0, 5));
  doomed = spawn(Vec3(6, 0, 0.3f));  // inside an attacking enemy from its first step
  frames(1);
  EXPECT_EQ(store->getInt(campaign::kHumanSaved), 7);
  EXPECT_EQ(savedOnDisk(campaign::kHumanSaved), 7) << "saved at once";
  frames(3);
  EXPECT_TRUE(animOf(doomed)->getBool("Dead"));
  EXPECT_EQ(savedOnDisk(campaign::kHumanSaved), 7) << "a death takes nothing back";
  spawn(Vec3(3, 0, 5));
  frames(1);
  EXPECT_EQ(savedOnDisk(campaign::kHumanSaved), 8);
}

TEST_F(FollowerTest, TenFollowersAcrossASceneReloadRaiseTheCountByTen) {
  start([&](Scene& s) {
    ground(s);
    at(s, "Player", "Player", Vec3(0, 0, -10));
    makeFollower(s, 7, 2);
    // The followers are made inside the level's builder, so loading the level again makes five new
    // ones. The store belongs to the fixture and outlives the scene, hence 5 + 5 = 10.
    for (int i = 0; i < 5; ++i) s.instantiate(*follower.get(), Vec3(float(i) * 2, 0, 0), Quat(1, 0, 0, 0));
  });
  frames(2);
  EXPECT_EQ(savedOnDisk(campaign::kHumanSaved), 5);
  engine.loadScene("Test");  // the level starts again, as after the player's death
  frames(2);
  EXPECT_EQ(store->getInt(campaign::kHumanSaved), 10);
  EXPECT_EQ(savedOnDisk(campaign::kHumanSaved), 10);
}

TEST_F(FollowerTest, BodiesSkinsAndFollowBeatNeverComeFromTheLastEntry) {
  // Bodies 0 to n - 2 may appear, so seven bodies allow 0 to 5. Skins follow the same rule, except
  // that a single skin is still worn.
  struct Case {
    int bodies, skins;
  } cases[] = {{7, 3}, {6, 1}, {9, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bodies << " bodies, " << c.skins << " skins");
    start([&](Scene& s) {
      ground(s);
      makeFollower(s, c.bodies, c.skins);
    });
    std::vector<Object*> all;
    // A grid of 12 by 10, three units apart, from (-18, -15) to (15, 12). The sets below are
    // compared for equality, so a permitted value that never turns up fails the test just as a
    // forbidden one does. That is why so many are spawned.
    for (int i = 0; i < 120; ++i) all.push_back(spawn(Vec3(float(i % 12) * 3 - 18, 0, float(i / 12) * 3 - 15)));
    frames(1);
    std::set<int> bodiesSeen;
    std::set<std::string> skinsSeen;
    for (Object* o : all) {
      Follower* f = of(o);
      EXPECT_EQ(f->FollowerChildCount, c.bodies);
      bodiesSeen.insert(f->FollowerVariant);
      Object* bodies = o->child(0);
      for (int i = 0; i < c.bodies; ++i) EXPECT_EQ(bodies->child(size_t(i))->activeSelf(), i == f->FollowerVariant);
      auto* r = bodies->child(size_t(f->FollowerVariant))->get<MeshRenderer>();
      skinsSeen.insert(r->sharedMaterial->texture("_MainTex")->name);
      // Body 5 has a fixed beat of exactly 5 seconds. The others draw theirs from 5 to 10.
      if (f->FollowerVariant == 5)
        EXPECT_EQ(f->SpeedPlayerChase, 5.0f);
      else
        EXPECT_TRUE(f->SpeedPlayerChase >= 5.0f && f->SpeedPlayerChase <= 10.0f) << f->SpeedPlayerChase;
      EXPECT_TRUE(animOf(o)->getInteger("Level") >= 1 && animOf(o)->getInteger("Level") <= 14);
    }
    std::set<int> expectedBodies;
    for (int i = 0; i < c.bodies - 1; ++i) expectedBodies.insert(i);
    EXPECT_EQ(bodiesSeen, expectedBodies);
    std::set<std::string> expectedSkins;
    // With one skin, skins - 1 would be 0 and the expected set empty. The max keeps "Skin0" in it.
    for (int i = 0; i < std::max(1, c.skins - 1); ++i) expectedSkins.insert("Skin" + std::to_string(i));
    EXPECT_EQ(skinsSeen, expectedSkins);
    // A skin put on one follower repaints no other.
    auto shownMaterial = [](Object* o) {
      return o->child(0)->child(size_t(o->get<Follower>()->FollowerVariant))->get<MeshRenderer>()->sharedMaterial;
    };
    // This compares the material objects, not their textures, as two followers may well wear the
    // same skin.
    EXPECT_NE(shownMaterial(all[0]), shownMaterial(all[1]));
  }
}

// The game times at which a follower's agent was given a new destination.
struct OrderLog {
  // Orders are inferred from the destination changing between two calls of watch(), so it must be
  // called after every frame. The first call for a follower only records a starting point. An
  // order to the same place leaves no trace, which is why the tests keep their targets moving.
  std::map<Object*, std::vector<double>> times;
  std::map<Object*, Vec3> last;
  void watch(Engine& e, const std::vector<Object*>& followers) {
    for (Object* o : followers) {
      Vec3 d = o->get<NavMeshAgent>()->destination();
      auto it = last.find(o);
      if (it != last.end() && glm::distance(it->second, d) > 1e-4f) times[o].push_back(e.time().gameTime);
      last[o] = d;
    }
  }
};

TEST_F(FollowerTest, TheEnemyCheckRunsEveryTwoSecondsFromThreeSecondsOn) {
  Object *f = nullptr, *e = nullptr;
  start([&](Scene& s) {
    ground(s);
    makeFollower(s, 7, 2);
    e = enemy(s, "TheEnemy", Vec3(3, 0, 0), "");
  });
  f = spawn(Vec3(0));
  frames(1);
  const double setUpAt = engine.time().gameTime;
  OrderLog log;
  // Checks fall 3, 5, 7 and 9 seconds after set-up. Stopping at 9.9 leaves out the one at 11 and
  // ends before the first follow order at 10.
  while (engine.time().gameTime < 9.9) {
    // Two seconds are 100 frames, so the enemy shifts 0.2 units between checks, far above the
    // log's threshold, yet only about one unit in the whole run, which keeps it near.
    e->transform().translate(Vec3(0, 0, 0.002f));  // a new destination at every check
    frames(1);
    log.watch(engine, {f});
  }
  const std::vector<double>& t = log.times[f];
  ASSERT_EQ(t.size(), 4u);
  // The tolerance of 0.03 s is one and a half frames.
  for (size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i] - setUpAt, 3.0 + 2.0 * double(i), 0.03) << i;
}

TEST_F(FollowerTest, FollowOrdersStartAfterTenSecondsAndFallAtDifferentMoments) {
  Object* player = nullptr;
  std::vector<Object*> all;
  start([&](Scene& s) {
    ground(s);
    player = at(s, "Player", "Player", Vec3(0, 0, 20));
    makeFollower(s, 7, 2);
  });
  for (int i = 0; i < 12; ++i) all.push_back(spawn(Vec3(float(i) * 2 - 12, 0, 0)));
  frames(1);
  const double setUpAt = engine.time().gameTime;
  OrderLog log;
  while (engine.time().gameTime < 40) {
    player->transform().translate(Vec3(0.002f, 0, 0));  // a new destination at every order
    frames(1);
    log.watch(engine, all);
  }
  std::set<int> beats;
  for (Object* o : all) {
    const std::vector<double>& t = log.times[o];
    const float interval = of(o)->SpeedPlayerChase;
    // Even the slowest beat, 10 seconds, gives orders at about 10, 20 and 30 seconds.
    ASSERT_GE(t.size(), 3u);
    EXPECT_NEAR(t[0] - setUpAt, 10.0, 0.03);
    for (size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(t[i] - t[i - 1], interval, 0.03);
    // If the last logged order plus one interval fell short of the end of the run, another order
    // should have come in between.
    EXPECT_GE(t.back() + interval, 40.0 - 0.03) << "no order went missing";
    // Beats are compared in whole frames: 5 seconds is 250, 10 seconds is 500.
    beats.insert(int(interval * 50));  // to the frame
    EXPECT_TRUE(animOf(o)->getBool("Walk") || !agentOf(o)->pathPending());
  }
  // Not all twelve can be expected to differ, since every follower with body 5 shares the 5-second
  // beat.
  EXPECT_GE(beats.size(), 6u) << "most followers keep a beat of their own";
}

// Any enemy near holds the follow orders back, wherever it stands in the list (here
// before one far off, which once decided alone and let the follower walk off).
TEST_F(FollowerTest, AnyEnemyNearHoldsTheFollowOrdersBack) {
  std::vector<Object*> enemies;
  const Vec3 playerAt(0, 0, -8);
  Object* f = skirmish(playerAt, {Vec3(3, 0, 0), Vec3(20, 0, 0)}, enemies);
  Object* nearEnemy = enemies[0];
  // Set-up ends at about 0.02 s, so the first enemy check has just run at 3.05 and the first
  // follow order at 10.05.
  runUntil(3.05);
  EXPECT_LT(flatDistance(agentOf(f)->destination(), nearEnemy->transform().position()), 0.1f);
  EXPECT_TRUE(of(f)->EnemyNear);
  runUntil(10.05);
  EXPECT_GT(flatDistance(agentOf(f)->destination(), playerAt), 1.0f) << "the follow order is held back";
}

// Once the last enemy near it has died the follower goes back to the player at the
// next check, without waiting for its next follow order.
TEST_F(FollowerTest, AFollowerRejoinsThePlayerOnceTheLastEnemyNearItDies) {
  std::vector<Object*> enemies;
  const Vec3 playerAt(0, 0, -8);
  Object* f = skirmish(playerAt, {Vec3(3, 0, 0)}, enemies);
  runUntil(3.05);
  EXPECT_TRUE(of(f)->EnemyNear);
  engine.scene()->destroy(enemies[0]);
  // The next check is due at about 5 seconds and the first follow order only at 10, so a
  // destination at the player can only come from the check.
  runUntil(5.05);
  EXPECT_FALSE(of(f)->EnemyNear);
  EXPECT_LT(flatDistance(agentOf(f)->destination(), playerAt), 0.1f) << "headed back to the player";
  EXPECT_TRUE(animOf(f)->getBool("Walk"));
}

TEST_F(FollowerTest, ApproachesAnEnemyInRangeAndStrikesOnceWithinReach) {
  std::vector<Object*> enemies;
  // The player is 30 units away, and the enemy at 3.5 is in range but out of reach. The first
  // check therefore sends the follower walking, and the second, two seconds later, finds it close
  // enough to strike.
  Object* f = skirmish(Vec3(0, 0, -30), {Vec3(3.5f, 0, 0)}, enemies, 7);
  Object* e = enemies[0];
  runUntil(3.05);
  EXPECT_TRUE(animOf(f)->getBool("Walk"));
  EXPECT_FALSE(animOf(f)->getBool("Attack")) << "still on its way";
  runUntil(5.05);
  EXPECT_TRUE(animOf(f)->getBool("Attack"));
  EXPECT_FALSE(animOf(f)->getBool("Walk"));
  Vec3 toEnemy = glm::normalize(e->transform().position() - f->transform().position());
  // A dot product of 0.999 allows about 2.5 degrees of error.
  EXPECT_GT(glm::dot(f->transform().forward(), toEnemy), 0.999f) << "it faces the enemy";
  // The check only sets the Attack parameter. The extra frames let the animator move from Idle to
  // Punch, whose tag is read here.
  runUntil(5.2);
  EXPECT_EQ(animOf(f)->currentStateTag(), "Attack");
  // Out of range, the next check withdraws the strike.
  e->transform().setPosition(Vec3(30, 0, 0));
  runUntil(7.05);
  EXPECT_FALSE(animOf(f)->getBool("Attack"));
}

TEST_F(FollowerTest, OnlyAnAttackingEnemyKillsAFollowerThatIsNotAttacking) {
  // The state tag is matched with its case: "Attack" and "ATTACK" kill, "attack" does not. Of the
  // gate values tried, 1 and 5 let the blow through, 0 and 2 block it.
  struct Case {
    const char* what;
    std::string tag;
    bool animator;
    std::string enemyState;
    int enemyCollided;
    bool dies;
  } cases[] = {
      {"attacking enemy", "TheEnemy", true, "Attack", 1, true},
      {"gate value 5", "TheEnemy", true, "Attack", 5, true},
      {"gate left at 0", "TheEnemy", true, "Attack", 0, false},
      {"gate value 2", "TheEnemy", true, "Attack", 2, false},
      {"enemy not attacking", "TheEnemy", true, "IDLE", 1, false},
      {"an enemy of the game striking", "TheEnemy", true, "ATTACK", 1, true},
      {"a state merely called so", "TheEnemy", true, "attack", 1, false},
      {"enemy without an animator", "TheEnemy", false, "", 1, false},
      {"not tagged as the followers' enemy", "Enemy", true, "Attack", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* f = nullptr;
    start([&](Scene& s) {
      ground(s);
      makeFollower(s, 6, 1, c.enemyCollided);
      enemy(s, c.tag, Vec3(0, 0, 0.3f), c.enemyState, c.animator);
    });
    f = spawn(Vec3(0));
    // Twenty frames are 0.4 s, long before the first enemy check at 3 seconds, so the follower has
    // not begun a strike of its own and the contact alone decides.
    frames(20);
    EXPECT_EQ(animOf(f)->getBool("Dead"), c.dies);
    EXPECT_EQ(agentOf(f)->isStopped(), c.dies) << "the dead stand still";
  }
}

TEST_F(FollowerTest, AFollowerInTheMiddleOfAStrikeDiesOnlyOnceItEnds) {
  Object* f = nullptr;
  start([&](Scene& s) {
    ground(s);
    makeFollower(s, 6, 1);
    enemy(s, "TheEnemy", Vec3(0, 0, 0.3f), "Attack");
  });
  f = spawn(Vec3(0));
  animOf(f)->setBool("Attack", true);  // striking before the enemy's first step reaches it
  frames(1);
  EXPECT_EQ(animOf(f)->currentStateTag(), "Attack");
  // The contact lasts through all these frames, and the follower's Attack state is what keeps it
  // alive.
  frames(20);
  EXPECT_FALSE(animOf(f)->getBool("Dead"));
  animOf(f)->setBool("Attack", false);  // the strike ends while the enemy still touches it
  frames(1);
  EXPECT_FALSE(animOf(f)->getBool("Dead")) << "the state changes between frames";
  frames(1);
  EXPECT_TRUE(animOf(f)->getBool("Dead"));
}

TEST_F(FollowerTest, WithoutAPlayerTheFollowOrdersDoNothing) {
  Object* f = nullptr;
  start([&](Scene& s) {
    ground(s);
    makeFollower(s, 7, 2);
  });
  f = spawn(Vec3(2, 0, 2));
  // Thirty seconds cover the first follow order at 10 and, with beats of at most 10 seconds, at
  // least one more.
  runUntil(30);
  EXPECT_FALSE(agentOf(f)->hasPath());
  EXPECT_FALSE(agentOf(f)->pathPending());
  EXPECT_FALSE(animOf(f)->getBool("Walk"));
  EXPECT_LT(flatDistance(f->transform().position(), Vec3(2, 0, 2)), 0.05f);
}

}  // namespace
}  // namespace nw::test
