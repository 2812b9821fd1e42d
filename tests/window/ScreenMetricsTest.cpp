// The screen the HUD and the controls are laid out on: the safe area's insets, the
// scale that fits the layouts to it, and the floor a dense small screen puts under it.
#include <gtest/gtest.h>

#include "OnScreenControls.h"
#include "ScreenMetrics.h"

namespace nw {
namespace {

TEST(ScreenMetrics, TheSafeAreaAndDensityShapeTheUsableAreaAndScale) {
  struct Case {
    const char* name;
    Vec2 window, pixels;
    float dpi;
    SafeInsets safe;
    ScreenRect usable;
    float scale;
  } cases[] = {
      {"desktop 720p", {1280, 720}, {1280, 720}, 0, {}, {{0, 0}, {1280, 720}}, 1},
      // A phone held sideways with its notch on the left and the home bar below.
      {"notched phone", {2340, 1080}, {2340, 1080}, 400, {90, 0, 0, 60}, {{90, 0}, {2340, 1020}}, 1020.0f / 720},
      // Twice the pixels per point: the same layout in points.
      {"high-density desktop", {1280, 720}, {2560, 1440}, 192, {}, {{0, 0}, {1280, 720}}, 1},
      // Small and dense: fitting would make a 9 mm button 5 mm, so the floor holds.
      {"small dense window", {400, 300}, {400, 300}, 480, {}, {{0, 0}, {400, 300}}, 480 * ScreenMetrics::kLeastInches},
      // Insets past the window leave a point in the middle, not a negative area.
      {"insets past the window", {800, 600}, {800, 600}, 0, {500, 0, 500, 0}, {{400, 0}, {401, 600}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenMetrics m = ScreenMetrics::measure(c.window, c.pixels, c.dpi, c.safe);
    EXPECT_EQ(m.usable.min, c.usable.min);
    EXPECT_EQ(m.usable.max, c.usable.max);
    if (c.scale > 0) {
      EXPECT_NEAR(m.uiScale, c.scale, 1e-4);
    }
    EXPECT_GT(m.uiScale, 0);
  }
}

TEST(ScreenMetrics, TheTouchButtonsSitInsideTheSafeArea) {
  OnScreenControls controls;
  const ScreenMetrics m = ScreenMetrics::measure({2340, 1080}, {2340, 1080}, 400, {0, 0, 120, 60});
  controls.setScreen(m.window, {m.usable.min, m.usable.max});
  for (const auto& b : controls.buttons()) {
    SCOPED_TRACE(b.name);
    EXPECT_LE(b.centre.x + b.radius, m.usable.max.x);
    EXPECT_LE(b.centre.y + b.radius, m.usable.max.y);
    EXPECT_GE(b.centre.x - b.radius, m.usable.min.x);
    EXPECT_GE(b.centre.y - b.radius, m.usable.min.y);
  }
}

TEST(ScreenMetrics, OnADenseSmallScreenTheButtonsKeepAThumbsWidth) {
  OnScreenControls controls;
  // 600 x 300 pixels at 480 dpi: 32 mm high; fitted, the smallest button would be 2.3 mm.
  const ScreenMetrics m = ScreenMetrics::measure({600, 300}, {600, 300}, 480, {});
  controls.setScreen(m.window, {m.usable.min, m.usable.max}, m.leastScale);
  for (const auto& b : controls.buttons()) EXPECT_GE(2 * b.radius / 480 * 25.4, 9.0 * 0.99) << b.name;
}

}  // namespace
}  // namespace nw
