#pragma once
// The UI actions a player takes: a button clicked, a field typed into, the pause
// menu opened, shut or clicked. The window, input scripts and replays all act
// through here, so each action happens the same way whoever takes it, and a replay
// being recorded notes it in the frame it happened in.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PauseMenu.h"

namespace nw {

struct UiInput {
  // False when the button cannot be clicked now (nothing happens then).
  static bool click(Button& b);
  // False, leaving the text as it was, when the text is not UTF-8.
  static bool type(InputField& f, const std::string& text);
  static void setMenuOpen(PauseMenu& menu, bool open);
  // False when the menu shows no such entry now.
  static bool clickMenu(PauseMenu& menu, const std::string& entry);
};

}  // namespace nw
