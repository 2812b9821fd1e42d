#pragma once
#include <cmath>

namespace nw {

// Rises from 0 to `length` while t runs from 0 to `length`, falls back to 0 by
// 2 × `length`, and repeats: the slide of markers that go back and forth.
inline float triangleWave(double t, float length) {
  const double period = 2.0 * double(length);
  const double phase = t - period * std::floor(t / period);
  return float(double(length) - std::abs(phase - double(length)));
}

}  // namespace nw
