/*
 * Walks the markup once from left to right and cuts it into runs of one style. parseRichText()
 * picks out each candidate tag, and Styles::apply() either updates the style and returns true, or
 * leaves it untouched and returns false, which makes the bracket plain text. append() gives each
 * stretch the style in force at that point. Colour, size, bold and italic are tracked separately,
 * so tags of different kinds may overlap, and an unclosed tag lasts to the end of the text.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace nw {

namespace {

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "#rgb", "#rgba" (one digit per channel) or "#rrggbb", "#rrggbbaa".
std::optional<Vec4> hexColor(std::string_view s) {
  if (s.empty() || s[0] != '#') return std::nullopt;
  s.remove_prefix(1);
  // Three or four digits mean one per channel, six or eight mean two; 0 marks any other length as
  // no colour.
  size_t width = (s.size() == 3 || s.size() == 4) ? 1 : (s.size() == 6 || s.size() == 8) ? 2 : 0;
  if (width == 0) return std::nullopt;
  // Alpha stays 1 when only three channels are given.
  Vec4 c{1, 1, 1, 1};
  for (size_t ch = 0; ch * width < s.size(); ++ch) {
    int v = 0;
    for (size_t k = 0; k < width; ++k) {
      auto d = hexDigit(s[ch * width + k]);
      if (!d) return std::nullopt;
      v = v * 16 + *d;
    }
    // Dividing by the largest value of each width makes both forms agree: "8" gives 8/15 and "88"
    // gives 136/255, the same shade.
    c[int(ch)] = width == 1 ? float(v) / 15.0f : float(v) / 255.0f;
  }
  return c;
}

// Names match exactly, in lower case; "Red" is no colour, so its tag is shown as text.
std::optional<Vec4> namedColor(std::string_view s) {
  struct Named {
    const char* name;
    Vec4 color;
  };
  static const Named kNames[] = {
      {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},        {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},      {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Named& n : kNames)
    if (s == n.name) return n.color;
  return std::nullopt;
}

// Strips one matching pair of quotes. A lone or mismatched quote stays and makes the value fail to
// parse.
std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::optional<float> sizeValue(std::string_view v, float base) {
  bool percent = !v.empty() && v.back() == '%';
  if (percent) v.remove_suffix(1);
  float f = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // The whole value must be a number, so "12px" fails. The finite check is needed because
  // from_chars also accepts "inf" and "nan".
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f) || f <= 0) return std::nullopt;
  // With a base of 24, "50%" gives 12, while "50" gives 50.
  return percent ? base * f / 100.0f : f;
}

// The style stacks while walking the markup.
struct Styles {
  // The bottom entry of both stacks is the label's own style, pushed before parsing starts, so
  // back() is valid throughout.
  std::vector<Vec4> colors;
  std::vector<float> sizes;
  // Depths rather than flags: bold opened twice needs two closing tags to end.
  int bold = 0;
  int italic = 0;

  // Applies the tag body (without the angle brackets); false when it is not markup.
  bool apply(std::string_view tag) {
    if (tag == "b") return open(bold);
    if (tag == "i") return open(italic);
    if (tag == "/b") return close(bold);
    if (tag == "/i") return close(italic);
    if (tag == "/color") return pop(colors);
    if (tag == "/size") return pop(sizes);
    if (tag.starts_with("color=")) {
      std::string_view v = unquote(tag.substr(6));
      auto c = hexColor(v);
      if (!c) c = namedColor(v);
      if (c) colors.push_back(*c);
      return c.has_value();
    }
    if (tag.starts_with("size=")) {
      auto s = sizeValue(unquote(tag.substr(5)), sizes.back());
      if (s) sizes.push_back(*s);
      return s.has_value();
    }
    return false;
  }
  static bool open(int& depth) {
    ++depth;
    return true;
  }
  static bool close(int& depth) {
    if (depth == 0) return false;
    --depth;
    return true;
  }
  template <class V>
  static bool pop(V& stack) {
    if (stack.size() <= 1) return false;  // the label's own style is never closed
    stack.pop_back();
    return true;
  }
  TextRun style() const {
    TextRun r;
    r.color = colors.back();
    r.size = sizes.back();
    r.bold = bold > 0;
    r.italic = italic > 0;
    return r;
  }
};

bool sameStyle(const TextRun& a, const TextRun& b) {
  return a.color == b.color && a.size == b.size && a.bold == b.bold && a.italic == b.italic;
}

void append(std::vector<TextRun>& runs, const Styles& s, std::string_view text) {
  if (text.empty()) return;
  TextRun r = s.style();
  // Joins pieces split by a literal bracket: "a < b" arrives as "a ", "<" and " b" but ends up as
  // one run.
  if (!runs.empty() && sameStyle(runs.back(), r)) {
    runs.back().text.append(text);
    return;
  }
  r.text = std::string(text);
  runs.push_back(std::move(r));
}

}  // namespace

std::vector<TextRun> parseRichText(const std::string& text, Vec4 baseColor, float baseSize) {
  Styles styles;
  styles.colors.push_back(baseColor);
  styles.sizes.push_back(baseSize);
  std::vector<TextRun> runs;
  std::string_view s(text);
  size_t pos = 0;
  while (pos < s.size()) {
    size_t open = s.find('<', pos);
    if (open == std::string_view::npos) {
      append(runs, styles, s.substr(pos));
      break;
    }
    append(runs, styles, s.substr(pos, open - pos));
    size_t close = s.find('>', open + 1);
    size_t nextOpen = s.find('<', open + 1);
    // Another '<' before the '>' means this one starts no tag, so a stray bracket does not spoil a
    // real tag after it.
    bool isTag = close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close) &&
                 styles.apply(s.substr(open + 1, close - open - 1));
    if (isTag) {
      pos = close + 1;
    } else {
      append(runs, styles, s.substr(open, 1));
      // Steps past the bracket alone, so what follows is scanned again.
      pos = open + 1;
    }
  }
  return runs;
}

std::string stripRichText(const std::string& text) {
  std::string out;
  // The colour and size passed here are arbitrary, since only the text of each run is kept.
  for (const TextRun& r : parseRichText(text, Vec4(1), 1)) out += r.text;
  return out;
}

std::string RichText::plainText() const { return stripRichText(text); }

std::vector<TextRun> RichText::runs() const { return parseRichText(text, color, fontSize); }

}  // namespace nw
