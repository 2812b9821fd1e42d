// The evening boss, its departure at daybreak and the night waves, as the player's
// frame runs them in the real Level1, started at an hour and a day the way
// `--set DayAndNight.DayNightCycle.timeOfDay=...` does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyScript.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"
#include "engine/graphics/DayNightCycle.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "game/GameSetup.h"
#include "support/ContentEngine.h"
#include "player/FirstPersonExample.h"

namespace nw::test {
namespace {

constexpr float kFrame = 0.02f;
constexpr int kTiles = 11;

class NightSchedule : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setSceneSource(lib.get());
  }

  void TearDown() override {
    EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
  }

  // Loads Level1 with the cycle's fields set as on the command line; runs no frame.
  void start(const std::vector<std::string>& sets) {
    for (const std::string& s : sets) lib->addOverride(ContentLibrary::parseOverride("DayAndNight.DayNightCycle." + s));
    engine.loadSceneNow("Level1");
    // Until the level is generated at load, lay its chain of ground tiles here.
    if (!scene().find("Randomterrain"))
      for (int i = 0; i < kTiles; ++i) {
        Object* tile = scene().createObject("Tile" + std::to_string(i));
        tile->setTag("theGround");
        tile->transform().setPosition(Vec3(70.0f * float(i) - 350, 0, 40));
      }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  // Sets the hour and runs one frame: the player reads it in that frame.
  void at(float t) {
    cycle().timeOfDay = t;
    cycle().paused = true;
    frames(1);
  }

  Scene& scene() { return *engine.scene(); }
  FirstPersonExample& player() { return *scene().findWithTag("Player")->get<FirstPersonExample>(); }
  DayNightCycle& cycle() { return *scene().find("DayAndNight")->get<DayNightCycle>(); }
  std::vector<Object*> tiles() { return scene().findAllWithTag("theGround"); }
  std::vector<EnemyScript*> live(bool bosses) {
    std::vector<EnemyScript*> out;
    for (Object* o : scene().objects())
      if (auto* e = o->get<EnemyScript>(); e && !o->isTemplate() && !o->destroyRequested() && e->isBoss == bosses &&
                                           o->name() == (bosses ? "EnemyBoss" : "Enemy"))
        out.push_back(e);
    return out;
  }
  std::string missionText() { return player().MissionText->get<Text>()->text; }
  // Whether `o` stands where the schedule puts things on tile `i`: up to 20 units
  // along x and z from its corner, one unit above it (an agent that has found the
  // navigation mesh stands on the mesh instead, a little aside at most).
  bool onTile(Object& o, size_t i) {
    Vec3 d = o.transform().position() - tiles()[i]->transform().position();
    auto* agent = o.get<NavMeshAgent>();
    if (agent && agent->isOnNavMesh()) return d.x >= -0.6f && d.x <= 20.6f && d.z >= -0.6f && d.z <= 20.6f;
    return d.x >= 0 && d.x <= 20 && d.z >= 0 && d.z <= 20 && std::abs(d.y - 1) < 1e-4f;
  }

  ContentEngine game{11, NIGHTWAVE_CONTENT_DIR};
  Engine& engine = game.engine;
  std::unique_ptr<ContentLibrary>& lib = game.lib;
};

TEST_F(NightSchedule, AnEveningStartBringsTheBossToChinaAndTheWaveComesAtNine) {
  start({"timeOfDay=0.85"});
  frames(1);
  ASSERT_EQ(live(true).size(), 1u);
  EXPECT_TRUE(onTile(live(true)[0]->object(), 0));
  EXPECT_TRUE(player().bossIsLive);
  EXPECT_EQ(player().DummyEnemyBoss.get(), &live(true)[0]->object());
  EXPECT_NE(missionText().find("Next Boss Location: China"), std::string::npos) << missionText();
  EXPECT_TRUE(live(false).empty());
  EXPECT_FALSE(player().CreateNightEnemy);

  at(0.8999f);
  EXPECT_TRUE(live(false).empty());
  at(0.9f);
  EXPECT_EQ(live(false).size(), tiles().size());
  EXPECT_TRUE(player().CreateNightEnemy);
  EXPECT_EQ(live(true).size(), 1u) << "the boss is not brought twice";
  EXPECT_FLOAT_EQ(player().theCurrentTime, 0.9f);
}

struct WaveCase {
  int day;
  float scale;
  int32_t life;
};

class NightWaves : public NightSchedule, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(NightWaves, OneEnemyPerTileGrowingWithTheDay) {
  const WaveCase& c = GetParam();
  start({"timeOfDay=0.95", "currentDay=" + std::to_string(c.day)});
  frames(1);
  std::vector<EnemyScript*> wave = live(false);
  ASSERT_EQ(wave.size(), tiles().size());
  ASSERT_GE(wave.size(), size_t(kTiles));
  for (size_t i = 0; i < wave.size(); ++i) {
    EXPECT_TRUE(onTile(wave[i]->object(), i)) << i;
    EXPECT_EQ(wave[i]->object().transform().localScale(), Vec3(c.scale));
    EXPECT_EQ(wave[i]->EnemyLife, c.life);
  }
  frames(1);
  EXPECT_EQ(live(false).front()->EnemyLife, c.life) << "its set-up keeps the life it was given";
  EXPECT_EQ(live(true).size(), 1u) << "a first frame past nine brings the boss as well";
}

INSTANTIATE_TEST_SUITE_P(Days, NightWaves,
                         ::testing::Values(WaveCase{0, 1.0f, 100}, WaveCase{3, float(3) * 0.1f + 1.0f, 130},
                                           WaveCase{12, float(12) * 0.1f + 1.0f, 220}),
                         [](const auto& info) { return "Day" + std::to_string(info.param.day); });

TEST_F(NightSchedule, ABossThatLeavesAtDaybreakComesBackWithTheLifeItHad) {
  start({"timeOfDay=0.85"});
  frames(1);
  EnemyScript* boss = live(true).at(0);
  frames(1);
  boss->EnemyLife = 400;  // as the hits that brought it down mirror it
  player().EnemyBossLife = 400;
  at(0.19f);
  EXPECT_EQ(live(true).size(), 1u) << "after midnight the boss stays";
  at(0.2f);
  EXPECT_TRUE(live(true).empty());
  EXPECT_FALSE(player().bossIsLive);
  EXPECT_FALSE(player().enemyClose);
  const int32_t next = player().NextLocation;
  EXPECT_GE(next, 0);
  EXPECT_LE(next, 10);
  EXPECT_NE(missionText().find(player().Location.at(size_t(next))), std::string::npos) << missionText();
  at(0.5f);
  EXPECT_EQ(player().NextLocation, next) << "one new location per daybreak";
  at(0.8f);
  ASSERT_EQ(live(true).size(), 1u);
  frames(1);
  EXPECT_EQ(live(true)[0]->EnemyLife, 400);
  EXPECT_TRUE(onTile(live(true)[0]->object(), size_t(next)));
}

TEST_F(NightSchedule, ABossKilledAtNightIsReplacedInTheNextFrameAtTheSameTile) {
  start({"timeOfDay=0.95"});
  frames(2);
  EnemyScript* boss = live(true).at(0);
  boss->EnemyLife = 0;
  frames(1);  // its late step: dead, and the player told
  EXPECT_TRUE(live(true).empty());
  EXPECT_EQ(player().bossLevel, 1);
  EXPECT_EQ(player().EnemyBossLife, 1000) << "1000 for each boss beaten";
  frames(1);
  EXPECT_NE(missionText().find("Metaverse: 1/15."), std::string::npos) << "counted at once: " << missionText();
  ASSERT_EQ(live(true).size(), 1u);
  EXPECT_TRUE(onTile(live(true)[0]->object(), 0));
  frames(1);
  EXPECT_EQ(live(true)[0]->EnemyLife, 1000);
  EXPECT_EQ(live(true)[0]->chosenEnemy, 1);
}

// A day starts when the cycle shows exactly 0; a cycle that jumps past it never frees
// the next night's wave.
TEST_F(NightSchedule, OnlyAnHourOfExactlyZeroClearsTheWaveForTheNextNight) {
  for (bool passesZero : {true, false}) {
    SCOPED_TRACE(passesZero ? "through midnight" : "skipping midnight");
    start({"timeOfDay=0.95"});
    frames(1);
    const size_t wave = live(false).size();
    ASSERT_GT(wave, 0u);
    at(passesZero ? 0.0f : 0.001f);
    EXPECT_EQ(player().CreateNightEnemy, !passesZero);
    at(0.5f);
    at(0.95f);
    EXPECT_EQ(live(false).size(), passesZero ? 2 * wave : wave);
  }
}

}  // namespace
}  // namespace nw::test
