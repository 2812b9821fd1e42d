/*
 * Maps one SDL event to what the game should do about it: pause, save, drop caches, log a line, or
 * change whether it counts as hidden. It keeps no state and carries nothing out itself; that is
 * left to the caller.
 */
#include "AppLifecycle.h"

namespace nw {

namespace {

// The braces follow the field order: pause, save, dropCaches, why, hidden. hidden stays unset
// here, as a window without focus may still be in view.
LifecycleResponse leave(const char* why) { return {true, true, false, why, std::nullopt}; }

LifecycleResponse background(const char* why) { return {true, true, false, why, true}; }

LifecycleResponse windowEvent(const SDL_WindowEvent& w, uint32_t window) {
  if (w.windowID != window) return {};
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: return leave("window lost focus: paused and saved");
    case SDL_WINDOWEVENT_MINIMIZED: return leave("window minimised: paused and saved");
    case SDL_WINDOWEVENT_HIDDEN: return leave("window hidden: paused and saved");
    default: return {};
  }
}

}  // namespace

LifecycleResponse respondToLifecycle(const SDL_Event& e, uint32_t window) {
  switch (e.type) {
    // Both: a system may send only one of them, and the first may be the last
    // moment the process has.
    case SDL_APP_WILLENTERBACKGROUND: return background("going to the background: paused and saved");
    case SDL_APP_DIDENTERBACKGROUND: return background("in the background: paused and saved");
    case SDL_APP_DIDENTERFOREGROUND: return {true, false, false, "back in the foreground: staying paused", false};
    case SDL_APP_TERMINATING: return {false, true, false, "the system is ending the game: saved", std::nullopt};
    case SDL_APP_LOWMEMORY: return {false, false, true, "low memory: dropping what can be rebuilt", std::nullopt};
    case SDL_WINDOWEVENT: return windowEvent(e.window, window);
    default: return {};
  }
}

}  // namespace nw
