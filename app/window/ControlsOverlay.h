#pragma once
// Draws the on-screen controls over the game: the three round buttons (lit while
// held), and the joystick's base and knob where a finger holds it.
#include "OnScreenControls.h"

namespace nw {

void drawControlsOverlay(const OnScreenControls& controls, float alpha);

}  // namespace nw
