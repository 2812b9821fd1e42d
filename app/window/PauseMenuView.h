#pragma once
// Draws the game's pause menu (engine/ui/PauseMenu) with ImGui: its entries as
// buttons that click the model, and on the settings page the player's own
// options (look, sound, screen). It sizes itself to the window, so every label
// reads whole on a wide desktop window and on a phone held upright.
#include "PlayerSettings.h"
#include "engine/core/Math.h"

struct ImFont;

namespace nw {

class PauseMenu;

class PauseMenuView {
 public:
  // Between ImGui::NewFrame and ImGui::Render, when the menu is open. `settings`
  // changes live; `save` turns true when a change is complete (a slider let go,
  // a box ticked) and should be written.
  void draw(PauseMenu& menu, PlayerSettings& settings, bool& save, Vec2 screen, ImFont* titleFont);
};

}  // namespace nw
