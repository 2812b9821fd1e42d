// The same first frame of the same scene drawn by the real game on an OpenGL ES 3.0
// context (as on a phone) and on desktop OpenGL 3.3, under Mesa's software renderer:
// the two pictures agree pixel for pixel but for rounding (identical on Mesa here).
// The first frame is the one whose time does not depend on the machine's speed.
#include <algorithm>

#include "GameRun.h"

namespace nwtest {
namespace {

class GlContexts : public ::testing::Test {
 protected:
  struct Shot {
    Picture picture;
    std::string log;
  };
  Shot firstFrame(const std::string& display, const std::string& gl, const std::string& scene) {
    const fs::path run = dir_ / (gl + "-" + scene);
    fs::create_directories(run);
    const fs::path script = run / "shot.script";
    std::ofstream(script) << "0 key f1\n1 quit\n";
    Finished f = playThrough(display, {"--content", CONTENT_DIR, "--save-dir", (run / "save").string(), "--seed", "1",
                                       "--scene", scene, "--script", script.string(), "--gl", gl, "--log",
                                       (run / "log.txt").string()},
                             run / "stderr.txt");
    EXPECT_EQ(f.status, 0) << gl << " " << scene << ": " << f.errors;
    return {readPicture(run / "save" / "screenshots" / "screenshot1.png"), slurp(run / "log.txt")};
  }
  ScratchDir dir_{"nw-glcontexts-"};
};

TEST_F(GlContexts, EsAndDesktopDrawTheSameFirstFrame) {
  if (!canOpenWindows()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_TRUE(display.up()) << "Xvfb did not start";
  for (const char* scene : {"LevelSelect", "Level1"}) {
    SCOPED_TRACE(scene);
    Shot es = firstFrame(display.name(), "es", scene), desktop = firstFrame(display.name(), "desktop", scene);
    EXPECT_NE(es.log.find("OpenGL: OpenGL ES 3"), std::string::npos) << es.log;
    EXPECT_EQ(desktop.log.find("OpenGL: OpenGL ES"), std::string::npos) << desktop.log;
    ASSERT_TRUE(es.picture.loaded && desktop.picture.loaded);
    ASSERT_EQ(es.picture.width, desktop.picture.width);
    ASSERT_EQ(es.picture.height, desktop.picture.height);
    size_t apart = 0;
    int most = 0;
    for (size_t i = 0; i < es.picture.rgb.size(); ++i) {
      const int d = std::abs(int(es.picture.rgb[i]) - int(desktop.picture.rgb[i]));
      most = std::max(most, d);
      apart += d > 2;
    }
    // Another driver may round a shade apart here and there; a shader that builds
    // differently on one context changes far more than this.
    EXPECT_LT(double(apart) / double(es.picture.rgb.size()), 0.001) << "largest difference " << most;
    std::cout << scene << ": " << apart << " of " << es.picture.rgb.size() << " channel values more than 2 apart, largest "
              << most << "\n";
  }
}

}  // namespace
}  // namespace nwtest
