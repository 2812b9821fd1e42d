#pragma once
// Screen labels. The HUD's "LIFE: 100" and an enemy's floating life share one
// layout model; the window client turns it into draw calls.
#include <string>

#include "engine/core/Object.h"

namespace nw {

enum class TextAlign { Left, Center, Right };
NW_ENUM_NAMES(TextAlign, "left", "center", "right")

// Layout and style shared by plain and rich labels. Not a component type of its
// own in content: authors pick Text or RichText.
class TextElement : public Component {
 public:
  std::string text;
  float fontSize = 24;
  Vec4 color{1, 1, 1, 1};
  Vec2 anchor{0.5f, 0.5f};  // point of the screen, 0..1 with (0, 0) bottom left
  Vec2 pivot{0.5f, 0.5f};   // point of the label's box that sits on the anchor
  Vec2 offset{0};           // from the anchor, in UI points (x right, y up)
  TextAlign alignment = TextAlign::Left;
  // Drawn at the object's position (plus worldOffset) instead of at the anchor.
  bool worldSpace = false;
  Vec3 worldOffset{0};

  TextAlign align() const { return alignment; }
  void setText(std::string t) { text = std::move(t); }

  void reflect(Reflector& r) override;
};

class Text : public TextElement {
  NW_COMPONENT(Text)
};

}  // namespace nw
