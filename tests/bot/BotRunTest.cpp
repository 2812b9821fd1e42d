// The bot playing the real game headless, the way a player starts it: level select,
// a tap on start, then only the touch controls, until the victory scene.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct BotRun : ::testing::Test {
  nwtest::ScratchDir dir{"nw-botrun-"};

  // The bot playing headless until its first victory, with `args` for the start; the
  // run's save is the folder `tag`, its log, dump and stderr are tag.log, .json, .err.
  int bot(const std::string& tag, const std::string& args) {
    const fs::path run = dir / tag;
    fs::create_directories(run / "save");
    const std::string cmd = std::string(NIGHTWAVE_BIN) + " --headless --content " + CONTENT_DIR + " " + args +
                            " --bot --bot-goal victory --save-dir " + (run / "save").string() + " --log " +
                            (run.string() + ".log") + " --dump-state " + (run.string() + ".json") + " 2>" +
                            (run.string() + ".err");
    const int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  // One run from a new campaign to the first victory.
  int play(int seed, const std::string& tag) {
    return bot(tag, std::string("--scene LevelSelect --script ") + START_SCRIPT + " --seed " + std::to_string(seed) +
                        " --seconds 7200");
  }
  std::string text(const fs::path& p) { return nwtest::slurp(p); }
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

// Fists and melee weapons alone beat the first boss: the gun is never drawn, so no
// shot ever lands ("Being Hit" is a shot's line).
TEST_F(BotRun, KeptToMeleeTheBotBeatsTheFirstBossWithoutAShot) {
  ASSERT_EQ(bot("melee", std::string("--scene LevelSelect --script ") + START_SCRIPT +
                             " --seed 6 --seconds 7200 --bot-weapons melee"),
            0)
      << text(dir / "melee.err");
  EXPECT_EQ(json::parse(text(dir / "melee.json"))["scene"], "Victory");
  const std::string log = text(dir / "melee.log");
  EXPECT_NE(log.find("bot: boss 1 beaten in"), std::string::npos);
  EXPECT_EQ(log.find("Being Hit"), std::string::npos) << "a shot landed";
  EXPECT_NE(log.find("Player was Hit"), std::string::npos) << "the boss fought back";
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
    ASSERT_EQ(bot(tag, "--scene Level1 --seed " + std::to_string(c.seed) + " --seconds 4000"), 0)
        << text(run.string() + ".err");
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
