#pragma once
// A label whose text carries simple markup, so one string can colour the number
// in "POWER <color=#ff0>3</color>":
//   <color=#rgb|#rgba|#rrggbb|#rrggbbaa|name> ... </color>
//   <b> ... </b>   <i> ... </i>   <size=N> ... </size>  (N in pixels, or N% of the label's size)
// Anything else that looks like a tag, a malformed tag, or a closing tag with
// nothing open is shown literally, so "a < b" stays readable and a typo in the
// markup is visible on screen instead of swallowing text.
#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace nw {

// A stretch of text drawn in one style.
struct TextRun {
  std::string text;
  Vec4 color{1, 1, 1, 1};
  float size = 24;
  bool bold = false;
  bool italic = false;
};

class RichText : public TextElement {
  NW_COMPONENT(RichText)
 public:
  // The text without its markup.
  std::string plainText() const;
  // The text cut into runs of one style, starting from the label's colour and size.
  std::vector<TextRun> runs() const;
};

// The markup parser behind RichText, usable on any string.
std::vector<TextRun> parseRichText(const std::string& text, Vec4 baseColor, float baseSize);
std::string stripRichText(const std::string& text);

}  // namespace nw
