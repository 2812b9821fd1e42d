// The game run headless on Level1 as a player plays it: a night's fight whose
// beaten enemies leave rescued humans, and the campaign's saved count afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct RescueRun : ::testing::Test {
  nwtest::ScratchDir dir{"nw-rescue-"};
  void SetUp() override { fs::create_directories(dir / "save"); }

  int run(const std::string& args) {
    std::string cmd = std::string(NIGHTWAVE_BIN) + " --headless --scene Level1 " + args + " >/dev/null 2>&1";
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  json read(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
  }
};

TEST_F(RescueRun, EnemiesShotDownAtNightLeaveRescuedHumansCountedInTheSaveFile) {
  // A campaign that has saved four humans already.
  std::ofstream(dir / "save" / "settings.json") << R"({"version": 1, "values": {"HumanSaved": 4}})";
  const std::string script = std::string(SCRIPTS_DIR) + "/night-rescue.script";
  // The evening has come, and every enemy's drop is a rescued human.
  const std::string args = "--seed 3 --seconds 32 --script " + script + " --save-dir " + (dir / "save").string() +
                           " --set DayAndNight.DayNightCycle.startTime=0.86" +
                           " --set 'Player.FirstPersonExample.ToBeCreated=[\"companions/Follower\"]'" +
                           " --dump-state " + (dir / "dump.json").string();
  ASSERT_EQ(run(args), 0);
  int followers = 0;
  const json dump = read(dir / "dump.json");
  for (const json& o : dump["objects"])
    for (const json& c : o["components"])
      if (c["type"] == "Follower") ++followers;
  ASSERT_GE(followers, 1) << "no enemy was beaten";
  EXPECT_EQ(read(dir / "save" / "settings.json")["values"]["HumanSaved"], 4 + followers);
}

}  // namespace
