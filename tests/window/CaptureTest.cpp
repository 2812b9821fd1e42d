// Screenshots come out the right way up, and textures survive being fitted to the
// texture array's layer size.
#include <gtest/gtest.h>

#include <random>
#include <stb_image.h>

#include "engine/render/ScreenCapture.h"
#include "engine/render/TextureArray.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

TEST(CaptureTest, AFlippedFrameIsWrittenTopRowFirst) {
  // As OpenGL reads it: row 0 is the bottom of the screen.
  Image frame;
  frame.width = 3;
  frame.height = 2;
  frame.rgb = {10, 0, 0, 20, 0, 0, 30, 0, 0,   // bottom row
               0, 10, 0, 0, 20, 0, 0, 30, 0};  // top row
  Image upright = frame;
  flipRows(upright);
  const fs::path p = fs::temp_directory_path() / ("nw-capture-" + std::to_string(std::random_device{}()) + ".png");
  ASSERT_TRUE(writePng(p, upright));
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(p.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  std::vector<uint8_t> read(px, px + 18);
  stbi_image_free(px);
  fs::remove(p);
  EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 9), std::vector<uint8_t>(frame.rgb.begin() + 9, frame.rgb.end()))
      << "the file starts with the screen's top row";
  EXPECT_FALSE(writePng(fs::temp_directory_path() / "no-such-folder-nw" / "x.png", upright));
}

TEST(CaptureTest, TexturesAreAveragedWhenTheyShrinkAndKeptSharpWhenTheyGrow) {
  Texture checker;
  checker.width = checker.height = 4;
  checker.rgba.resize(64);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t v = ((x + y) & 1) ? 255 : 0;
      for (int c = 0; c < 3; ++c) checker.rgba[size_t((y * 4 + x) * 4 + c)] = v;
      checker.rgba[size_t((y * 4 + x) * 4 + 3)] = 255;
    }
  std::vector<uint8_t> small = resampleRgba(checker, 2);
  for (size_t i = 0; i < small.size(); i += 4) EXPECT_NEAR(small[i], 128, 1) << "each texel averages a 2x2 block";
  std::vector<uint8_t> big = resampleRgba(checker, 8);
  EXPECT_EQ(big[0], 0);
  EXPECT_EQ(big[4], 0) << "the first source texel covers two";
  EXPECT_EQ(big[8], 255);
  Texture broken;
  broken.width = 8;  // claims more pixels than it has
  EXPECT_EQ(resampleRgba(broken, 2), std::vector<uint8_t>(16, 255));
}

}  // namespace
}  // namespace nw
