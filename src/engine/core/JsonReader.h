#pragma once
// Reading data files (content, --set values) with the place of every value: the file
// and the JSON path inside it. Every loader reads through these, so every mistake
// comes out the same way, as a ContentError naming the file, the path and what was
// expected, and no library exception, wrapped integer or infinite float gets past.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace nw {

using json = nlohmann::json;

class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& path, const std::string& what);
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }  // "" is the whole file
  const std::string& expected() const { return what_; }

 private:
  std::string file_, path_, what_;
};

// Where in which file a JSON value sits.
struct JsonAt {
  std::string file;
  std::string path;
  JsonAt operator/(std::string_view key) const { return {file, path + "/" + std::string(key)}; }
  JsonAt operator/(size_t index) const { return {file, path + "/" + std::to_string(index)}; }
  [[noreturn]] void fail(const std::string& what) const { throw ContentError(file, path, what); }
};

// A short description of a value for messages ("\"abc\"", "[1,2,...]"); never throws.
std::string describe(const json& j);
// A number as an author would write it ("0.5", not "0.500000").
std::string numberText(double d);

// JSON text (comments allowed) read as `source`. Refuses, as a ContentError at the
// top of `source`: bad syntax, text that is not UTF-8, numbers beyond a double and
// nesting deeper than limits::kJsonDepth.
json parseJson(std::string_view text, const std::string& source);
// The same for a regular file of at most limits::kInputFileBytes.
json parseJsonFile(const std::string& file);

// Why JSON text does not parse ("" when it does), and whether that is only its syntax
// (the text is not meant as JSON) or a limit it breaks (it is, and must be refused).
struct JsonTextProblem {
  std::string what;
  bool syntax = false;
};
JsonTextProblem parseJsonText(std::string_view text, json& out);

// ---- checked reads; each fails at `at` with what it expected and what it got.

// The member, or nullptr when absent (or `v` is not an object).
const json* member(const json& v, std::string_view key);
void expectObject(const json& v, const JsonAt& at, std::string_view what = "an object");
// Only these keys (and "comment") may appear; `why` adds context (" for a wav clip").
void allowKeys(const json& v, const JsonAt& at, std::initializer_list<std::string_view> keys, std::string_view why = {});
void allowKeys(const json& v, const JsonAt& at, const std::vector<std::string>& keys, std::string_view why = {});

bool readBool(const json& v, const JsonAt& at);
std::string readString(const json& v, const JsonAt& at, std::string_view what = "a string");
// A finite number; with a range, `expected` is how the message says it ("expected seconds from 0 to 30").
double readNumber(const json& v, const JsonAt& at);
double readNumber(const json& v, const JsonAt& at, double lo, double hi, const std::string& expected);
// A number that fits a float (finite, within its range).
float readFloat(const json& v, const JsonAt& at);
// A whole number (an integer in the JSON) from lo to hi.
int64_t readInteger(const json& v, const JsonAt& at, int64_t lo, int64_t hi);
int32_t readInt32(const json& v, const JsonAt& at);
const json& readArray(const json& v, const JsonAt& at, std::string_view what = "an array");
// [x, y, z] (or one number for all three when `scalar`), each within +-limit.
Vec3 readVec3(const json& v, const JsonAt& at, bool scalar = false, float limit = 3.4e38f);

}  // namespace nw
