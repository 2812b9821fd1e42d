// A session played in the real window (Xvfb, software OpenGL) with --record plays
// back headless to the very same state dump: the window's frame times, its input
// and its UI reach the game the way the replay feeds them.
#include "GameRun.h"

namespace nwtest {
namespace {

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

  Finished replayed = playThrough("", {"--replay", (dir / "session.replay").string(), "--content", CONTENT_DIR,
                                       "--dump-state", (dir / "replay.json").string()},
                                  dir / "replay-err.txt");
  ASSERT_EQ(replayed.status, 0) << replayed.errors;
  const std::string window = slurp(dir / "window.json");
  EXPECT_NE(window.find("\"scene\": \"Level1\""), std::string::npos);
  EXPECT_EQ(slurp(dir / "replay.json"), window);
  const std::string replay = slurp(dir / "session.replay");
  for (const char* line : {"\na in click \"StartGame\"\n", "\na in type \"NameField\" \"Ada\"\n", "\na in open-menu\n",
                           "\na in menu \"Resume\"\n", "\nk f1 3\n", "\nk escape 3\n"})
    EXPECT_NE(replay.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace nwtest
