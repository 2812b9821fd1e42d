/*
 * Turns script text into actions sorted by time, or into one error text about its bad lines.
 * InputScript::parse cuts the text into lines and hands each to parseLine, which reads time, verb
 * and arguments in that order through a Cursor that only moves forward. The helpers throw
 * LineError on bad input; parse catches it, adds file name and line number and goes on with the
 * next line. Button, axis and key names are checked here, but object names are taken as written,
 * since no scene is known at this point.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "engine/core/Files.h"
#include "engine/core/Limits.h"
#include "engine/core/Utf8.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchControls.h"

namespace nw {

// verbFrom compares script words with these spellings, so changing one changes the script language
// as well as the messages. The "?" is reached only by a value outside the enum.
const char* verbName(ScriptAction::Verb v) {
  switch (v) {
    case ScriptAction::Verb::Press: return "press";
    case ScriptAction::Verb::Hold: return "hold";
    case ScriptAction::Verb::Axis: return "axis";
    case ScriptAction::Verb::Click: return "click";
    case ScriptAction::Verb::Type: return "type";
    case ScriptAction::Verb::Key: return "key";
    case ScriptAction::Verb::Quit: return "quit";
  }
  return "?";
}

namespace {

using Verb = ScriptAction::Verb;

// What is wrong with one line; caught per line so every bad line is reported.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Joins names for a message: {a, b, c} gives "a, b or c", a single name stands alone and an empty
// list gives an empty string.
std::string oneOf(const std::vector<std::string>& names) {
  const size_t n = names.size();
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) s += i + 1 == n ? " or " : ", ";
    s += names[i];
  }
  return s;
}

// '\r' counts as a blank so that a file with CRLF line ends parses the same: parse() cuts at '\n'
// only and leaves the '\r' on the line.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Walks one line: words separated by blanks, a '#' ends the line.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}

  bool atEnd() {
    skipSpace();
    return pos_ == s_.size() || s_[pos_] == '#';
  }
  // The next word, or empty at the end of the line.
  std::string_view word() {
    // Past this check the current character is neither a blank nor '#', so the word has at least
    // one character. Callers can therefore read an empty result as "nothing left on the line".
    if (atEnd()) return {};
    size_t start = pos_;
    while (pos_ < s_.size() && !isSpace(s_[pos_]) && s_[pos_] != '#') ++pos_;
    return s_.substr(start, pos_ - start);
  }
  std::string_view required(const char* verb, const char* what) {
    std::string_view w = word();
    if (w.empty()) throw LineError(std::string(verb) + ": missing " + what);
    return w;
  }
  // Throws if anything but blanks or a comment is left. The message quotes the first leftover
  // word, so "press jumpBtn 2" complains about "2".
  void expectEnd(const char* after) {
    if (!atEnd()) throw LineError("unexpected \"" + std::string(word()) + "\" after " + after);
  }
  // The rest of the line as text to type: quoted, or bare up to a comment.
  std::string text() {
    if (atEnd()) throw LineError("type: missing text (write \"\" to clear the field)");
    if (s_[pos_] == '"') return quoted();
    // find() gives npos when there is no '#', and min() turns that into the end of the line.
    size_t end = std::min(s_.find('#', pos_), s_.size());
    std::string_view t = s_.substr(pos_, end - pos_);
    while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
    pos_ = end;
    return std::string(t);
  }

 private:
  void skipSpace() {
    while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
  }
  // Expects pos_ on the opening quote. A '#' inside the quotes is plain text here, because the
  // loop ends only at an unescaped closing quote.
  std::string quoted() {
    std::string out;
    for (size_t i = pos_ + 1; i < s_.size(); ++i) {
      char c = s_[i];
      if (c == '"') {
        // pos_ has to be past the closing quote before expectEnd looks, or the quoted text itself
        // would count as leftover.
        pos_ = i + 1;
        expectEnd("the quoted text");
        return out;
      }
      if (c == '\\') {
        // A backslash as the last character has no follower; '\0' stands for that, fails the test
        // below and is left out of the message.
        char next = i + 1 < s_.size() ? s_[i + 1] : '\0';
        if (next != '"' && next != '\\')
          throw LineError(std::string("type: unknown escape \\") + (next ? std::string(1, next) : "") +
                          " in quoted text (only \\\" and \\\\)");
        c = next;
        // Skips the escaped character, so that an escaped quote is not taken for the closing one
        // on the next pass.
        ++i;
      }
      out += c;
    }
    throw LineError("type: the quoted text has no closing \"");
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// `prefix` names the verb ("hold: "), empty for the time itself.
double number(std::string_view token, const std::string& prefix, const char* what, const char* expected) {
  double v = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  // The whole token must be used up, so "1.5s" is refused instead of read as 1.5. from_chars also
  // accepts "inf" and "nan", which would slip through later range checks or never come due, hence
  // isfinite.
  if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v))
    throw LineError(prefix + "bad " + what + " \"" + std::string(token) + "\" (expected " + expected + ")");
  return v;
}

// No run lasts longer, so a time or a length beyond it could never play out.
const std::string kLongest = "a year (" + std::to_string(int64_t(limits::kRunSeconds)) + " s)";

// Reads a length in seconds, above 0 and at most limits::kRunSeconds. The messages quote the token
// as written, not the parsed number.
double duration(Cursor& c, const char* verb) {
  std::string prefix = std::string(verb) + ": ";
  std::string_view token = c.required(verb, "seconds");
  double d = number(token, prefix, "seconds", "a number > 0");
  if (d <= 0) throw LineError(prefix + "seconds must be > 0, not " + std::string(token));
  if (d > limits::kRunSeconds) throw LineError(prefix + "seconds " + std::string(token) + " are longer than " + kLongest);
  return d;
}

// Stick and touchpad report -1 to 1; a little past that is clamped by the controls.
constexpr double kAxisLimit = 1000;

float coordinate(Cursor& c, const char* what) {
  std::string_view token = c.required("axis", what);
  double v = number(token, "axis: ", what, "a number");
  // Tested as a double, before the narrowing to float. Both ends are allowed: 1000 passes, 1000.5
  // does not.
  if (std::abs(v) > kAxisLimit)
    throw LineError(std::string("axis: ") + what + " " + std::string(token) + " is beyond -1000 to 1000");
  return float(v);
}

// The list of valid names is built before the word is read because both messages, for a missing
// and for an unknown button, end with it.
std::string buttonName(Cursor& c, const char* verb) {
  std::string expected = "(expected " + oneOf(declaredControls().buttons) + ")";
  std::string name(c.word());
  if (name.empty()) throw LineError(std::string(verb) + ": missing button " + expected);
  if (!declaredControls().isButton(name)) throw LineError(std::string(verb) + ": unknown button \"" + name + "\" " + expected);
  return name;
}

std::string axisName(Cursor& c) {
  std::string expected = "(expected " + oneOf(declaredControls().axes) + ")";
  std::string name(c.word());
  if (name.empty()) throw LineError("axis: missing axis " + expected);
  if (!declaredControls().isAxis(name)) throw LineError("axis: unknown axis \"" + name + "\" " + expected);
  return name;
}

std::string keyName(Cursor& c) {
  const char* expected = "(expected a lower-case key name such as f1, escape, space or w)";
  std::string name(c.word());
  if (name.empty()) throw LineError(std::string("key: missing key ") + expected);
  if (!Keyboard::isKeyName(name)) throw LineError("key: unknown key \"" + name + "\" " + expected);
  return name;
}

// Needs a.verb to be set already. Each case reads its words in the order they stand on the line,
// so the order of these calls is the grammar of the verb.
void parseArguments(Cursor& c, ScriptAction& a) {
  switch (a.verb) {
    case Verb::Press:
      a.name = buttonName(c, "press");
      break;
    case Verb::Hold:
      a.name = buttonName(c, "hold");
      a.duration = duration(c, "hold");
      break;
    case Verb::Axis:
      a.name = axisName(c);
      a.value.x = coordinate(c, "X");
      a.value.y = coordinate(c, "Y");
      a.duration = duration(c, "axis");
      break;
    case Verb::Click:
      a.name = c.required("click", "object name");
      break;
    case Verb::Type:
      a.name = c.required("type", "object name");
      a.text = c.text();
      return;  // the text took the rest of the line
    case Verb::Key:
      a.name = keyName(c);
      break;
    case Verb::Quit:
      break;
  }
  // Reached by every verb except type, so surplus words after the arguments make the line an error
  // instead of being dropped.
  c.expectEnd(verbName(a.verb));
}

// The match is exact and case-sensitive: "Press" is an unknown verb. A new verb has to be added to
// this list and to the message below, besides verbName.
Verb verbFrom(std::string_view w) {
  for (Verb v : {Verb::Press, Verb::Hold, Verb::Axis, Verb::Click, Verb::Type, Verb::Key, Verb::Quit})
    if (w == verbName(v)) return v;
  throw LineError("unknown verb \"" + std::string(w) + "\" (expected press, hold, axis, click, type, key or quit)");
}

// One line: nullopt when it holds no action (blank or comment).
std::optional<ScriptAction> parseLine(std::string_view line, int lineNo) {
  Cursor c(line);
  if (c.atEnd()) return std::nullopt;
  ScriptAction a;
  a.line = lineNo;
  std::string_view t = c.word();
  // The word cannot be empty here, since atEnd() was false above. A line that starts with a verb
  // fails at this point as a bad time.
  a.time = number(t, "", "time", "seconds since the start, a number >= 0");
  if (a.time < 0) throw LineError("negative time " + std::string(t) + " (times count from the start, >= 0)");
  if (a.time > limits::kRunSeconds) throw LineError("time " + std::string(t) + " is later than " + kLongest + " after the start");
  std::string_view verb = c.word();
  if (verb.empty()) throw LineError("missing action after the time");
  a.verb = verbFrom(verb);
  parseArguments(c, a);
  return a;
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& fileName,
                                              std::string& error) {
  InputScript script;
  script.fileName_ = fileName;
  // A file that is not a script at all (a video, a log) has a bad line per line:
  // the first few say what is wrong, a count says how much, and checking stops
  // long before millions of messages have been made.
  constexpr size_t kShownProblems = 10, kCountedProblems = 1000;
  std::vector<std::string> problems;
  size_t bad = 0;
  std::string_view rest(text);
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // editors on some systems add a BOM
  int lineNo = 0;
  while (!rest.empty() || lineNo == 0) {
    ++lineNo;
    size_t nl = rest.find('\n');
    // For a last line without '\n', nl is npos and substr takes all that is left; the next
    // statement then empties rest, which ends the loop.
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    try {
      // Checked before parsing, because the parse messages quote pieces of the line.
      if (std::string bad = utf8Problem(line); !bad.empty()) throw LineError(bad + " (scripts are UTF-8)");
      if (auto a = parseLine(line, lineNo)) script.actions_.push_back(std::move(*a));
    } catch (const LineError& e) {
      if (++bad <= kShownProblems) problems.push_back(fileName + ":" + std::to_string(lineNo) + ": " + e.what());
      // With 12 bad lines, 10 are shown and the text ends with "2 more bad lines". At 1000 the
      // loop stops and it says "at least 990", as the lines after that were not looked at.
      if (bad == kCountedProblems) break;
    }
  }
  // One bad line rejects the whole script; the actions that did parse are dropped with it.
  if (!problems.empty()) {
    error.clear();
    for (size_t i = 0; i < problems.size(); ++i) error += (i ? "\n" : "") + problems[i];
    if (bad > kShownProblems)
      error += "\n" + fileName + ": " + (bad == kCountedProblems ? "at least " : "") +
               std::to_string(bad - kShownProblems) + " more bad lines" +
               (bad == kCountedProblems ? " (checking stopped at line " + std::to_string(lineNo) + ")" : "");
    return std::nullopt;
  }
  // Actions were added in line order, and a stable sort keeps that order among equal times. The
  // player relies on the sorting: it stops at the first action that is not yet due.
  std::stable_sort(script.actions_.begin(), script.actions_.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& path, std::string& error) {
  std::string text;
  if (!readInputFile(path, "input script", text, error)) return std::nullopt;
  return parse(text, path.string(), error);
}

}  // namespace nw
