/*
 * Turns a replay into text and text back into a replay, and computes the hashes that let a run be
 * compared with its recording. Reading goes line by line: Parser finds a line, Tokens cuts it into
 * words and quoted strings, and a step counter holds the header to its order before frames may
 * follow. Records after an "f" line attach to the latest frame. A LineError thrown at any depth
 * ends the parse and becomes one message with file and line. The writers at the end produce the
 * same grammar, so a change to a record has to be made on both sides.
 */
#include "engine/input/Replay.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Hash.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Limits.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "engine/input/Keyboard.h"

namespace nw {

namespace {

using When = ReplayAction::When;
using Verb = ReplayAction::Verb;

// What is wrong with one line.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr const char* kMagic = "nightwave-replay";
constexpr double kAxisLimit = 1000;  // as in scripts: sticks read -1..1, a little past is clamped

// Both frameText and Parser::action use these spellings, so writing and reading agree. A new verb
// also needs a place in the list that action() loops over, or its lines are refused as unknown.
const char* verbName(Verb v) {
  switch (v) {
    case Verb::Click: return "click";
    case Verb::Type: return "type";
    case Verb::OpenMenu: return "open-menu";
    case Verb::CloseMenu: return "close-menu";
    case Verb::MenuEntry: return "menu";
  }
  return "?";
}

// ---- writing

std::string quote(std::string_view s) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  // The bytes are taken as unsigned so that those of 0x80 and above do not turn negative and pass
  // for control characters; UTF-8 text goes through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Control bytes left over from the cases above are written as two hex digits: 0x1b gives
        // hex[1] and hex[11], so "\x1b". No raw line break can therefore split a record.
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

// The shortest text that reads back as the same float.
std::string floatText(float v) {
  char buf[32];
  // Without a precision, to_chars picks the shortest text that reads back exactly. The buffer is
  // long enough for any float; an error would give an empty string.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? end : buf);
}

std::string names(const std::vector<std::string>& list) {
  std::string s;
  for (const std::string& n : list) s += " " + n;
  return s;
}

// ---- reading

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Words and quoted strings of one line.
class Tokens {
 public:
  explicit Tokens(std::string_view s) : s_(s) {}

  // Skips blanks before it answers, so after a false result pos_ stands on the first character of
  // the next token. word() and quoted() rely on that.
  bool atEnd() {
    skip();
    return pos_ == s_.size();
  }
  // The result is a view into the parsed text, not a copy, so it must not outlive that text. The
  // argument only names the missing item in the message.
  std::string_view word(const char* what) {
    if (atEnd()) throw LineError(std::string("missing ") + what);
    size_t start = pos_;
    while (pos_ < s_.size() && !isBlank(s_[pos_])) ++pos_;
    return s_.substr(start, pos_ - start);
  }
  std::string quoted(const char* what) {
    if (atEnd()) throw LineError(std::string("missing ") + what);
    if (s_[pos_] != '"') throw LineError(std::string(what) + " must be quoted, not " + std::string(word(what)));
    std::string out;
    // pos_ stays on the opening quote until the closing one is found; i walks ahead, and escape()
    // moves it over the characters it uses up.
    for (size_t i = pos_ + 1; i < s_.size(); ++i) {
      char c = s_[i];
      if (c == '"') {
        pos_ = i + 1;
        // A closing quote must be followed by a blank or the line's end, so "a"b is an error and
        // not two tokens.
        if (pos_ < s_.size() && !isBlank(s_[pos_])) throw LineError(std::string("text right after the quoted ") + what);
        // The check runs on the unescaped text, because \xHH escapes can put together bytes that
        // are not valid UTF-8 even when the line itself is.
        if (std::string bad = utf8Problem(out); !bad.empty()) throw LineError(std::string(what) + ": " + bad);
        return out;
      }
      if (c == '\\') out += escape(i);
      else out += c;
    }
    throw LineError(std::string("the quoted ") + what + " has no closing \"");
  }
  // Hands over everything left on the line, blanks included, for the store's JSON, which word()
  // would cut at the first space.
  std::string_view rest() {
    skip();
    std::string_view r = s_.substr(pos_);
    pos_ = s_.size();
    return r;
  }
  void expectEnd() {
    if (!atEnd()) throw LineError("unexpected \"" + std::string(word("")) + "\" at the end of the line");
  }

 private:
  void skip() {
    while (pos_ < s_.size() && isBlank(s_[pos_])) ++pos_;
  }
  // The escape at s_[i] ('\\'); moves i to its last character.
  char escape(size_t& i) {
    char next = i + 1 < s_.size() ? s_[i + 1] : '\0';
    ++i;
    switch (next) {
      case '"': return '"';
      case '\\': return '\\';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'x': {
        int v = 0;
        // Here i is on the 'x', so the digits are at i + 1 and i + 2 and both must lie within the
        // line. For \x41 the conversion gives 65, the letter A, and i ends on the last digit.
        if (i + 2 < s_.size()) {
          auto [p, ec] = std::from_chars(s_.data() + i + 1, s_.data() + i + 3, v, 16);
          // The end pointer must be past both characters; otherwise "4g" would be accepted as 4.
          if (ec == std::errc() && p == s_.data() + i + 3) {
            i += 2;
            return char(v);
          }
        }
        throw LineError("\\x needs two hex digits");
      }
      default: throw LineError("unknown escape \\" + (next ? std::string(1, next) : std::string()));
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// from_chars skips no blanks and stops at the first character that does not fit, so the end
// pointer is checked too: "12x" is refused and not read as 12. A value too large for T sets the
// error code and is refused as well.
template <class T>
T integer(std::string_view token, const char* what) {
  T v{};
  auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  if (ec != std::errc() || p != token.data() + token.size())
    throw LineError(std::string("bad ") + what + " \"" + std::string(token) + "\" (expected a whole number)");
  return v;
}

float finite(std::string_view token, const char* what) {
  float v = 0;
  auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  // from_chars also reads "inf" and "nan", which is why a successful conversion still has to pass
  // isfinite.
  if (ec != std::errc() || p != token.data() + token.size() || !std::isfinite(v))
    throw LineError(std::string("bad ") + what + " \"" + std::string(token) + "\" (expected a number)");
  return v;
}

// Capital digits are refused. The hashes are compared as strings, so each value must have a single
// spelling.
bool isHex16(std::string_view s) {
  return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string hex16(Tokens& t, const char* what) {
  std::string_view w = t.word(what);
  if (!isHex16(w)) throw LineError(std::string("bad ") + what + " \"" + std::string(w) + "\" (expected 16 hex digits)");
  return std::string(w);
}

nlohmann::json storeValues(std::string_view text) {
  nlohmann::json j;
  JsonTextProblem p = parseJsonText(text, j);
  if (!p.what.empty()) throw LineError("the store " + p.what);
  if (!j.is_object()) throw LineError("the store must be a JSON object of keys and values");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    bool fits = v.is_string();
    // The unsigned test comes first because is_number_integer() is true for unsigned values too.
    // 4000000000 is stored as unsigned and fails against INT32_MAX (2147483647); -5 goes to the
    // signed branch. Fractions, booleans, null and nested values match neither branch and keep
    // fits false.
    if (v.is_number_unsigned()) fits = v.get<uint64_t>() <= uint64_t(INT32_MAX);
    else if (v.is_number_integer()) fits = v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
    if (!fits) throw LineError("the store's \"" + it.key() + "\" is " + describe(v) + ", not a 32-bit integer or a string");
  }
  return j;
}

// Reads names to the end of the line; an empty list is allowed. Duplicates are refused because a
// lookup by name finds only the first one, and the second could never be reached.
std::vector<std::string> controlNames(Tokens& t) {
  std::vector<std::string> out;
  while (!t.atEnd()) {
    std::string n(t.word("name"));
    for (const std::string& seen : out)
      if (seen == n) throw LineError("\"" + n + "\" is named twice");
    out.push_back(n);
  }
  return out;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Replay run() {
    size_t at = 0;
    bool ended = false;
    // A line break at the very end of the text starts no further line, since at then equals the
    // size and the loop stops.
    while (at < text_.size()) {
      ++line_;
      size_t nl = text_.find('\n', at);
      std::string_view l = text_.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
      // Tested before the line is looked at, so even an empty line after the end line is an error.
      if (ended) throw LineError("text after the end line");
      if (startsWord(l, "end")) {
        // The hash covers the bytes from the start up to this line, including the line break
        // before it but nothing of the end line, which carries the checksum itself.
        end(l, Fnv1a().add(text_.substr(0, at)).value());
        ended = true;
      } else {
        take(l);
      }
      at = nl == std::string_view::npos ? text_.size() : nl + 1;
    }
    if (line_ == 0) {
      // No line was read, so the counter is set to 1 to give the message a line to point at.
      line_ = 1;
      throw LineError("empty: not a nightwave replay");
    }
    if (!ended) {
      // Points one past the last line, where the end line was expected.
      ++line_;
      throw LineError("the file ends without its end line, after " + std::to_string(out_.frames.size()) +
                      " frames: the recording was cut short or the file truncated");
    }
    // Moves the result out of the parser, so run() is good for one call.
    return std::move(out_);
  }
  int line() const { return line_; }

 private:
  // The word must be the whole line or be followed by a blank, so "ending" does not count as
  // "end". Blanks in front are not skipped.
  static bool startsWord(std::string_view l, std::string_view w) {
    return l.starts_with(w) && (l.size() == w.size() || isBlank(l[w.size()]));
  }

  // The header, in its fixed order, then frames.
  void take(std::string_view l) {
    Tokens t(l);
    if (line_ == 1) return magic(t);
    std::string_view key = t.word("a record");
    ReplayHeader& h = out_.header;
    // In the header step_ names the one record that may come next, and each accepted record moves
    // it on by one. The array lists the keys in the order of Step, beginning with kSeed, so step_
    // - kSeed is the index: at kStore it is 4, "store".
    if (step_ < kFrames) {
      static const char* order[] = {"seed", "content", "scene", "save-dir", "store", "buttons", "axes"};
      // Lines with "set" are optional and may repeat, but only between "store" and "buttons". They
      // are handled while kButtons is expected and return without advancing step_, so "buttons" is
      // still due afterwards.
      bool isSet = key == "set" && step_ == kButtons;
      if (!isSet && key != order[step_ - kSeed])
        throw LineError("expected \"" + std::string(order[step_ - kSeed]) + "\", found \"" + std::string(key) + "\"");
      switch (isSet ? kSets : step_) {
        case kSeed: h.seed = integer<uint64_t>(t.word("seed"), "seed"); break;
        case kContent: h.content = hex16(t, "content identity"); break;
        case kScene: h.scene = t.quoted("scene name"); break;
        case kSaveDir: h.saveDir = t.quoted("save folder"); break;
        case kStore: h.store = storeValues(t.rest()); break;
        case kSets:
          h.sets.push_back(t.quoted("--set value"));
          h.setLines.push_back(line_);
          t.expectEnd();
          return;
        case kButtons: h.controls.buttons = controlNames(t); break;
        case kAxes: h.controls.axes = controlNames(t); break;
      }
      t.expectEnd();
      ++step_;
      return;
    }
    if (key == "f") return frame(t);
    // The records below are added to frames.back(), which needs at least one frame.
    if (out_.frames.empty()) throw LineError("\"" + std::string(key) + "\" before the first frame");
    if (key == "k") return keyLine(t);
    if (key == "a") return action(t);
    if (key == "e") return fileLine(t);
    // Pulses came with version 2; in a version 1 file this record falls through to the unknown
    // record error.
    if (key == "p" && version_ >= 2) return pulseLine(t);
    throw LineError("unknown record \"" + std::string(key) + "\" (expected f, k, a, e" +
                    (version_ >= 2 ? ", p" : "") + " or end)");
  }

  void magic(Tokens& t) {
    if (t.atEnd() || t.word("") != kMagic) throw LineError("not a nightwave replay (it must start with \"nightwave-replay\")");
    int v = integer<int>(t.word("version"), "version");
    if (v < Replay::kOldestVersion || v > Replay::kVersion)
      throw LineError("replay version " + std::to_string(v) + ": this game plays versions " +
                      std::to_string(Replay::kOldestVersion) + " to " + std::to_string(Replay::kVersion));
    version_ = v;
    t.expectEnd();
    step_ = kSeed;
  }

  void frame(Tokens& t) {
    if (int64_t(out_.frames.size()) >= limits::kRunFrames) throw LineError("more frames than a year's run");
    const ControlLayout& c = out_.header.controls;
    ReplayFrame f;
    f.line = line_;
    f.dt = finite(t.word("frame time"), "frame time");
    // Zero, negative times and anything above one second are refused.
    if (!(f.dt > 0 && f.dt <= 1)) throw LineError("frame time " + floatText(f.dt) + " is not in (0, 1] s");
    // With no buttons the writer leaves the digits out altogether, so no word may be taken here;
    // it would swallow the first axis value.
    std::string_view bits = c.buttons.empty() ? std::string_view() : t.word("button bits");
    if (bits.size() != c.buttons.size() || bits.find_first_not_of("01234567") != std::string_view::npos)
      throw LineError("bad button bits \"" + std::string(bits) + "\" (expected one digit 0-7 for each of " +
                      std::to_string(c.buttons.size()) + " buttons)");
    for (char b : bits) f.controls.buttons.push_back(uint8_t(b - '0'));
    // Each axis takes two numbers: an even i adds an entry with x, the odd i after it fills in y.
    // Two axes therefore read four values.
    for (size_t i = 0; i < c.axes.size() * 2; ++i) {
      float v = finite(t.word("axis value"), "axis value");
      if (std::abs(v) > kAxisLimit) throw LineError("axis value " + floatText(v) + " is beyond -1000 to 1000");
      if (i % 2 == 0) f.controls.axes.emplace_back(v, 0);
      else f.controls.axes.back().y = v;
    }
    t.expectEnd();
    out_.frames.push_back(std::move(f));
  }

  void keyLine(Tokens& t) {
    std::string name(t.word("key"));
    if (!Keyboard::isKeyName(name)) throw LineError("unknown key \"" + name + "\"");
    int bits = integer<int>(t.word("key bits"), "key bits");
    if (bits < 1 || bits > 7) throw LineError("key bits " + std::to_string(bits) + " (expected 1 to 7)");
    t.expectEnd();
    auto& keys = out_.frames.back().keys;
    // Names must rise strictly, so comparing with the previous key is enough to catch both a wrong
    // order and a duplicate.
    if (!keys.empty() && keys.back().first >= name) throw LineError("key \"" + name + "\" out of order or twice");
    keys.emplace_back(name, uint8_t(bits));
  }

  void action(Tokens& t) {
    ReplayAction a;
    std::string_view when = t.word("before or in");
    if (when == "before") a.when = When::BeforeFrame;
    else if (when == "in") a.when = When::InFrame;
    else throw LineError("expected before or in, found \"" + std::string(when) + "\"");
    std::string_view verb = t.word("action");
    // a.verb starts out as Click, so the verb alone cannot tell a match from no match; known does.
    bool known = false;
    for (Verb v : {Verb::Click, Verb::Type, Verb::OpenMenu, Verb::CloseMenu, Verb::MenuEntry})
      if (verb == verbName(v)) a.verb = v, known = true;
    if (!known)
      throw LineError("unknown action \"" + std::string(verb) + "\" (expected click, type, open-menu, close-menu or menu)");
    if (a.verb == Verb::Click || a.verb == Verb::Type) a.name = t.quoted("object name");
    if (a.verb == Verb::MenuEntry) a.name = t.quoted("menu entry");
    if (a.verb == Verb::Type) a.text = t.quoted("text");
    t.expectEnd();
    out_.frames.back().actions.push_back(std::move(a));
  }

  // The answers keep the order of their lines, because ReplayPlayer::answer hands them out one
  // after another.
  void fileLine(Tokens& t) {
    std::string path = t.quoted("file name");
    std::string_view there = t.word("0 or 1");
    if (there != "0" && there != "1") throw LineError("expected 0 or 1, found \"" + std::string(there) + "\"");
    t.expectEnd();
    out_.frames.back().files.emplace_back(std::move(path), there == "1");
  }

  void pulseLine(Tokens& t) {
    ReplayFrame& f = out_.frames.back();
    // An empty pulse means none was taken, so a filled one shows that this frame already had its
    // line.
    if (!f.pulse.empty()) throw LineError("a second pulse for one frame");
    f.pulse = hex16(t, "pulse");
    t.expectEnd();
  }

  void end(std::string_view l, uint64_t checksum) {
    Tokens t(l);
    t.word("end");
    // Also catches a file whose first line is the end line, since run() sends that line here and
    // not to magic().
    if (step_ < kFrames) throw LineError("the end line comes before the header is complete");
    int64_t frames = integer<int64_t>(t.word("frame count"), "frame count");
    // The count is compared before the checksum, so missing frames are reported as such and not as
    // a general mismatch.
    if (frames != int64_t(out_.frames.size()))
      throw LineError("the end line counts " + std::to_string(frames) + " frames, the file holds " +
                      std::to_string(out_.frames.size()));
    out_.endState = hex16(t, "end state");
    std::string sum = hex16(t, "checksum");
    t.expectEnd();
    if (sum != Fnv1a::hexOf(checksum))
      throw LineError("the checksum does not match: the file was changed or damaged after it was recorded");
  }

  // The order matters: the code compares with kFrames and subtracts kSeed. kSets is no stage of
  // its own; it stands after kFrames and only serves as a case in take(), and step_ never holds
  // it.
  enum Step { kMagicLine, kSeed, kContent, kScene, kSaveDir, kStore, kButtons, kAxes, kFrames, kSets };

  std::string_view text_;
  int line_ = 0;
  int step_ = kMagicLine;
  int version_ = Replay::kVersion;
  Replay out_;
};

}  // namespace

std::optional<Replay> Replay::parse(std::string_view text, const std::string& fileName, std::string& error) {
  // The parser lives outside the try block so that the handler can still ask it for the line it
  // stopped at. Only LineError is turned into a message; other exceptions pass through to the
  // caller.
  Parser p(text);
  try {
    return p.run();
  } catch (const LineError& e) {
    error = fileName + ":" + std::to_string(p.line()) + ": " + e.what();
    return std::nullopt;
  }
}

std::optional<Replay> Replay::load(const std::filesystem::path& path, std::string& error) {
  std::string text;
  if (!readInputFile(path, "replay", text, error)) return std::nullopt;
  return parse(text, path.string(), error);
}

// Writes the records in the order Parser::take demands, with the newest version number. Control
// names go out unquoted and separated by blanks, so a name must not contain one. dump() without an
// indent keeps the store on a single line.
std::string Replay::headerText(const ReplayHeader& h) {
  std::string s = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
  s += "seed " + std::to_string(h.seed) + "\n";
  s += "content " + h.content + "\n";
  s += "scene " + quote(h.scene) + "\n";
  s += "save-dir " + quote(h.saveDir) + "\n";
  s += "store " + h.store.dump() + "\n";
  for (const std::string& set : h.sets) s += "set " + quote(set) + "\n";
  s += "buttons" + names(h.controls.buttons) + "\n";
  s += "axes" + names(h.controls.axes) + "\n";
  return s;
}

// A frame of 0.5 s with button bits 1 and 0 and one axis at (0, 1) becomes "f 0.5 10 0 1". The
// other records follow on lines of their own, which the parser adds to this frame.
std::string Replay::frameText(const ReplayFrame& f) {
  std::string s = "f " + floatText(f.dt);
  if (!f.controls.buttons.empty()) s += " ";
  // The mask keeps each button to one digit from 0 to 7, the form Parser::frame checks.
  for (uint8_t b : f.controls.buttons) s += char('0' + (b & 7));
  for (Vec2 a : f.controls.axes) s += " " + floatText(a.x) + " " + floatText(a.y);
  s += "\n";
  for (const auto& [name, bits] : f.keys) s += "k " + name + " " + std::to_string(int(bits)) + "\n";
  for (const ReplayAction& a : f.actions) {
    s += std::string("a ") + (a.when == When::BeforeFrame ? "before " : "in ") + verbName(a.verb);
    if (a.verb == Verb::Click || a.verb == Verb::Type || a.verb == Verb::MenuEntry) s += " " + quote(a.name);
    if (a.verb == Verb::Type) s += " " + quote(a.text);
    s += "\n";
  }
  for (const auto& [path, there] : f.files) s += "e " + quote(path) + (there ? " 1\n" : " 0\n");
  if (!f.pulse.empty()) s += "p " + f.pulse + "\n";
  return s;
}

std::string Replay::endText(int64_t frames, const std::string& endState, uint64_t checksum) {
  return "end " + std::to_string(frames) + " " + endState + " " + Fnv1a::hexOf(checksum) + "\n";
}

// An ordered_json keeps its keys in insertion order, so the hash depends on the order in which the
// dump was built as well as on its values.
std::string endStateOf(const nlohmann::ordered_json& dump) { return Fnv1a().add(dump.dump()).hex(); }

namespace {
// Hashes the value's bytes as they lie in memory, so the comparison is exact: 0.0 and -0.0 give
// different hashes. T should be a plain value without padding, whose bytes would be arbitrary.
template <typename T>
void addBits(Fnv1a& h, const T& v) {
  h.add(std::string_view(reinterpret_cast<const char*>(&v), sizeof v));
}
}  // namespace

// The set of values, their types and their order all shape the result. Changing any of them makes
// the pulses in existing recordings differ, and the player stops at the first that does.
std::string statePulse(const Engine& engine) {
  Fnv1a h;
  const Time& time = engine.time();
  addBits(h, time.gameTime);
  addBits(h, time.timeScale);
  addBits(h, engine.random().peek());
  // Without a scene the pulse covers only the clocks and the random generator. Objects are added
  // in the scene's own order, so the same objects in another order give another pulse.
  if (const Scene* scene = engine.scene()) {
    h.add(scene->name());
    for (const Object* o : scene->objects()) {
      addBits(h, o->id());
      addBits(h, o->activeInHierarchy());
      const Vec3 p = o->transform().position();
      addBits(h, p.x);
      addBits(h, p.y);
      addBits(h, p.z);
    }
  }
  return h.hex();
}

}  // namespace nw
