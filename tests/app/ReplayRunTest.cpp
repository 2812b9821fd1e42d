// Replays of the real game: a recorded run plays back headless to the very same
// state dump, and a replay that is damaged, edited or made for other content is
// refused or says it diverged, never crashes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunGame.h"
#include "engine/core/Hash.h"

namespace fs = std::filesystem;

namespace {

using nwtest::Result;
using nwtest::run;
using nwtest::slurp;

// LevelSelect: a hero, a name, START; then the level: walk, look, jump, fire, the
// pause menu and back, and the keys a player presses.
const char* kSession =
    "0.2 click NextPlayer\n0.4 click NextPlayer\n0.6 type NameField Ada\n0.8 key f1\n1.0 click StartGame\n"
    "1.6 axis Joystick 0.3 1 1.2\n1.8 axis Touchpad 0.4 -0.1 0.6\n2.2 press jumpBtn\n2.5 hold fireBtn 0.6\n"
    "2.9 key escape\n3.2 click Resume\n3.4 press altBtn\n3.5 key f1\n3.7 hold jumpBtn 0.1\n4.2 quit\n";

struct ReplayRun : ::testing::Test {
  nwtest::ScratchDir dir{"nw-replay-"};
  void SetUp() override { std::ofstream(dir / "session.script") << kSession; }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string content() const { return std::string(" --content ") + CONTENT_DIR; }
  Result record(const std::string& scene, const std::string& replay, const std::string& dump) {
    return run("--headless --seed 11" + content() + " --scene " + scene + " --script " + path("session.script") +
               " --save-dir " + path("save") + " --record " + path(replay) + " --dump-state " + path(dump));
  }
  Result replay(const std::string& file, const std::string& dump) {
    return run("--replay " + path(file) + content() + " --dump-state " + path(dump));
  }
};

TEST_F(ReplayRun, RecordedSessionsReplayToAByteIdenticalDump) {
  for (const char* scene : {"LevelSelect", "Level1"}) {
    SCOPED_TRACE(scene);
    fs::remove_all(dir / "save");
    Result rec = record(scene, "run.replay", "recorded.json");
    ASSERT_EQ(rec.status, 0) << rec.output;
    Result rep = replay("run.replay", "replayed.json");
    ASSERT_EQ(rep.status, 0) << rep.output;
    EXPECT_NE(rep.output.find("the recorded end state"), std::string::npos) << rep.output;
    const std::string recorded = slurp(dir / "recorded.json");
    EXPECT_GT(recorded.size(), 1000u);
    EXPECT_EQ(slurp(dir / "replayed.json"), recorded);
  }
}

TEST_F(ReplayRun, TheReplayBringsTheSaveTheRunFoundAndLeavesNoneBehind) {
  // The recorded run starts from a saved campaign (a won one, so START starts at
  // once); the replay must start from the same one, wherever it runs, and never
  // write into a player's own save.
  fs::create_directories(dir / "save");
  std::ofstream(dir / "save/settings.json")
      << R"({"version": 1, "values": {"PlayerName": "Bo", "chosenCharacter": 4, "CurrentBoss": 12}})";
  ASSERT_EQ(record("LevelSelect", "run.replay", "recorded.json").status, 0);
  const std::string saveAfter = slurp(dir / "save/settings.json");
  fs::remove_all(dir / "save");
  Result rep = replay("run.replay", "replayed.json");
  ASSERT_EQ(rep.status, 0) << rep.output;
  EXPECT_EQ(slurp(dir / "replayed.json"), slurp(dir / "recorded.json"));
  EXPECT_FALSE(fs::exists(dir / "save")) << "a replay saves in a folder of its own";
  EXPECT_NE(saveAfter.find("Ada"), std::string::npos) << "the recorded run itself saved as usual";
}

TEST_F(ReplayRun, EveryChangedByteIsRefusedOrDivergesAndNothingCrashes) {
  ASSERT_EQ(record("Level1", "run.replay", "recorded.json").status, 0);
  const std::string good = slurp(dir / "run.replay"), recorded = slurp(dir / "recorded.json");
  const size_t end = good.rfind("end ");
  int refused = 0, diverged = 0, same = 0;
  // Bytes across the whole file, each changed twice: as damage (the checksum no longer
  // fits) and as an edit whose checksum was made to fit again.
  for (size_t at = 0; at < end; at += end / 24) {
    for (bool reseal : {false, true}) {
      std::string s = good;
      s[at] = s[at] == '1' ? '7' : (s[at] == ' ' ? 'x' : '1');
      if (reseal) {
        std::string body = s.substr(0, end), tail = good.substr(end);  // "end N STATE SUM\n"
        tail.replace(tail.size() - 17, 16, nw::Fnv1a().add(body).hex());
        s = body + tail;
      }
      std::ofstream(dir / "changed.replay", std::ios::binary) << s;
      fs::remove(dir / "replayed.json");
      Result r = replay("changed.replay", "replayed.json");
      SCOPED_TRACE("byte " + std::to_string(at) + (reseal ? " resealed" : "") + "\n" + r.output);
      ASSERT_TRUE(r.status == 0 || r.status == 1 || r.status == 2) << "ended by a signal";
      if (r.status == 2) {
        ++refused;
        EXPECT_NE(r.output.find(path("changed.replay") + ":"), std::string::npos) << "names the file and line";
      } else if (r.status == 1) {
        ++diverged;
        EXPECT_NE(r.output.find("diverged"), std::string::npos);
      } else {
        ++same;  // a change nothing read: the run is the recorded one
        EXPECT_EQ(slurp(dir / "replayed.json"), recorded);
      }
      if (!reseal) {
        EXPECT_EQ(r.status, 2) << "damage is always refused";
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(diverged + same, 0);
}

// An edit that sends the player another way is seen at the next pulse (every 60
// frames), and the replay stops there instead of playing on to the end.
TEST_F(ReplayRun, AReplayThatPartsFromTheRecordingStopsAtTheNextPulse) {
  ASSERT_EQ(record("Level1", "run.replay", "recorded.json").status, 0);
  const std::string good = slurp(dir / "run.replay");
  // Frame 100 (the 101st frame line) is in the walk: its joystick x goes from 0.3 to -1.
  size_t at = 0;
  for (int frame = 0; frame <= 100; ++frame) at = good.find("\nf ", at) + 1;
  const size_t lineEnd = good.find('\n', at);
  std::istringstream line(good.substr(at, lineEnd - at));
  std::string f, dt, bits, x, rest;
  line >> f >> dt >> bits >> x;
  std::getline(line, rest);
  ASSERT_EQ(x, "0.3") << "the walk moved: frame 100 is not in it";
  std::string body = good.substr(0, at) + f + " " + dt + " " + bits + " -1" + rest + good.substr(lineEnd);
  const size_t end = body.rfind("end ");
  std::string tail = body.substr(end);
  tail.replace(tail.size() - 17, 16, nw::Fnv1a().add(body.substr(0, end)).hex());
  std::ofstream(dir / "edited.replay", std::ios::binary) << body.substr(0, end) + tail;

  Result r = replay("edited.replay", "replayed.json");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("diverged: at frame 119 (line "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("the replay stopped there"), std::string::npos) << r.output;
  EXPECT_NE(good.find("\np "), std::string::npos) << "the recording has pulses";
}

TEST_F(ReplayRun, OtherContentAndOptionsThatWouldChangeTheRunAreRefused) {
  ASSERT_EQ(record("LevelSelect", "run.replay", "recorded.json").status, 0);
  fs::copy(CONTENT_DIR, dir / "content", fs::copy_options::recursive);
  std::ofstream(dir / "content/scenes/LevelSelect.json", std::ios::app) << "\n// a modder's note\n";
  Result other = run("--replay " + path("run.replay") + " --content " + path("content"));
  EXPECT_EQ(other.status, 2) << other.output;
  EXPECT_NE(other.output.find("recorded with other content"), std::string::npos) << other.output;

  for (const char* option : {"--seed 3", "--scene Level1", "--script x", "--set A.B.c=1", "--frames 9",
                             "--save-dir /tmp", "--record x", "--bot"}) {
    Result r = run("--replay " + path("run.replay") + " " + option);
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_NE(r.output.find("cannot be used with it"), std::string::npos) << option << ": " << r.output;
  }
  Result missing = run("--replay " + path("none.replay"));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.output.find("none.replay: cannot read the replay"), std::string::npos) << missing.output;
  Result unwritable = run("--headless --frames 1 --record " + path("no/such/dir/x.replay"));
  EXPECT_EQ(unwritable.status, 2) << unwritable.output;
}

}  // namespace
