#include "engine/core/Random.h"

#include <algorithm>

namespace nw {

int32_t Random::range(int32_t a, int32_t b) { return a == b ? a : intFromBits(gen_(), a, b); }

float Random::range(float a, float b) { return realFromBits(gen_(), a, b); }

int32_t Random::intFromBits(uint64_t bits, int32_t a, int32_t b) {
  if (a == b) return a;
  // 53 uniform bits scaled to the span: no modulo bias worth the name and the
  // mapping is ours, so every platform draws the same numbers.
  double u = double(bits >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
  if (a < b) {
    int64_t span = int64_t(b) - int64_t(a);
    // Rounding can reach the span itself for the widest ranges; the bound stays excluded.
    return int32_t(int64_t(a) + std::min(int64_t(u * double(span)), span - 1));
  }
  int64_t span = int64_t(a) - int64_t(b);
  return int32_t(int64_t(b) + 1 + std::min(int64_t(u * double(span)), span - 1));
}

float Random::realFromBits(uint64_t bits, float a, float b) {
  // 24 bits over [0, 2^24 - 1] so that both ends are reachable.
  double t = double(bits >> 40) / double((1u << 24) - 1);
  return float(double(a) + (double(b) - double(a)) * t);
}

}  // namespace nw
