#include "engine/ui/Text.h"

#include "engine/core/Engine.h"

namespace nw {

bool textAlignFromName(const std::string& name, TextAlign& out) {
  if (name == "left") {
    out = TextAlign::Left;
  } else if (name == "center") {
    out = TextAlign::Center;
  } else if (name == "right") {
    out = TextAlign::Right;
  } else {
    return false;
  }
  return true;
}

TextAlign TextElement::align() const {
  TextAlign a = TextAlign::Left;
  textAlignFromName(alignment, a);
  return a;
}

void TextElement::setUp() {
  TextAlign a;
  if (!textAlignFromName(alignment, a))
    engine().reportContentError(object().path() + ": " + typeName() + ".alignment: \"" + alignment +
                                "\" is not left, center or right");
}

void TextElement::reflect(Reflector& r) {
  r.pub("text", text);
  r.pub("fontSize", fontSize);
  r.pub("color", color);
  r.pub("anchor", anchor);
  r.pub("pivot", pivot);
  r.pub("offset", offset);
  r.pub("alignment", alignment);
  r.pub("worldSpace", worldSpace);
  r.pub("worldOffset", worldOffset);
}

}  // namespace nw
