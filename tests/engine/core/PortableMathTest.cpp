// Our own elementary functions against the C library's: the same values to a float's
// precision over the ranges the game uses, and the library's answers at the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/PortableMath.h"

namespace nw {
namespace {

namespace pm = pmath;

// Relative to the value, absolute near zero: a float's last bits.
void expectClose(double ours, double library, const char* what, double x) {
  // For results up to 1 in size the tolerance stays at 4e-7; beyond that it grows with the result.
  // The largest exp here, exp(12.35), is about 230000 and may be off by about 0.09.
  const double tolerance = 4e-7 * std::max(1.0, std::fabs(library));
  EXPECT_NEAR(ours, library, tolerance) << what << "(" << x << ")";
}

TEST(PortableMath, AgreesWithTheLibraryAcrossTheGamesRanges) {
  for (int i = -4000; i <= 4000; ++i) {
    const double x = i * 0.0123456789;  // about [-49, 49]: many turns either way
    expectClose(pm::sin(x), std::sin(x), "sin", x);
    expectClose(pm::cos(x), std::cos(x), "cos", x);
    // Near its poles tan magnifies a tiny error in the angle by 1/cos², 400 times or more once
    // |cos| is below 0.05, so those angles are skipped.
    if (std::fabs(std::cos(x)) > 0.05) expectClose(pm::tan(x), std::tan(x), "tan", x);
    expectClose(pm::atan(x), std::atan(x), "atan", x);
    expectClose(pm::exp(x / 4), std::exp(x / 4), "exp", x / 4);
    // The sweep passes through zero and negative x, where log and a fractional power have no
    // finite real answer; the edge test takes those.
    if (x > 0) expectClose(pm::log(x), std::log(x), "log", x);
    if (x > 0) expectClose(pm::pow(x, 1.7), std::pow(x, 1.7), "pow", x);
    // Runs from exactly -1 to exactly 1, the whole domain of asin and acos with both ends.
    const double u = i / 4000.0;
    expectClose(pm::asin(u), std::asin(u), "asin", u);
    expectClose(pm::acos(u), std::acos(u), "acos", u);
    for (double y : {-3.0, -0.25, 0.0, 0.5, 7.0}) expectClose(pm::atan2(y, x), std::atan2(y, x), "atan2", x);
  }
}

TEST(PortableMath, EdgesAnswerAsTheLibraryDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double ours, library;
  } cases[] = {
      {pm::atan2(0.0, -1.0), std::atan2(0.0, -1.0)},   {pm::atan2(-0.0, -1.0), std::atan2(-0.0, -1.0)},
      {pm::atan2(0.0, -0.0), std::atan2(0.0, -0.0)},   {pm::atan2(1.0, 0.0), std::atan2(1.0, 0.0)},
      {pm::atan2(-1.0, 0.0), std::atan2(-1.0, 0.0)},   {pm::atan2(inf, -inf), std::atan2(inf, -inf)},
      {pm::atan(inf), std::atan(inf)},                 {pm::asin(1.0), std::asin(1.0)},
      {pm::acos(-1.0), std::acos(-1.0)},               {pm::exp(-1000.0), 0.0},
      {pm::exp(1000.0), inf},                          {pm::log(0.0), -inf},
      {pm::pow(-2.0, 3.0), -8.0},                      {pm::pow(0.0, -1.0), inf},
      {pm::pow(5.0, 0.0), 1.0},
  };
  for (const Case& c : cases) {
    // Infinity minus infinity is NaN, which would fail a nearness check even for equal values, so
    // infinities are compared exactly.
    if (std::isinf(c.library))
      EXPECT_EQ(c.ours, c.library);
    else
      EXPECT_NEAR(c.ours, c.library, 1e-15 * std::max(1.0, std::fabs(c.library)));
  }
  // -0.0 equals 0.0 in a comparison, so only the sign bit can tell them apart.
  EXPECT_TRUE(std::signbit(pm::atan2(-0.0, 1.0)));
  // NaN equals nothing, itself included, so these cases cannot sit in the table above.
  EXPECT_TRUE(std::isnan(pm::sin(inf)));
  EXPECT_TRUE(std::isnan(pm::log(-1.0)));
  EXPECT_TRUE(std::isnan(pm::pow(-2.0, 0.5)));
}

}  // namespace
}  // namespace nw
