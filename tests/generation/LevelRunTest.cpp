// The generated level from the command line: the same seed gives the same level,
// byte for byte; another seed another level.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Launches the built program as a child process, headless and for a single frame, then judges the
// state file it writes. A test calls dump() once per seed to get that file's text, and tiles()
// parses the text for the ground positions. The runs of one test share a save folder, so each
// needs its own output name.
struct LevelRun : ::testing::Test {
  nwtest::ScratchDir dir{"nw-level-run-"};
  void SetUp() override { fs::create_directories(dir / "save"); }

  std::string dump(int seed, const std::string& name) {
    fs::path out = dir / name;
    std::string cmd = std::string(NIGHTWAVE_BIN) + " --headless --scene Level1 --seed " + std::to_string(seed) +
                      " --frames 1 --content " + CONTENT_DIR + " --save-dir " + (dir / "save").string() +
                      " --dump-state " + out.string() + " 2>" + (dir / "err.txt").string();
    // std::system returns a wait status, not an exit code. WIFEXITED is false when the shell was
    // ended by a signal, so both halves are needed.
    int st = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd;
    return nwtest::slurp(out);
  }
  static std::vector<nlohmann::json> tiles(const std::string& dumped) {
    std::vector<nlohmann::json> out;
    nlohmann::json all = nlohmann::json::parse(dumped);
    for (auto& o : all["objects"])
      if (o["tag"] == "theGround") out.push_back(o["position"]);
    return out;
  }
};

TEST_F(LevelRun, TheSameSeedGivesTheSameLevelAndAnotherSeedAnother) {
  std::string a = dump(21, "a.json"), b = dump(21, "b.json"), c = dump(22, "c.json");
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "same seed, same bytes";
  EXPECT_NE(a, c);
  EXPECT_EQ(tiles(a).size(), 11u);
  EXPECT_EQ(tiles(c).size(), 11u);
  auto objects = [](const std::string& d) { return nlohmann::json::parse(d)["objects"].size(); };
  EXPECT_GT(objects(a), 900u) << "the whole level is there after the first frame";
}

}  // namespace
