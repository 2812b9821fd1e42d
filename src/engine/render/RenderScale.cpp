#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace nw {

float RenderScale::snapped(float scale) {
  float twentieths = std::round(std::clamp(scale, kLowest, 1.0f) / kStep);
  return std::clamp(twentieths * kStep, kLowest, 1.0f);
}

RenderScale RenderScale::fromPercent(int percent) {
  RenderScale s;
  if (percent > 0) s.fix(float(percent) / 100.0f);
  return s;
}

void RenderScale::fix(float scale) {
  adaptive_ = false;
  value_ = snapped(scale);
  startOver();
}

void RenderScale::adapt() {
  adaptive_ = true;
  startOver();
}

void RenderScale::startOver() {
  run_.clear();
  onTime_ = 0;
  wait_ = kFirstTry;
  trying_ = false;
}

bool RenderScale::frameTook(double seconds, double period) {
  if (!adaptive_ || !(seconds > 0) || !(period > 0)) return false;
  run_.push_back(seconds);
  if (int(run_.size()) < kRun) return false;
  std::nth_element(run_.begin(), run_.begin() + kRun / 2, run_.end());
  const double median = run_[size_t(kRun / 2)];
  run_.clear();
  float next = value_;
  if (median > kLate * period) {
    // The scene's cost goes with its pixels, the square of the scale; the rest of
    // the frame does not shrink, so this undershoots and the next run goes on.
    next = std::min(snapped(value_ * float(std::sqrt(kRoom * period / median))), value_ - kStep);
    if (trying_) {  // back to where it was on time, and a longer wait before the next try
      next = value_ - kStep;
      wait_ = std::min(wait_ * 2, kLongestWait);
    }
    trying_ = false;
    onTime_ = 0;
  } else if (value_ < 1) {
    if (trying_) wait_ = kFirstTry;  // the try held
    trying_ = false;
    const float up = snapped(value_ + kStep);
    const double grown = median * double(up * up) / double(value_ * value_);
    if (grown <= kRoom * period) {
      next = up;
    } else if (++onTime_ >= wait_) {
      next = up;
      trying_ = true;
    }
    if (next != value_) onTime_ = 0;
  }
  next = snapped(next);
  if (next == value_) return false;
  value_ = next;
  return true;
}

}  // namespace nw
