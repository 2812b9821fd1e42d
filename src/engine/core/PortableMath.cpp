#include "engine/core/PortableMath.h"

#include <cmath>
#include <limits>

namespace nw::pmath {

namespace {

constexpr double kPi = 3.14159265358979311600;
constexpr double kHalfPi = 1.57079632679489655800;
// pi/2 in two parts: k * kHalfPiHigh is exact for the k a game meets, so the reduced
// angle keeps its low bits.
constexpr double kHalfPiHigh = 1.57079632673412561417;  // 33 significant bits
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Taylor series on |r| <= pi/4, to below double's precision there.
double sinSeries(double r) {
  const double r2 = r * r;
  double term = r, sum = r;
  for (int n = 1; n <= 11; ++n) {
    term = -term * r2 / double((2 * n) * (2 * n + 1));
    sum = sum + term;
  }
  return sum;
}

double cosSeries(double r) {
  const double r2 = r * r;
  double term = 1, sum = 1;
  for (int n = 1; n <= 11; ++n) {
    term = -term * r2 / double((2 * n - 1) * (2 * n));
    sum = sum + term;
  }
  return sum;
}

// x = k * pi/2 + r with |r| <= pi/4; the quadrant k mod 4.
int reduce(double x, double& r) {
  const double k = std::nearbyint(x / kHalfPi);
  r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
  return int(std::fmod(k, 4.0) + 4) % 4;
}

// atan on [0, 1]: about pi/4 where t is near 1, a series in what is left.
double atanUnit(double t) {
  constexpr double kTanEighthPi = 0.41421356237309503;
  double base = 0;
  if (t > kTanEighthPi) {
    base = kPi / 4;
    t = (t - 1) / (t + 1);  // |t| <= tan(pi/8)
  }
  const double t2 = t * t;
  double power = t, sum = t;
  for (int n = 1; n <= 22; ++n) {
    power = -power * t2;
    sum = sum + power / double(2 * n + 1);
  }
  return base + sum;
}

}  // namespace

double sin(double x) {
  if (!std::isfinite(x)) return kNaN;
  double r;
  switch (reduce(x, r)) {
    case 0: return sinSeries(r);
    case 1: return cosSeries(r);
    case 2: return -sinSeries(r);
    default: return -cosSeries(r);
  }
}

double cos(double x) {
  if (!std::isfinite(x)) return kNaN;
  double r;
  switch (reduce(x, r)) {
    case 0: return cosSeries(r);
    case 1: return -sinSeries(r);
    case 2: return -cosSeries(r);
    default: return sinSeries(r);
  }
}

double tan(double x) { return sin(x) / cos(x); }

double atan(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  const double r = a <= 1 ? atanUnit(a) : kHalfPi - atanUnit(1 / a);
  return x < 0 ? -r : r;
}

double atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  if (x == 0 && y == 0) return std::signbit(x) ? std::copysign(kPi, y) : std::copysign(0.0, y);
  if (std::isinf(x) && std::isinf(y)) return std::copysign(x > 0 ? kPi / 4 : 3 * kPi / 4, y);
  const double ay = std::fabs(y), ax = std::fabs(x);
  // The angle from the nearer axis, so the ratio handed on is at most 1.
  double a = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
  if (x < 0 || (x == 0 && std::signbit(x))) a = kPi - a;
  return std::copysign(a, y);
}

double asin(double x) {
  if (std::isnan(x)) return x;
  x = x < -1 ? -1 : (x > 1 ? 1 : x);
  return atan2(x, std::sqrt((1 - x) * (1 + x)));
}

double acos(double x) {
  if (std::isnan(x)) return x;
  x = x < -1 ? -1 : (x > 1 ? 1 : x);
  return atan2(std::sqrt((1 - x) * (1 + x)), x);
}

double exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.7) return kInf;
  if (x < -745.2) return 0;
  const double k = std::nearbyint(x / kLn2);
  const double r = (x - k * kLn2High) - k * kLn2Low;  // |r| <= ln2 / 2
  double term = 1, sum = 1;
  for (int n = 1; n <= 17; ++n) {
    term = term * r / double(n);
    sum = sum + term;
  }
  return std::ldexp(sum, int(k));
}

double log(double x) {
  if (std::isnan(x) || x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (std::isinf(x)) return x;
  int e = 0;
  double m = std::frexp(x, &e);  // [0.5, 1)
  if (m < 0.70710678118654752) {
    m = m * 2;
    e = e - 1;
  }
  // log m = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.172
  const double s = (m - 1) / (m + 1), s2 = s * s;
  double power = s, sum = s;
  for (int n = 1; n <= 12; ++n) {
    power = power * s2;
    sum = sum + power / double(2 * n + 1);
  }
  return 2 * sum + double(e) * kLn2;
}

double pow(double x, double y) {
  if (y == 0) return 1;
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  if (x == 0) return y < 0 ? kInf : 0;
  if (x > 0) return exp(y * log(x));
  // A negative base has a real power only for a whole exponent.
  if (std::nearbyint(y) != y) return kNaN;
  const double r = exp(y * log(-x));
  return std::fmod(std::fabs(y), 2.0) == 1 ? -r : r;
}

}  // namespace nw::pmath
