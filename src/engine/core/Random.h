#pragma once
// The game's one random generator. Same seed and same input give the same game.
#include <cstdint>
#include <random>

namespace nw {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed) {
    seed_ = seed;
    gen_.seed(seed);
  }
  uint64_t seed() const { return seed_; }
  // The next raw draw, without taking it: two generators that agree on it have, for
  // all a replay needs to know, drawn alike.
  uint64_t peek() const {
    std::mt19937_64 copy = gen_;
    return copy();
  }
  // [a, b): b is never drawn. Reversed bounds draw from (b, a]; equal bounds give a.
  int32_t range(int32_t a, int32_t b);
  // [a, b]: both bounds can come up.
  float range(float a, float b);
  // [0, 1]
  float value() { return range(0.0f, 1.0f); }

  // How 64 raw bits become a draw; public so the bounds can be checked at the extremes.
  static int32_t intFromBits(uint64_t bits, int32_t a, int32_t b);
  static float realFromBits(uint64_t bits, float a, float b);

 private:
  uint64_t seed_ = 1;
  std::mt19937_64 gen_;
};

}  // namespace nw
