/*
 * Turns settings text into a flat set of 32-bit integers and strings, plus a list of what was left
 * out. readSettingsText drives one Reader over the text; Reader hands back each value as a decoded
 * string or raw token in a Value, and storable decides whether it can be kept. A syntax error
 * makes the whole text unusable, while an unsuitable value costs only its own entry. Reader's
 * parsing methods return false on failure and leave the first message in error(), so callers must
 * stop at once and pass it on.
 */
#include "engine/settings/SettingsFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Limits.h"
#include "engine/core/Utf8.h"

namespace nw {
namespace {

constexpr int kFormatVersion = 1;
// A digit run can be as long as the file, so messages quote only this much of it.
constexpr size_t kShownTokenLength = 40;

// One value as written: strings decoded, numbers and literals kept as their token.
struct Value {
  // Integer and Real describe the spelling: 2.0 and 1e3 are Real here, and storable later looks at
  // what they amount to.
  enum Kind { String, Integer, Real, Boolean, Null, Array, Object };
  Kind kind = Null;
  std::string text;   // String
  bool utf8 = true;   // String: false when it is not valid UTF-8
  std::string token;  // numbers and literals, as written
  // 0 for scalars, 1 for a flat or empty container, 2 for [[1]].
  size_t depth = 0;   // Array, Object: how deep they nest
};

const char* kindName(Value::Kind k) {
  switch (k) {
    case Value::String: return "a string";
    case Value::Integer: return "an integer";
    case Value::Real: return "a real number";
    case Value::Boolean: return "a boolean";
    case Value::Null: return "null";
    case Value::Array: return "an array";
    case Value::Object: return "an object";
  }
  return "a value";
}

// The first byte's high bits tell the length and each later byte carries six bits. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// A JSON reader over the whole text. Containers are walked with a stack of their
// closing brackets on the heap, so depth costs memory the size limit bounds,
// never the call stack; how deep a value went is kept for the verdict on it.
class Reader {
 public:
  // Only a reference to the text is kept, so the text must outlive the Reader.
  explicit Reader(const std::string& text) : s_(text) {
    if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) p_ = 3;  // editors on some systems add a BOM
  }

  const std::string& error() const { return error_; }
  bool atEnd() {
    ws();
    return p_ >= s_.size();
  }
  // Records no error when the character differs, so callers can probe with it. Whitespace is
  // skipped either way.
  bool take(char c) {
    ws();
    if (p_ < s_.size() && s_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  bool expect(char c, const char* what) { return take(c) || fail(std::string("expected ") + what); }
  // The '\0' given at the end starts no JSON value, so callers can compare the result without an
  // end check.
  char peek() {
    ws();
    return p_ < s_.size() ? s_[p_] : '\0';
  }

  // The first error wins, as outer calls may fail again on the way out. The position is counted
  // from p_ in bytes, not characters, so p_ must stand on the offending byte. Returning false lets
  // callers write "return fail(...)".
  bool fail(const std::string& what) {
    if (!error_.empty()) return false;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < p_ && i < s_.size(); ++i) {
      if (s_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    error_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    return false;
  }

  // Bad UTF-8 in a key is not a failure here; it is passed on in `utf8`, so that one key need not
  // cost the file.
  bool key(std::string& out, bool& utf8) {
    Value v;
    if (peek() != '"') return fail("expected a key in double quotes");
    if (!string(v)) return false;
    out = std::move(v.text);
    utf8 = v.utf8;
    return expect(':', "':' after the key");
  }

  // Any value; containers are checked and skipped, only their kind is kept.
  bool value(Value& v) {
    char c = peek();
    if (c == '{' || c == '[') {
      v.kind = c == '{' ? Value::Object : Value::Array;
      return skipContainer(v.depth);
    }
    return scalar(v);
  }

 private:
  void ws() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r')) ++p_;
  }

  bool scalar(Value& v) {
    char c = peek();
    if (c == '"') return string(v);
    if (c == '-' || (c >= '0' && c <= '9')) return number(v);
    for (const char* word : {"true", "false", "null"}) {
      // Only the prefix is compared: "truex" passes as true, and the caller then fails on the x
      // where it wants a comma, a bracket or the end.
      if (s_.compare(p_, std::char_traits<char>::length(word), word) == 0) {
        p_ += std::char_traits<char>::length(word);
        v.kind = word[0] == 'n' ? Value::Null : Value::Boolean;
        v.token = word;
        return true;
      }
    }
    return fail(p_ >= s_.size() ? "the text ends where a value should be" : "expected a value");
  }

  // Starts on the opening bracket. For {"a":[1,2]} it pushes '}', skips the key, pushes ']', reads
  // 1 and its comma, then 2, after which afterValue pops both closers; depth ends at 2.
  bool skipContainer(size_t& depth) {
    std::string closers;
    depth = 0;
    for (;;) {
      // A value is due here.
      char c = peek();
      if (c == '{' || c == '[') {
        ++p_;
        const char closer = c == '{' ? '}' : ']';
        // An empty container never goes on the stack, so its own level is added by hand. Without
        // this branch, the loop would demand a value or key before the closer.
        if (take(closer)) {
          depth = std::max(depth, closers.size() + 1);
          if (!afterValue(closers)) return false;
          if (closers.empty()) return true;
          continue;
        }
        closers += closer;
        depth = std::max(depth, closers.size());
        if (closer == '}' && !skipKey()) return false;
        continue;
      }
      Value ignored;
      if (!scalar(ignored) || !afterValue(closers)) return false;
      if (closers.empty()) return true;
    }
  }

  // After a value inside containers: close what ends here, then step past a
  // comma (and the key that follows it in an object). Leaves `closers` empty
  // when the outermost container has closed.
  bool afterValue(std::string& closers) {
    while (!closers.empty()) {
      if (take(closers.back())) {
        closers.pop_back();
        continue;
      }
      if (!expect(',', closers.back() == '}' ? "',' or '}'" : "',' or ']'")) return false;
      // After a comma another element must follow, so [1,] and {"a":1,} are both errors.
      return closers.back() != '}' || skipKey();
    }
    return true;
  }

  bool skipKey() {
    std::string k;
    bool utf8 = true;
    return key(k, utf8);
  }

  // Expects p_ on '-' or a digit.
  bool number(Value& v) {
    const size_t start = p_;
    bool real = false;
    if (s_[p_] == '-') ++p_;
    // A leading zero stands alone, as JSON demands: 012 ends after the 0 and the caller trips over
    // the 1.
    if (p_ < s_.size() && s_[p_] == '0') {
      ++p_;
    } else if (!digits()) {
      return fail("a number needs digits");
    }
    if (p_ < s_.size() && s_[p_] == '.') {
      ++p_;
      real = true;
      if (!digits()) return fail("expected digits after '.'");
    }
    if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
      ++p_;
      real = true;
      if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
      if (!digits()) return fail("expected digits in the exponent");
    }
    v.kind = real ? Value::Real : Value::Integer;
    // Kept as text, so a number of any size can be read here without overflow; storable judges its
    // range.
    v.token = s_.substr(start, p_ - start);
    return true;
  }

  bool digits() {
    const size_t start = p_;
    while (p_ < s_.size() && s_[p_] >= '0' && s_[p_] <= '9') ++p_;
    return p_ > start;
  }

  bool hex4(uint32_t& out) {
    // Checked up front so the loop can index four characters without testing for the end.
    if (p_ + 4 > s_.size()) return fail("\\u needs four hex digits");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[p_++];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return fail("\\u needs four hex digits");
      out = out * 16 + uint32_t(d);
    }
    return true;
  }

  bool escape(Value& v) {
    if (p_ >= s_.size()) return fail("the text ends inside a string");
    char c = s_[p_++];
    switch (c) {
      case '"': v.text += '"'; return true;
      case '\\': v.text += '\\'; return true;
      case '/': v.text += '/'; return true;
      case 'b': v.text += '\b'; return true;
      case 'f': v.text += '\f'; return true;
      case 'n': v.text += '\n'; return true;
      case 'r': v.text += '\r'; return true;
      case 't': v.text += '\t'; return true;
      case 'u': break;
      // Steps back so that the reported position is the unknown character itself.
      default: --p_; return fail(std::string("unknown escape \\") + c);
    }
    uint32_t cp = 0;
    if (!hex4(cp)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF && s_.compare(p_, 2, "\\u") == 0) {
      p_ += 2;
      uint32_t low = 0;
      if (!hex4(low)) return false;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(v.text, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
        return true;
      }
      v.utf8 = false;  // a lone high surrogate, then whatever came next
      appendUtf8(v.text, low);
      return true;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A lone surrogate has no UTF-8 form, so nothing is appended; the flag makes the entry be
      // set aside without failing the file.
      v.utf8 = false;
      return true;
    }
    appendUtf8(v.text, cp);
    return true;
  }

  bool string(Value& v) {
    v.kind = Value::String;
    ++p_;  // the opening quote
    for (;;) {
      if (p_ >= s_.size()) return fail("the text ends inside a string");
      const char c = s_[p_++];
      if (c == '"') break;
      if (c == '\\') {
        if (!escape(v)) return false;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        // JSON wants these escaped. The unsigned cast in the test keeps bytes from 0x80 up, which
        // a signed char makes negative, from landing here.
        --p_;
        return fail("a control character inside a string");
      } else {
        v.text += c;
      }
    }
    // Both tests are needed: a dropped surrogate leaves well-formed text with the flag already
    // false, while raw bad bytes show up only in isUtf8.
    v.utf8 = v.utf8 && isUtf8(v.text);
    return true;
  }

  const std::string& s_;
  size_t p_ = 0;
  std::string error_;
};

std::string shown(const std::string& token) {
  if (token.size() <= kShownTokenLength) return token;
  return token.substr(0, kShownTokenLength) + "...";
}

// Quotes a key for a message, with line breaks escaped. The replace handler matters because keys
// may hold invalid UTF-8, on which dump would throw by default.
std::string jsonQuoted(const std::string& key) {
  return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The stored form of a value, or nullopt with the reason it cannot be stored.
std::optional<nlohmann::json> storable(const Value& v, std::string& why) {
  // Held in 64 bits so that n is compared before it is narrowed.
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  switch (v.kind) {
    case Value::String:
      if (v.utf8) return nlohmann::json(v.text);
      why = "a string that is not valid UTF-8";
      return std::nullopt;
    case Value::Integer: {
      int64_t n = 0;
      auto [end, ec] = std::from_chars(v.token.data(), v.token.data() + v.token.size(), n);
      // 3000000000 fits n and fails the range test; a number past 64 bits is already caught by ec.
      // Both get the same reason.
      if (ec == std::errc() && n >= kMin && n <= kMax) return nlohmann::json(int32_t(n));
      why = shown(v.token) + ", outside the 32-bit integer range";
      return std::nullopt;
    }
    case Value::Real: {
      // The range is tested before the cast to int32_t, because converting a double that does not
      // fit is undefined behaviour.
      double d = 0;
      auto [end, ec] = std::from_chars(v.token.data(), v.token.data() + v.token.size(), d);
      if (ec != std::errc() || !std::isfinite(d)) {
        why = shown(v.token) + ", beyond the range of a real number";
        return std::nullopt;
      }
      // 2.0 is an integer written by a tool that only knows reals.
      if (d == std::trunc(d) && d >= double(kMin) && d <= double(kMax)) return nlohmann::json(int32_t(d));
      // 3e9 is whole but too large and gets the first reason; 2.5 gets the second.
      why = shown(v.token) + (d == std::trunc(d) ? ", outside the 32-bit integer range" : ", not a whole number");
      return std::nullopt;
    }
    default:
      why = std::string(kindName(v.kind)) + ", not an integer or a string";
      if (v.depth > size_t(limits::kJsonDepth))
        why += ", nested more than " + std::to_string(limits::kJsonDepth) + " deep";
      return std::nullopt;
  }
}

// Compared as a number, so 1, 1.0 and 1e0 all pass, while the string "1" does not.
bool isVersionOne(const Value& v) {
  if (v.kind != Value::Integer && v.kind != Value::Real) return false;
  double d = 0;
  auto [end, ec] = std::from_chars(v.token.data(), v.token.data() + v.token.size(), d);
  return ec == std::errc() && d == kFormatVersion;
}

// Starts from a fresh result, so values read before the problem was found are dropped with it.
SettingsText unusable(std::string why) {
  SettingsText out;
  out.whyUnusable = std::move(why);
  return out;
}

// The entries of "values", the reader standing on its '{'.
bool readValues(Reader& r, SettingsText& out) {
  r.take('{');
  if (r.take('}')) return true;
  do {
    std::string key;
    bool keyUtf8 = true;
    Value v;
    if (!r.key(key, keyUtf8) || !r.value(v)) return false;
    std::string why;
    std::optional<nlohmann::json> stored = keyUtf8 ? storable(v, why) : std::nullopt;
    if (!keyUtf8) why = "a key that is not valid UTF-8";
    if (stored) {
      // Overwrites an earlier entry of the same key. For {"a":2.5,"a":1} the value is 1, and the
      // note about 2.5 stays in setAside.
      out.values[key] = std::move(*stored);
    } else {
      out.values.erase(key);  // the last entry of a key counts, as in any JSON reader
      out.setAside.push_back(jsonQuoted(key) + ": " + why);
    }
  } while (r.take(','));
  return r.expect('}', "',' or '}' in \"values\"");
}

}  // namespace

// For {"version":1,"values":{"a":5,"b":2.5}} the result is usable, holds a = 5 and sets aside:
// "b": 2.5, not a whole number.
SettingsText readSettingsText(const std::string& text) {
  Reader r(text);
  if (r.peek() != '{') {
    // Read to the end even though it cannot be used, so the reason can tell broken JSON from sound
    // JSON of the wrong kind.
    Value v;
    if (!r.value(v)) return unusable("not valid JSON: " + r.error());
    if (!r.atEnd()) return unusable("not valid JSON: text after the end");
    return unusable(std::string("the top level is ") + kindName(v.kind) + ", not an object");
  }
  SettingsText out;
  // Version and kind are only noted during the loop and judged after it, so a syntax error is
  // reported first and the last duplicate decides.
  std::optional<Value> version;
  std::optional<Value::Kind> valuesKind;
  r.take('{');
  if (!r.take('}')) {
    do {
      std::string key;
      bool keyUtf8 = true;
      if (!r.key(key, keyUtf8)) return unusable("not valid JSON: " + r.error());
      Value v;
      if (key == "values" && r.peek() == '{') {
        if (!readValues(r, out)) return unusable("not valid JSON: " + r.error());
        valuesKind = Value::Object;
        // In a do-while, continue jumps to the condition, so the comma is still consumed.
        continue;
      }
      if (!r.value(v)) return unusable("not valid JSON: " + r.error());
      if (key == "values") {
        // A "values" that is no object is still read past, to check the rest of the text; the
        // verdict comes after the loop.
        valuesKind = v.kind;
      } else if (key == "version") {
        version = v;
      } else {
        out.setAside.push_back("the top-level key " + jsonQuoted(key));
      }
    } while (r.take(','));
    if (!r.expect('}', "',' or '}'")) return unusable("not valid JSON: " + r.error());
  }
  if (!r.atEnd()) return unusable("not valid JSON: text after the end");
  // A file without a version is an old hand-made one: version 1 is all there has been.
  if (version && !isVersionOne(*version))
    return unusable("unsupported version " +
                    (version->kind == Value::String ? jsonQuoted(version->text)
                     : version->token.empty()       ? std::string(kindName(version->kind))
                                                    : shown(version->token)));
  // A missing "values" leaves valuesKind empty and passes: {} is a usable file with no settings.
  if (valuesKind && *valuesKind != Value::Object)
    return unusable(std::string("\"values\" is ") + kindName(*valuesKind) + ", not an object");
  out.usable = true;
  return out;
}

}  // namespace nw
