// The bot playing the real game headless, the way a player starts it: level select,
// a tap on start, then only the touch controls, until the victory scene.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct BotRun : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw-botrun-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // One run from a new campaign to the first victory; `tag` names its files.
  int play(int seed, const std::string& tag) {
    fs::path run = dir / tag;
    std::string cmd = std::string(NIGHTWAVE_BIN) + " --headless --content " + CONTENT_DIR +
                      " --scene LevelSelect --script " + START_SCRIPT + " --seed " + std::to_string(seed) +
                      " --bot --bot-goal victory --seconds 7200 --save-dir " + (run / "save").string() + " --log " +
                      (run.string() + ".log") + " --dump-state " + (run.string() + ".json") + " 2>" +
                      (run.string() + ".err");
    fs::create_directories(run);
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::string text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(BotRun, FromANewCampaignTheBotBeatsTheBossAndReachesVictoryInEverySeed) {
  for (int seed : {4, 13, 20}) {
    std::string tag = "seed" + std::to_string(seed);
    ASSERT_EQ(play(seed, tag), 0) << text(dir / (tag + ".err"));
    json dump = json::parse(text(dir / (tag + ".json")));
    EXPECT_EQ(dump["scene"], "Victory") << "seed " << seed;
    std::string log = text(dir / (tag + ".log"));
    EXPECT_NE(log.find("Campaign boss beaten"), std::string::npos) << "seed " << seed;
    EXPECT_NE(log.find("bot: boss 1 beaten in"), std::string::npos) << "seed " << seed;
    EXPECT_EQ(log.find("content error"), std::string::npos) << log;
    EXPECT_EQ(text(dir / (tag + ".err")).find("content error"), std::string::npos) << "seed " << seed;
  }
}

// Levels of later bosses, played from a campaign record that names the step: each
// of these once held the bot for good (a boss out of reach, shots past an enemy
// standing off, an errand turned back from again and again).
TEST_F(BotRun, LaterBossesFromAStoredCampaignStepAreBeatenToo) {
  struct Case {
    int boss, seed;  // boss index counted from 0
  } cases[] = {{3, 4}, {5, 2}, {7, 5}, {11, 1}};
  for (const Case& c : cases) {
    const std::string tag = "boss" + std::to_string(c.boss) + "seed" + std::to_string(c.seed);
    const fs::path run = dir / tag;
    fs::create_directories(run / "save");
    std::ofstream(run / "save" / "settings.json")
        << json({{"version", 1}, {"values", {{"CurrentBoss", c.boss}, {"DravonelLife", 1000 + 200 * c.boss}}}}).dump();
    const std::string cmd = std::string(NIGHTWAVE_BIN) + " --headless --content " + CONTENT_DIR +
                            " --scene Level1 --seed " + std::to_string(c.seed) +
                            " --bot --bot-goal victory --seconds 4000 --save-dir " + (run / "save").string() +
                            " --log " + (run.string() + ".log") + " --dump-state " + (run.string() + ".json") +
                            " 2>" + (run.string() + ".err");
    const int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << text(run.string() + ".err");
    EXPECT_EQ(json::parse(text(run.string() + ".json"))["scene"], "Victory") << tag << " not beaten in 4000 s";
    EXPECT_NE(text(run.string() + ".log").find("bot: boss " + std::to_string(c.boss + 1) + " beaten in"),
              std::string::npos)
        << tag;
  }
}

TEST_F(BotRun, TheSameSeedPlaysTheSameGame) {
  ASSERT_EQ(play(13, "a"), 0) << text(dir / "a.err");
  ASSERT_EQ(play(13, "b"), 0) << text(dir / "b.err");
  std::string a = text(dir / "a.json"), b = text(dir / "b.json");
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the dumps of two runs of seed 13 differ";
}

}  // namespace
