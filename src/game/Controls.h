#pragma once
namespace nw {
// The game's on-screen controls: fireBtn held to shoot, jumpBtn and altBtn pressed,
// Joystick to move and Touchpad to look. Declared before any engine runs.
void declareGameControls();
}  // namespace nw
