// The real nightwave executable in a virtual X display with Mesa's software OpenGL:
// a scripted run presses F1 twice and must leave two real screenshots of the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include <stb_image.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && fs::exists(fs::path(dir) / program)) return true;
  return false;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct GameRun {
  int status;
  std::string errors;
};

class WindowSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nw-window-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game with `env` before it and `args` after it; stderr is kept. In a
  // sanitizer build the display and driver libraries (dbus, Mesa) hold on to memory
  // until exit, which is not ours to fix; our own code's leaks show in the unit tests.
  GameRun game(const std::string& env, const std::string& args) {
    const fs::path err = dir_ / "stderr.txt";
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + env + " '" + std::string(NIGHTWAVE_BIN) + "' --content '" + CONTENT_DIR + "' --save-dir '" +
                      (dir_ / "save").string() + "' " + args + " 2> '" + err.string() + "' > /dev/null";
    int raw = std::system(cmd.c_str());
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return {status, slurp(err)};
  }

  fs::path dir_;
};

struct Png {
  int width = 0, height = 0;
  std::set<uint32_t> colours;
  bool loaded = false;
};

Png readPng(const fs::path& p) {
  Png out;
  int channels = 0;
  unsigned char* px = stbi_load(p.string().c_str(), &out.width, &out.height, &channels, 3);
  if (!px) return out;
  out.loaded = true;
  for (size_t i = 0; i < size_t(out.width) * size_t(out.height); ++i)
    out.colours.insert(uint32_t(px[i * 3]) << 16 | uint32_t(px[i * 3 + 1]) << 8 | px[i * 3 + 2]);
  stbi_image_free(px);
  return out;
}

TEST_F(WindowSmokeTest, F1TwiceLeavesTwoScreenshotsOfTheRenderedWindow) {
  if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path script = dir_ / "shots.script";
  std::ofstream(script) << "1 key f1\n2 key f1\n3 quit\n";
  GameRun r = game("LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24'",
               "--scene LevelSelect --script '" + script.string() + "' --seconds 30");
  ASSERT_EQ(r.status, 0) << r.errors;

  const fs::path shots = dir_ / "save" / "screenshots";
  for (const char* name : {"screenshot1.png", "screenshot2.png"}) {
    SCOPED_TRACE(name);
    Png png = readPng(shots / name);
    ASSERT_TRUE(png.loaded) << "no readable PNG at " << (shots / name);
    EXPECT_EQ(png.width, 1280);
    EXPECT_EQ(png.height, 720);
    // Lit, textured, fogged shapes and anti-aliased text: thousands of colours.
    // A blank or cleared-only frame has a handful.
    EXPECT_GT(png.colours.size(), 1000u);
  }
  EXPECT_FALSE(fs::exists(shots / "screenshot3.png"));
}

TEST_F(WindowSmokeTest, WithoutADisplayTheGameSaysSoAndStopsWithStatus2) {
  GameRun r = game("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 5");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("nightwave: no display available (set DISPLAY or use --headless)"), std::string::npos)
      << r.errors;
}

}  // namespace
