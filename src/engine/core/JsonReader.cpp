/*
 * Parses JSON text and reads typed values out of it, turning a mismatch into a ContentError that
 * carries the file and the JSON path. Text goes through a UTF-8 check and then the parser with a
 * depth callback; parseJsonText hands problems back as a value, parseJson throws them, and
 * parseJsonFile puts the file read in front. The read functions test a value's type before
 * converting it, so a wrong type ends in JsonAt::fail and not in an exception of the library.
 */
#include "engine/core/JsonReader.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Limits.h"
#include "engine/core/Utf8.h"

namespace nw {

// An empty path is printed as "/", so a problem with the whole file reads "FILE: /: WHAT", while
// path() still returns the empty string.
ContentError::ContentError(const std::string& file, const std::string& path, const std::string& what)
    : std::runtime_error(file + ": " + (path.empty() ? "/" : path) + ": " + what), file_(file), path_(path), what_(what) {}

std::string describe(const json& j) {
  // With `replace`, invalid UTF-8 becomes a replacement character; the default handler would throw
  // while an error message is being built.
  std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
  // Longer text keeps its first 37 bytes plus three dots, 40 in all.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

std::string numberText(double d) {
  // Default stream formatting gives at most six significant digits and no trailing zeros: 100000
  // stays "100000", 3.4e38 becomes "3.4e+38".
  std::ostringstream o;
  o << d;
  return o.str();
}

namespace {

// Thrown by the depth callback to leave the parser. It has its own type so that the handlers can
// tell it from the library's errors.
struct TooDeep {};

}  // namespace

JsonTextProblem parseJsonText(std::string_view text, json& out) {
  if (std::string p = utf8Problem(text); !p.empty()) return {p, false};
  // The parser itself keeps no stack, but copies and prints of what it builds
  // recurse once per level: the depth is bounded here, before anything else sees it.
  json::parser_callback_t depthCheck = [](int depth, json::parse_event_t, json&) {
    // Throwing is what stops the parse: returning false would only drop the value and carry on
    // with the rest.
    if (depth >= limits::kJsonDepth) throw TooDeep{};  // depth counts from 0 at the top
    return true;
  };
  try {
    out = json::parse(text.begin(), text.end(), depthCheck, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    return {};
  } catch (const TooDeep&) {
    return {"is nested more than " + std::to_string(limits::kJsonDepth) + " levels deep", false};
  } catch (const json::out_of_range& e) {
    // This handler must stay ahead of the one for json::exception, its base class, or a number
    // such as 1e999 would be reported as bad syntax.
    return {std::string("holds a number beyond the range of a double (") + e.what() + ")", false};
  } catch (const json::exception& e) {
    return {std::string("is not valid JSON: ") + e.what(), true};
  }
}

json parseJson(std::string_view text, const std::string& source) {
  json out;
  JsonTextProblem p = parseJsonText(text, out);
  if (!p.what.empty()) throw ContentError(source, "", p.what);
  return out;
}

json parseJsonFile(const std::string& file) {
  std::string text, error;
  if (!readRegularFile(file, text, error)) throw ContentError(file, "", error);
  return parseJson(text, file);
}

// The pointer leads into `v`, so it is good only as long as `v` lives and that member stays in
// place.
const json* member(const json& v, std::string_view key) {
  if (!v.is_object()) return nullptr;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

void expectObject(const json& v, const JsonAt& at, std::string_view what) {
  if (!v.is_object()) at.fail("expected " + std::string(what) + ", got " + describe(v));
}

namespace {

// Shared by both allowKeys overloads, whose key lists differ in type. The first unknown key ends
// the check, because fail throws, and it is reported at its own path rather than at the object's.
// "comment" passes everywhere but is left out of the printed list.
template <class Keys>
void checkKeys(const json& v, const JsonAt& at, const Keys& keys, std::string_view why) {
  expectObject(v, at);
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    bool ok = k == "comment";
    for (const auto& a : keys) ok = ok || k == a;
    if (ok) continue;
    std::string list;
    for (const auto& a : keys) list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
    (at / k).fail("unknown key \"" + k + "\"" + std::string(why) + " (expected one of " + list + ")");
  }
}

}  // namespace

void allowKeys(const json& v, const JsonAt& at, std::initializer_list<std::string_view> keys, std::string_view why) {
  checkKeys(v, at, keys, why);
}
void allowKeys(const json& v, const JsonAt& at, const std::vector<std::string>& keys, std::string_view why) {
  checkKeys(v, at, keys, why);
}

bool readBool(const json& v, const JsonAt& at) {
  if (!v.is_boolean()) at.fail("expected true or false, got " + describe(v));
  return v.get<bool>();
}

std::string readString(const json& v, const JsonAt& at, std::string_view what) {
  if (!v.is_string()) at.fail("expected " + std::string(what) + ", got " + describe(v));
  return v.get<std::string>();
}

double readNumber(const json& v, const JsonAt& at) {
  if (!v.is_number()) at.fail("expected a number, got " + describe(v));
  double d = v.get<double>();
  if (!std::isfinite(d)) at.fail("expected a finite number, got " + describe(v));
  return d;
}

double readNumber(const json& v, const JsonAt& at, double lo, double hi, const std::string& expected) {
  if (!v.is_number()) at.fail(expected + ", got " + describe(v));
  double d = v.get<double>();
  // Both bounds are inclusive, and NaN needs the isfinite test because its comparisons with lo and
  // hi are false.
  if (!std::isfinite(d) || d < lo || d > hi) at.fail(expected + ", got " + describe(v));
  return d;
}

float readFloat(const json& v, const JsonAt& at) {
  // Checking against the largest float while still in double keeps the cast from overflowing: 1e39
  // is refused here instead of becoming infinity.
  constexpr double kMax = std::numeric_limits<float>::max();
  return float(readNumber(v, at, -kMax, kMax, "expected a number within the range of a float"));
}

int64_t readInteger(const json& v, const JsonAt& at, int64_t lo, int64_t hi) {
  std::string expected = "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
  // True for signed and unsigned storage alike; 3.0 is stored as a floating-point number and is
  // refused.
  if (!v.is_number_integer()) at.fail(expected + ", got " + describe(v));
  bool inRange;
  // The parser stores non-negative integers as unsigned, and they are compared that way: cast
  // first, 18446744073709551615 would become -1 and pass a range of -5 to 5. A negative `hi` rules
  // out every unsigned value, and a `lo` of zero or less needs no lower test.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    inRange = hi >= 0 && u <= uint64_t(hi) && (lo <= 0 || u >= uint64_t(lo));
  } else {
    inRange = v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
  }
  if (!inRange) at.fail(expected + ", got " + describe(v));
  // After the range check an unsigned value is at most `hi`, so the cast cannot change it.
  return v.is_number_unsigned() ? int64_t(v.get<uint64_t>()) : v.get<int64_t>();
}

int32_t readInt32(const json& v, const JsonAt& at) {
  return int32_t(readInteger(v, at, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

const json& readArray(const json& v, const JsonAt& at, std::string_view what) {
  if (!v.is_array()) at.fail("expected " + std::string(what) + ", got " + describe(v));
  return v;
}

Vec3 readVec3(const json& v, const JsonAt& at, bool scalar, float limit) {
  const std::string range = "from " + numberText(-limit) + " to " + numberText(limit);
  if (scalar && v.is_number()) return Vec3(float(readNumber(v, at, -limit, limit, "expected a number " + range)));
  if (!v.is_array() || v.size() != 3)
    at.fail(std::string(scalar ? "expected [x, y, z] or one number" : "expected [x, y, z]") + ", got " + describe(v));
  Vec3 out;
  // Each component is read at its own index, so a bad y is reported at PATH/1.
  for (int i = 0; i < 3; ++i)
    out[i] = float(readNumber(v[size_t(i)], at / size_t(i), -limit, limit, "expected a number " + range));
  return out;
}

}  // namespace nw
