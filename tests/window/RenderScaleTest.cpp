// The render scale's choices, fed frame times as the window client feeds them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderScale.h"

namespace nw {
namespace {

constexpr double kPeriod = 1 / 60.0;

// Feeds `runs` whole runs of frames of one duration; the scale after them.
float feed(RenderScale& s, double seconds, int runs = 1) {
  for (int i = 0; i < runs * RenderScale::kRun; ++i) s.frameTook(seconds, kPeriod);
  return s.value();
}

TEST(RenderScaleTest, FixedScaleNeverMovesAndSettingsValuesMapToIt) {
  RenderScale fixed = RenderScale::fromPercent(70);
  EXPECT_FALSE(fixed.adaptive());
  EXPECT_FLOAT_EQ(feed(fixed, 5 * kPeriod, 4), 0.7f);
  EXPECT_FLOAT_EQ(feed(fixed, 0.1 * kPeriod, 4), 0.7f);
  RenderScale adaptive = RenderScale::fromPercent(0);
  EXPECT_TRUE(adaptive.adaptive());
  EXPECT_FLOAT_EQ(adaptive.value(), 1.0f);
  EXPECT_FLOAT_EQ(RenderScale::fromPercent(10).value(), RenderScale::kLowest);
  EXPECT_FLOAT_EQ(RenderScale::fromPercent(73).value(), 0.75f) << "whole twentieths";
}

TEST(RenderScaleTest, LateFramesLowerItAndRoomRaisesItBackAStepAtATime) {
  RenderScale s;
  EXPECT_FLOAT_EQ(feed(s, kPeriod * 0.9), 1.0f) << "on time: nothing to shed";
  const float once = feed(s, kPeriod * 1.5);
  EXPECT_LE(once, 0.95f);
  EXPECT_GE(once, 0.7f) << "one run sheds about what it was late by, not everything";
  EXPECT_FLOAT_EQ(feed(s, kPeriod * 4, 10), RenderScale::kLowest);
  EXPECT_FLOAT_EQ(feed(s, kPeriod * 0.3), 0.55f);
  EXPECT_FLOAT_EQ(feed(s, kPeriod * 0.3), 0.6f);
  // At 0.6 a step up costs a sixth more: 0.7 of the period would leave too little
  // room, so it waits a few runs before it tries.
  EXPECT_FLOAT_EQ(feed(s, kPeriod * 0.7, RenderScale::kFirstTry - 1), 0.6f);
  EXPECT_FLOAT_EQ(feed(s, kPeriod * 0.7), 0.65f);
}

TEST(RenderScaleTest, AHitchInARunOfGoodFramesChangesNothing) {
  RenderScale s;
  for (int i = 0; i < 4 * RenderScale::kRun; ++i) s.frameTook(i % 10 == 0 ? 0.5 : kPeriod * 0.85, kPeriod);
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
}

// Frames that cost 3 ms of game and `drawing` at full size, the scale settling over
// `runs` runs; `vsync`: the swap waits for the display, so a frame measures whole periods.
struct Display {
  RenderScale scale;
  int late = 0;  // runs whose frames missed the period
  double cost(double drawing) const { return 0.003 + drawing * double(scale.value() * scale.value()); }
  void play(double drawing, bool vsync, int runs) {
    late = 0;
    for (int r = 0; r < runs; ++r) {
      const double c = cost(drawing);
      late += c > RenderScale::kLate * kPeriod;
      const double measured = vsync ? std::ceil(c / kPeriod - 1e-9) * kPeriod + 0.0002 : c;
      feed(scale, measured);
    }
  }
};

TEST(RenderScaleTest, SettlesOnTimeWhenTheSceneCostsWithItsPixels) {
  for (bool vsync : {false, true}) {
    SCOPED_TRACE(vsync ? "the swap waits for the display" : "no wait");
    Display d;
    d.play(0.030, vsync, 40);  // 30 ms of drawing: on time needs about two thirds
    const float settled = d.scale.value();
    EXPECT_GE(settled, 0.6f) << "no more shed than needed";
    EXPECT_LE(d.cost(0.030), RenderScale::kLate * kPeriod);
    d.play(0.030, vsync, 100);
    EXPECT_LE(d.late, 4) << "tries that turn out late grow rare";
    EXPECT_NEAR(d.scale.value(), settled, RenderScale::kStep + 1e-4f);
    // The heavy moment passes: it comes back to full size, display wait or not.
    d.play(0.008, vsync, RenderScale::kLongestWait + 40);
    EXPECT_FLOAT_EQ(d.scale.value(), 1.0f);
  }
}

}  // namespace
}  // namespace nw
