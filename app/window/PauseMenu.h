#pragma once
// The pause menu (Esc): resume, restart the level, back to level select, quit, and
// the player's settings. While it is open the game does not advance.
#include "PlayerSettings.h"
#include "engine/core/Math.h"

struct ImFont;

namespace nw {

class PauseMenu {
 public:
  enum class Action { None, Resume, Restart, LevelSelect, Quit };

  bool isOpen() const { return open_; }
  void setOpen(bool open) { open_ = open; }

  // Draws the menu when open. `settings` changes live; `save` turns true when a
  // change is complete (a slider let go, a box ticked) and should be written.
  Action draw(PlayerSettings& settings, bool& save, Vec2 screen, ImFont* titleFont);
  // Whether a point is on the menu (it takes every pointer while open).
  bool covers(Vec2) const { return open_; }

 private:
  bool open_ = false;
  bool showSettings_ = false;
};

}  // namespace nw
