#include "engine/ui/InputField.h"

namespace nw {

std::string truncateUtf8(const std::string& s, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Continuation bytes (10xxxxxx) belong to the character before them.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (count == limit) return s.substr(0, i);
    ++count;
  }
  return s;
}

void InputField::setText(const std::string& t) {
  text = characterLimit > 0 ? truncateUtf8(t, size_t(characterLimit)) : t;
}

void InputField::reflect(Reflector& r) {
  r.pub("text", text);
  r.pub("placeholder", placeholder);
  r.pub("characterLimit", characterLimit);
  r.pub("interactable", interactable);
  r.pub("anchor", anchor);
  r.pub("pivot", pivot);
  r.pub("offset", offset);
  r.pub("size", size);
  r.pub("fontSize", fontSize);
}

}  // namespace nw
