// Farmers: their bodies, the once-a-second check, where they head, mining at a mine
// entrance, the minerals it brings in, the counter on the HUD, and strikes at enemies.
#include <set>

#include "CompanionFixture.h"
#include "companions/Farmer.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "player/FirstPersonExample.h"

namespace nw::test {
namespace {

// Builds small levels in code, spawns copies of a farmer template into them and steps frames, then
// judges the farmers by what they leave on their agent, animator, the player's Mineral and the
// counter label. Each test builds its level first, because the template and the cached pointers
// belong to that scene, and runs at least one frame before it reads a farmer. The controller here
// supplies the animator side: Strike returns to Idle by itself after half a second, Mining has no
// transition out, and its event calls AddingMineral once per one-second loop.
constexpr const char* kFarmerController = R"({
  "parameters": [{"name": "ATTACK", "type": "bool"}, {"name": "RUN", "type": "bool"},
                 {"name": "MINING", "type": "bool"}],
  "states": [
    {"name": "Idle", "loop": true, "transitions": [
      {"to": "Mining", "conditions": [{"param": "MINING", "op": "true"}]},
      {"to": "Strike", "conditions": [{"param": "ATTACK", "op": "true"}]}]},
    {"name": "Strike", "tag": "ATTACK", "length": 0.5, "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Mining", "tag": "MINING", "loop": true, "length": 1,
     "events": [{"time": 0.5, "method": "AddingMineral"}]}
  ]})";

struct FarmerTest : CompanionFixture {
  TemplateRef farmer;
  FirstPersonExample* player = nullptr;
  Object* playerObject = nullptr;
  Text* label = nullptr;

  // Child order matters: indices 0 to 8 are the bodies and index 9 is the Hat. The Hat starts
  // inactive, so a test that finds it active knows the farmer switched it on.
  void makeFarmer(Scene& s) {
    farmer = makeTemplate(s, "Farmer");
    Object* root = farmer.get();
    for (int i = 0; i < 9; ++i) childOf(*root, "Body" + std::to_string(i));
    childOf(*root, "Hat", false);
    auto& agent = root->add<NavMeshAgent>();
    agent.stoppingDistance = 0.8f;
    agent.radius = 0.3f;
    root->add<Animator>().controller = controller(kFarmerController);
    auto& trigger = root->add<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.5f;
    root->add<Farmer>();
  }
  // The player stands in with its component switched off: only its minerals matter here.
  void makePlayer(Scene& s, Vec3 p) {
    playerObject = at(s, "Player", "Player", p);
    player = &playerObject->add<FirstPersonExample>();
    player->setEnabled(false);
    player->Mineral = 20;
  }
  void makeLabel(Scene& s) { label = &at(s, "MineralCounter", "MINERALTEXT", Vec3(0))->add<Text>(); }
  // The tag is a parameter so that the same trigger box can also stand for something that is not a
  // mine.
  static Object* mine(Scene& s, Vec3 p, const std::string& tag = "MINEENTRANCE") {
    Object* m = at(s, "Mine", tag, p);
    auto& b = m->add<BoxCollider>();
    b.size = Vec3(1.5f, 2, 1.5f);
    b.isTrigger = true;
    return m;
  }
  static Object* enemy(Scene& s, Vec3 p) {
    Object* e = at(s, "Enemy", "Enemy", p);
    e->add<BoxCollider>().size = Vec3(0.8f, 2, 0.8f);
    return e;
  }
  // A level with a player, the counter and the farmer template; `extra` adds the rest.
  void level(Vec3 playerAt, const std::function<void(Scene&)>& extra = [](Scene&) {}) {
    start([&](Scene& s) {
      ground(s);
      makePlayer(s, playerAt);
      makeLabel(s);
      makeFarmer(s);
      extra(s);
    });
  }
  // Needs a level built first, since makeFarmer fills the template reference. The quaternion takes
  // w first, so this one is no rotation.
  Object* spawn(Vec3 p) { return engine.scene()->instantiate(*farmer.get(), p, Quat(1, 0, 0, 0)); }
};

Farmer* of(Object* o) { return o->get<Farmer>(); }
Animator* animOf(Object* o) { return o->get<Animator>(); }
NavMeshAgent* agentOf(Object* o) { return o->get<NavMeshAgent>(); }

TEST_F(FarmerTest, EachFarmerWearsOneOfNineBodiesAndTheSharedPart) {
  level(Vec3(0, 0, -20));
  std::vector<Object*> all;
  // Ten to a row, 3 units apart: farmer 0 stands at (-15, 0, 0) and farmer 89 at (12, 0, 24).
  for (int i = 0; i < 90; ++i) all.push_back(spawn(Vec3(float(i % 10) * 3 - 15, 0, float(i / 10) * 3)));
  frames(1);
  std::set<int> bodies;
  std::set<float> speeds;
  for (Object* o : all) {
    const int chosen = of(o)->chosenMiner;
    bodies.insert(chosen);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(o->child(size_t(i))->activeSelf(), i == chosen || i == 9) << i;
    const float speed = agentOf(o)->speed;
    EXPECT_TRUE(speed >= 3.0f && speed <= 4.0f) << speed;
    speeds.insert(speed);
  }
  // With 90 even draws from nine bodies, the chance that some body never turns up is about 1 in
  // 4500, so a failure here points at the choice and not at bad luck.
  EXPECT_EQ(bodies, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Nearly every speed must differ, which rules out a coarse pick: steps of 0.1 between 3 and 4
  // would give at most 11 values.
  EXPECT_GT(speeds.size(), 80u);
}

TEST_F(FarmerTest, TheCheckRunsOnceASecondAndKeepsTheCounterCurrent) {
  level(Vec3(0, 0, -20));
  spawn(Vec3(0));
  frames(1);
  const double setUpAt = engine.time().gameTime;
  std::vector<double> refreshed;
  std::string last = label->text;
  while (engine.time().gameTime < setUpAt + 4.5) {
    // The value changes every frame, so each refresh of the label shows up as a changed text and
    // none can pass unnoticed.
    player->Mineral += 1;
    frames(1);
    if (label->text != last) refreshed.push_back(engine.time().gameTime - setUpAt);
    last = label->text;
  }
  ASSERT_EQ(refreshed.size(), 4u);
  for (size_t i = 0; i < refreshed.size(); ++i) EXPECT_NEAR(refreshed[i], 1.0 + double(i), 0.03);
  // The last refresh falls at 4.0 s and the loop ends at 4.5 s. The 25 frames of 0.02 s in between
  // each added one mineral that the label does not show yet.
  EXPECT_EQ(label->text, "MINERAL: " + std::to_string(player->Mineral - 25));
}

TEST_F(FarmerTest, HeadsForTheLastEnemyOrMineInRangeOrElseAPlayerClose) {
  // The cases bracket the ranges: a mine counts at 5 but not at 7, the player is followed at 8 but
  // not at 12, and mines count with the player 30 away but not 40. The two mines in one case are
  // equally far, so only their order can decide.
  struct Case {
    const char* what;
    Vec3 player;
    std::vector<Vec3> mines, enemies;
    int expect;  // 0 player, 1 the last mine, 2 the last enemy, -1 no new destination
  } cases[] = {
      {"player 30 away, a mine 5 away", {30, 0, 0}, {{0, 0, 5}}, {}, 1},
      {"player 40 away: mines are ignored", {40, 0, 0}, {{0, 0, 5}}, {}, -1},
      {"an enemy 4 away wins over a mine 5 away", {30, 0, 0}, {{0, 0, 5}}, {{4, 0, 0}}, 2},
      {"of two mines in range the last", {30, 0, 0}, {{0, 0, 5}, {-5, 0, 0}}, {}, 1},
      {"a mine 7 away is out of range; the player 8 away", {0, 0, -8}, {{7, 0, 0}}, {}, 0},
      {"player 12 away: nothing new", {0, 0, -12}, {}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    level(c.player, [&](Scene& s) {
      for (Vec3 m : c.mines) mine(s, m);
      for (Vec3 e : c.enemies) enemy(s, e);
    });
    Object* f = spawn(Vec3(0));
    frames(1);
    // Just past the first check, which comes one second after the first frame; the second check is
    // still far off.
    runFor(1.01);
    NavMeshAgent* a = agentOf(f);
    if (c.expect < 0) {
      EXPECT_FALSE(a->hasPath() || a->pathPending());
      continue;
    }
    const Vec3 want = c.expect == 0 ? c.player : c.expect == 1 ? c.mines.back() : c.enemies.back();
    EXPECT_LT(flatDistance(a->destination(), want), 0.1f);
  }
}

TEST_F(FarmerTest, OnlyAMineEntranceStartsMiningWhichAddsMineralsForGood) {
  Object* f = nullptr;
  level(Vec3(0, 0, -20), [&](Scene& s) {
    mine(s, Vec3(0, 0, 2.5f), "Untagged");  // a puddle on the way
    mine(s, Vec3(0, 0, 5));
  });
  f = spawn(Vec3(0));
  frames(1);
  bool ran = false;
  // The time limit lets a farmer that never arrives fail at the assertion below instead of looping
  // for ever.
  while (engine.time().gameTime < 8 && !animOf(f)->getBool("MINING")) {
    frames(1);
    ran = ran || animOf(f)->getBool("RUN");
    if (flatDistance(f->transform().position(), Vec3(0, 0, 2.5f)) < 0.5f) {
      EXPECT_FALSE(animOf(f)->getBool("MINING")) << "the puddle is no mine";
    }
  }
  ASSERT_TRUE(animOf(f)->getBool("MINING"));
  EXPECT_TRUE(ran) << "it ran on its way";
  // The mine's box begins at z = 4.25 and the farmer's trigger reaches 0.5 ahead, so contact comes
  // near z = 3.75. Contact with the puddle begins near z = 1.25, so mining started by it would
  // leave the farmer short of 3.
  EXPECT_GT(f->transform().position().z, 3.0f);
  const int32_t before = player->Mineral;
  runFor(10.0);
  EXPECT_EQ(animOf(f)->currentStateName(), "Mining");
  // Ten one-second loops give ten events; the margin of one covers where in the loop the measured
  // span begins and ends.
  EXPECT_NEAR(player->Mineral - before, 10, 1) << "one mineral a second from this controller";
  // The counter keeps up although its only farmer is mining.
  const std::string shown = label->text;
  EXPECT_TRUE(shown == "MINERAL: " + std::to_string(player->Mineral) ||
              shown == "MINERAL: " + std::to_string(player->Mineral - 1))
      << shown << " with " << player->Mineral;
  // A miner never turns on an enemy again.
  const Vec3 dest = agentOf(f)->destination();
  Object* e = enemy(*engine.scene(), f->transform().position() + Vec3(1, 0, 0));
  (void)e;
  // 200 frames are 4 seconds, long enough for about four checks to notice the enemy standing one
  // unit away.
  for (int i = 0; i < 200; ++i) {
    frames(1);
    ASSERT_FALSE(animOf(f)->getBool("ATTACK"));
  }
  EXPECT_LT(flatDistance(agentOf(f)->destination(), dest), 1e-4f);
}

TEST_F(FarmerTest, AStrikeIsAskedForWithinReachAndWithdrawnOnceItStarts) {
  Object *f = nullptr, *e = nullptr;
  level(Vec3(0, 0, -20), [&](Scene& s) { e = enemy(s, Vec3(3, 0, 0)); });
  f = spawn(Vec3(0));
  frames(1);
  const double setUpAt = engine.time().gameTime;
  bool asked = false, struck = false;
  // Strike goes back to Idle after 0.5 s, so a request left standing would start it again. That is
  // why both the request and its withdrawal are watched on every frame.
  while (engine.time().gameTime < 4.5) {
    frames(1);
    Animator* a = animOf(f);
    if (a->getBool("ATTACK")) {
      asked = true;
      Vec3 toEnemy = glm::normalize(e->transform().position() - f->transform().position());
      // A dot product above 0.99 allows a deviation of about 8 degrees.
      EXPECT_GT(glm::dot(f->transform().forward(), toEnemy), 0.99f) << "it faces the enemy";
    }
    if (a->currentStateTag() == "ATTACK") {
      struck = true;
      // Withdrawn every frame the strike plays; only the check itself, which runs after
      // the per-frame step, may ask again in that frame.
      if (a->getBool("ATTACK")) {
        const double sinceSetUp = engine.time().gameTime - setUpAt;
        // This measures the distance to the nearest whole second, when checks fall: 2.02 is off by
        // 0.02 and passes, 2.5 is off by 0.5 and fails.
        EXPECT_NEAR(sinceSetUp, std::round(sinceSetUp), 0.03) << "asked again outside a check";
      }
    }
  }
  EXPECT_TRUE(asked);
  EXPECT_TRUE(struck);
}

TEST_F(FarmerTest, AMissingPlayerOrCounterIsReportedOnceForAllFarmers) {
  struct Case {
    const char* what;
    bool player, labelObject, labelText;
    const char* report;
    bool headsForMine;
  } cases[] = {
      {"no player", false, true, true, "no object tagged \"Player\"", false},
      {"no counter", true, false, true, "\"MINERALTEXT\"", true},
      {"a counter without a text label", true, true, false, "\"MINERALTEXT\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start([&](Scene& s) {
      ground(s);
      if (c.player) makePlayer(s, Vec3(0, 0, -20));
      if (c.labelObject) {
        Object* o = at(s, "MineralCounter", "MINERALTEXT", Vec3(0));
        if (c.labelText) o->add<Text>();
      }
      makeFarmer(s);
      // The farthest farmer, at x = 22, is about 5.4 from this mine and 29.7 from the player, so
      // all three are in range of it whenever a player exists.
      mine(s, Vec3(20, 0, 5));
    });
    std::vector<Object*> all;
    for (int i = 0; i < 3; ++i) all.push_back(spawn(Vec3(20 + float(i), 0, 0)));
    runFor(5.0);
    // Three farmers run several checks each in 5 seconds, yet a single report may come out of all
    // of them.
    ASSERT_EQ(engine.contentErrors().size(), 1u);
    EXPECT_NE(engine.contentErrors()[0].find(c.report), std::string::npos) << engine.contentErrors()[0];
    for (Object* o : all) EXPECT_EQ(agentOf(o)->hasPath() || agentOf(o)->pathPending(), c.headsForMine);
    // The reports were expected. Left in place they would fail the test and spoil the count of the
    // next case.
    engine.clearContentErrors();
  }
}

}  // namespace
}  // namespace nw::test
