#pragma once
// A text entry box. The text is kept byte for byte as given (UTF-8, quotes,
// backslashes): what a player or a script typed is what the game reads. Text that
// is not UTF-8 is refused whole, and control characters are left out.
#include <string>

#include "engine/core/Object.h"

namespace nw {

class InputField : public Component {
  NW_COMPONENT(InputField)
 public:
  std::string text;
  std::string placeholder;  // shown while the text is empty
  int32_t characterLimit = 0;  // in characters (UTF-8 code points); 0 = no limit
  bool interactable = true;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0};  // from the anchor, in UI points (x right, y up)
  Vec2 size{240, 40};  // pixels
  float fontSize = 24;

  // Stores the text as given less its control characters, cut after characterLimit characters (never inside one);
  // false, leaving the text as it was, when `t` is not UTF-8.
  bool setText(const std::string& t);
  // What to draw: the text, or the placeholder while there is none.
  const std::string& shownText() const { return text.empty() ? placeholder : text; }

  void reflect(Reflector& r) override;
};

// The first `limit` code points of a UTF-8 string (all of it when it is shorter).
std::string truncateUtf8(const std::string& s, size_t limit);

}  // namespace nw
