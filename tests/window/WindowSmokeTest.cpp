// The real nightwave executable in a virtual X display with Mesa's software OpenGL:
// a scripted run presses F1 twice and must leave two real screenshots of the window.
#include <set>

#include "GameRun.h"

namespace nwtest {
namespace {

class WindowSmokeTest : public ::testing::Test {
 protected:
  // Runs the game on `display` (empty: with none) on the real content, saving into
  // this test's folder.
  Finished game(const std::string& display, std::vector<std::string> args) {
    args.insert(args.begin(), {"--content", CONTENT_DIR, "--save-dir", (dir_ / "save").string()});
    return playThrough(display, std::move(args), dir_ / "stderr.txt");
  }

  ScratchDir dir_{"nw-window-"};
};

std::set<uint32_t> coloursOf(const Picture& p) {
  std::set<uint32_t> out;
  for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
    out.insert(uint32_t(p.rgb[i]) << 16 | uint32_t(p.rgb[i + 1]) << 8 | p.rgb[i + 2]);
  return out;
}

TEST_F(WindowSmokeTest, F1TwiceLeavesTwoScreenshotsOfTheRenderedWindow) {
  if (!canOpenWindows()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_TRUE(display.up()) << "Xvfb did not start";
  const fs::path script = dir_ / "shots.script";
  std::ofstream(script) << "1 key f1\n2 key f1\n3 quit\n";
  Finished r = game(display.name(), {"--scene", "LevelSelect", "--script", script.string(), "--seconds", "30"});
  ASSERT_EQ(r.status, 0) << r.errors;

  const fs::path shots = dir_ / "save" / "screenshots";
  for (const char* name : {"screenshot1.png", "screenshot2.png"}) {
    SCOPED_TRACE(name);
    Picture png = readPicture(shots / name);
    ASSERT_TRUE(png.loaded) << "no readable PNG at " << (shots / name);
    EXPECT_EQ(png.width, 1280);
    EXPECT_EQ(png.height, 720);
    // Lit, textured, fogged shapes and anti-aliased text: thousands of colours.
    // A blank or cleared-only frame has a handful.
    EXPECT_GT(coloursOf(png).size(), 1000u);
  }
  EXPECT_FALSE(fs::exists(shots / "screenshot3.png"));
  // Without a sound card the sound libraries would fill the terminal; only the
  // game's own line about it may show.
  EXPECT_EQ(r.errors.find("ALSA lib"), std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.find("AL lib"), std::string::npos) << r.errors;
}

// One label of 17,000 characters once stopped the window in the UI library's
// index check, while content checks and headless runs took it.
TEST_F(WindowSmokeTest, AVeryLongLabelIsDrawnWithoutStoppingTheWindow) {
  if (!canOpenWindows()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_TRUE(display.up()) << "Xvfb did not start";
  const std::string text(17000, 'W');  // one word: one draw of the UI library
  Finished r = game(display.name(), {"--scene", "LevelSelect", "--set", "Title.Text.text=" + text, "--frames", "5"});
  EXPECT_EQ(r.status, 0) << r.errors.substr(0, 2000);
}

TEST_F(WindowSmokeTest, WithoutADisplayTheGameSaysSoAndStopsWithStatus2) {
  Finished r = game("", {"--frames", "5"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("nightwave: no display available (set DISPLAY or use --headless)"), std::string::npos)
      << r.errors;
}

}  // namespace
}  // namespace nwtest
