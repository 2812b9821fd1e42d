#pragma once
// How far the player's view turns for a touchpad unit in a frame. The player's look
// and the bot that steers it through the touchpad both work with it.
namespace nw {

inline constexpr float kLookDegreesPerUnit = 12;

}  // namespace nw
