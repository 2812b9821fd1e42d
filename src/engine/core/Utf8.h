#pragma once
// Text entering the game (content, --set, scripts, typed text) must be UTF-8. One
// rule everywhere: text that is not is refused where it enters, with a message
// naming the place; nothing downstream (the state dump, labels) ever sees it.
#include <cstddef>
#include <string>
#include <string_view>

namespace nw {

// The byte offset of the first byte that is not part of well-formed UTF-8 (no
// overlong forms, no surrogates, nothing past U+10FFFF), or npos.
size_t invalidUtf8At(std::string_view s);
inline bool isUtf8(std::string_view s) { return invalidUtf8At(s) == std::string_view::npos; }
// "byte 7 is not UTF-8 text", for messages.
std::string utf8Problem(std::string_view s);
// `s` as it may reach a terminal: control characters (ESC, BEL, NUL, the C1 ones a
// terminal also obeys) and bytes that are not UTF-8 become \xNN, so a name in
// content or a script can neither retitle nor clear the player's terminal. Line
// breaks stay: messages of several lines are meant.
std::string terminalText(std::string_view s);

}  // namespace nw
