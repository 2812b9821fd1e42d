/*
 * Declares the names of three touch buttons and two touch axes.
 */
#include "game/Controls.h"

#include "engine/input/TouchControls.h"

namespace nw {

void declareGameControls() {
  declareControls({.buttons = {"fireBtn", "jumpBtn", "altBtn"}, .axes = {"Joystick", "Touchpad"}});
}

}  // namespace nw
