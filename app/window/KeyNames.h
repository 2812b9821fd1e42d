#pragma once
// SDL key codes to the engine's key names ("a", "f1", "space", ...); empty for a
// key the engine has no name for.
#include <string>

#include <SDL.h>

namespace nw {

std::string engineKeyName(SDL_Keycode key);

}  // namespace nw
