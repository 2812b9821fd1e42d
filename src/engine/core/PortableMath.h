#pragma once
// The elementary functions the game's simulation uses, giving the same bits on every
// processor. The C library's differ between x86-64 and arm64 in the last bit (atan2f,
// asinf, acosf, tanf, atanf measurably; others by which CPU variant the library picks
// at run time), and one bit in an angle is enough for a replay to part a few frames on.
// Everything here is worked in double with + - * / and sqrt only (each IEEE-exact, and
// never fused: the build turns contraction off), then rounded once to float. Accurate
// to about one float ulp; the rendering side may keep using the library's.
namespace nw::pmath {

double sin(double x);
double cos(double x);
double tan(double x);
double atan(double x);
double atan2(double y, double x);
double asin(double x);  // x clamped to [-1, 1]
double acos(double x);  // x clamped to [-1, 1]
double exp(double x);
double log(double x);        // NaN below 0, -inf at 0
double pow(double x, double y);

inline float sin(float x) { return float(sin(double(x))); }
inline float cos(float x) { return float(cos(double(x))); }
inline float tan(float x) { return float(tan(double(x))); }
inline float atan(float x) { return float(atan(double(x))); }
inline float atan2(float y, float x) { return float(atan2(double(y), double(x))); }
inline float asin(float x) { return float(asin(double(x))); }
inline float acos(float x) { return float(acos(double(x))); }
inline float exp(float x) { return float(exp(double(x))); }
inline float log(float x) { return float(log(double(x))); }
inline float pow(float x, float y) { return float(pow(double(x), double(y))); }

}  // namespace nw::pmath
