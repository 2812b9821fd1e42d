// A session played in the real window (Xvfb, software OpenGL) with --record plays
// back headless to the very same state dump: the window's frame times, its input
// and its UI reach the game the way the replay feeds them.
#include "GameRun.h"

namespace nwtest {
namespace {

// Plays `replay` headless and expects it to end where the window run left
// window.json, in the level.
void expectReplaysToTheWindowsDump(const fs::path& dir, const fs::path& replay) {
  Finished replayed = playThrough("", {"--replay", replay.string(), "--content", CONTENT_DIR, "--dump-state",
                                       (dir / "replay.json").string()},
                                  dir / "replay-err.txt");
  ASSERT_EQ(replayed.status, 0) << replayed.errors;
  const std::string window = slurp(dir / "window.json");
  EXPECT_NE(window.find("\"scene\": \"Level1\""), std::string::npos);
  EXPECT_EQ(slurp(dir / "replay.json"), window);
}

TEST(ReplayWindow, AScriptedWindowSessionReplaysHeadlessToAByteIdenticalDump) {
  if (!canOpenWindows()) GTEST_SKIP() << "Xvfb is not installed";
  ScratchDir dir("nw-replay-window-");
  // Level select (a hero, a name, a screenshot, START), then the level: walk, look,
  // jump, fire, the pause menu and back.
  std::ofstream(dir / "session.script")
      << "0.3 click NextPlayer\n0.5 click NextPlayer\n0.7 type NameField Ada\n0.9 key f1\n1.1 click StartGame\n"
         "1.8 axis Joystick 0.2 1 1.5\n2.0 axis Touchpad 0.5 0 0.8\n2.4 press jumpBtn\n2.8 hold fireBtn 0.6\n"
         "3.2 key escape\n3.6 click Resume\n3.8 press altBtn\n4.0 key f1\n4.6 quit\n";
  VirtualDisplay display;
  ASSERT_TRUE(display.up()) << "Xvfb did not start";
  Finished played = playThrough(display.name(),
                                {"--content", CONTENT_DIR, "--scene", "LevelSelect", "--seed", "21", "--script",
                                 (dir / "session.script").string(), "--save-dir", (dir / "save").string(), "--record",
                                 (dir / "session.replay").string(), "--dump-state", (dir / "window.json").string()},
                                dir / "window-err.txt");
  ASSERT_EQ(played.status, 0) << played.errors;
  ASSERT_TRUE(fs::exists(dir / "save" / "screenshots" / "screenshot2.png")) << "the window drew and took both pictures";

  expectReplaysToTheWindowsDump(dir.path(), dir / "session.replay");
  const std::string replay = slurp(dir / "session.replay");
  for (const char* line : {"\na in click \"StartGame\"\n", "\na in type \"NameField\" \"Ada\"\n", "\na in open-menu\n",
                           "\na in menu \"Resume\"\n", "\nk f1 3\n", "\nk escape 3\n"})
    EXPECT_NE(replay.find(line), std::string::npos) << line;
}

// The window alone decides its shape: a run whose window the player turns upright
// (400 x 700 at the end) replays headless, with no window, to the same end state.
TEST(ReplayWindow, AWindowRunEndingUprightReplaysToTheSameEndState) {
  if (!canOpenWindows() || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  ScratchDir dir("nw-replay-upright-");
  std::ofstream(dir / "run.script") << "0.3 click StartGame\n2.0 axis Joystick 0 1 1\n4.5 key f1\n5 quit\n";
  VirtualDisplay display;
  ASSERT_TRUE(display.up()) << "Xvfb did not start";
  auto xdo = [&](const std::string& args, std::string* out = nullptr) {
    FILE* p = ::popen(("DISPLAY=" + display.name() + " xdotool " + args + " 2>/dev/null").c_str(), "r");
    std::string text;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    if (out) *out = text.substr(0, text.find('\n'));
    return ::pclose(p) == 0;
  };
  std::optional<int> status;
  {
    Background game(gameOn(display.name(),
                           {"--content", CONTENT_DIR, "--scene", "LevelSelect", "--seed", "8", "--script",
                            (dir / "run.script").string(), "--save-dir", (dir / "save").string(), "--record",
                            (dir / "run.replay").string(), "--dump-state", (dir / "window.json").string()},
                           dir / "window-err.txt"));
    std::string window;
    ASSERT_TRUE(within(20, [&] { return xdo("search --onlyvisible --name '^Nightwave$'", &window) && !window.empty(); }))
        << slurp(dir / "window-err.txt");
    ASSERT_TRUE(xdo("windowsize " + window + " 400 700"));
    status = game.waitFor(60);
  }
  ASSERT_EQ(status, 0) << slurp(dir / "window-err.txt");
  Picture last = readPicture(dir / "save" / "screenshots" / "screenshot1.png");
  ASSERT_TRUE(last.loaded);
  ASSERT_EQ(last.width, 400) << "the run ended upright";
  ASSERT_EQ(last.height, 700);

  expectReplaysToTheWindowsDump(dir.path(), dir / "run.replay");
}

}  // namespace
}  // namespace nwtest
