// The window shows the camera's own view, not its mirror image: in a screenshot of
// the real game, what lies on the camera's right is on the right of the picture and
// what lies above it is in the top half, whichever way the camera is turned.
//
// Each scene of orientation/ puts an emissive marker box (so lighting cannot change
// its colour) 10 m ahead of the camera and 3 m off to its right (red), its left
// (blue) and above it (green), with a 60 degree vertical field of view.
#include <cmath>

#include "GameRun.h"

namespace nwtest {
namespace {

struct Blob {
  size_t pixels = 0;
  double x = 0, y = 0;  // the middle, in pixels from the top left
};

// The pixels of a marker: its own channel full, the other two near zero. Nothing
// else in the scenes (the sky, anti-aliased edges against it) comes close.
Blob marker(const Picture& p, int channel) {
  Blob b;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = p.at(x, y);
      bool mine = true;
      for (int c = 0; c < 3; ++c) mine = mine && (c == channel ? px[c] > 200 : px[c] < 60);
      if (!mine) continue;
      ++b.pixels;
      b.x += x;
      b.y += y;
    }
  if (b.pixels) {
    b.x /= double(b.pixels);
    b.y /= double(b.pixels);
  }
  return b;
}

TEST(ViewOrientation, RightOfTheCameraIsRightOnScreenAndAboveIsUp) {
  if (!canOpenWindows()) GTEST_SKIP() << "Xvfb is not installed";
  ScratchDir dir("nw-orientation-");
  VirtualDisplay display;
  ASSERT_TRUE(display.up()) << "Xvfb did not start";
  std::ofstream(dir / "shot.script") << "0.5 key f1\n1 quit\n";

  for (const char* scene : {"LookingNorth", "LookingEast"}) {
    SCOPED_TRACE(scene);
    const fs::path save = dir / scene;
    Finished run = playThrough(display.name(),
                               {"--content", ORIENTATION_DIR, "--scene", scene, "--script",
                                (dir / "shot.script").string(), "--seconds", "20", "--save-dir", save.string()},
                               dir / "stderr.txt");
    ASSERT_EQ(run.status, 0) << run.errors;
    const Picture shot = readPicture(save / "screenshots" / "screenshot1.png");
    ASSERT_TRUE(shot.loaded) << "no screenshot\n" << run.errors;

    const Blob right = marker(shot, 0), above = marker(shot, 1), left = marker(shot, 2);
    for (const Blob* b : {&right, &above, &left}) ASSERT_GT(b->pixels, 1000u) << "a marker is missing from the view";
    const double midX = shot.width / 2.0, midY = shot.height / 2.0;
    EXPECT_GT(right.x, midX) << "the box on the camera's right shows on the left: the view is mirrored";
    EXPECT_LT(left.x, midX) << "the box on the camera's left shows on the right: the view is mirrored";
    EXPECT_LT(above.y, midY) << "the box above the camera shows in the bottom half: the view is upside down";
    EXPECT_NEAR(right.y, midY, 15) << "the boxes level with the camera show level with the middle";
    EXPECT_NEAR(left.y, midY, 15);
    EXPECT_NEAR(above.x, midX, 15);

    // And as far out as a pinhole camera puts them: 3 m across at 10 m ahead is
    // 0.3 of the way to the top edge at tan(30 degrees), and 0.3 / aspect of the
    // way to a side edge.
    const double halfHeight = std::tan(30 * M_PI / 180), aspect = double(shot.width) / shot.height;
    EXPECT_NEAR(right.x, midX * (1 + 0.3 / (halfHeight * aspect)), 15);
    EXPECT_NEAR(left.x, midX * (1 - 0.3 / (halfHeight * aspect)), 15);
    EXPECT_NEAR(above.y, midY * (1 - 0.3 / halfHeight), 15);
  }
}

}  // namespace
}  // namespace nwtest
