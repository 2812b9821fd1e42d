/*
 * Lists the fields that Text and RichText share once, in the base class whose reflect() both
 * inherit.
 */
#include "engine/ui/Text.h"

namespace nw {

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
