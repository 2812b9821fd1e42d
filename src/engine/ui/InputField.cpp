#include "engine/ui/InputField.h"

#include "engine/core/Utf8.h"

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

bool InputField::setText(const std::string& t) {
  if (!isUtf8(t)) return false;  // the name is saved and dumped: bytes that are not text never get in
  // One line of text: a control byte (ESC, BEL, a newline) is never typed on
  // purpose, and in a saved name it would reach terminals and logs.
  std::string line;
  for (char c : t)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) line += c;
  text = characterLimit > 0 ? truncateUtf8(line, size_t(characterLimit)) : std::move(line);
  return true;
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
