// The render scale's choices, fed frame times as the window client feeds them.
#include <gtest/gtest.h>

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
  // At 0.6 a step up costs a sixth more: 0.7 of the period would leave too little room.
  EXPECT_FLOAT_EQ(feed(s, kPeriod * 0.7, 3), 0.6f);
}

TEST(RenderScaleTest, AHitchInARunOfGoodFramesChangesNothing) {
  RenderScale s;
  for (int i = 0; i < 4 * RenderScale::kRun; ++i) s.frameTook(i % 10 == 0 ? 0.5 : kPeriod * 0.85, kPeriod);
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
}

TEST(RenderScaleTest, SettlesOnTimeWhenTheSceneCostsWithItsPixels) {
  // 3 ms of game and 30 ms of drawing at full size: on time needs about two thirds.
  RenderScale s;
  auto cost = [](float scale) { return 0.003 + 0.030 * double(scale * scale); };
  for (int i = 0; i < 40 * RenderScale::kRun; ++i) s.frameTook(cost(s.value()), kPeriod);
  const float settled = s.value();
  EXPECT_LE(cost(settled), kPeriod);
  EXPECT_GT(cost(settled + RenderScale::kStep), RenderScale::kRoom * kPeriod) << "no room was left unused";
  int changes = 0;
  for (int i = 0; i < 20 * RenderScale::kRun; ++i) changes += s.frameTook(cost(s.value()), kPeriod);
  EXPECT_EQ(changes, 0) << "it does not swing once settled";
}

}  // namespace
}  // namespace nw
