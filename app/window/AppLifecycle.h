#pragma once
// What the system tells the game about its place on screen, and what the game does
// about it. A phone may end a game in the background without another word, so going
// there pauses and writes the record at once; a desktop window that loses focus or
// is minimised does the same, so nothing plays on unseen. Coming back stays paused:
// the player resumes when ready, not the moment the app reappears. Low memory drops
// what can be rebuilt.
//
//   LifecycleResponse r = respondToLifecycle(event, SDL_GetWindowID(window));
//   if (r.pause) open the pause menu;  if (r.save) store.save();  ...
#include <cstdint>
#include <optional>

#include <SDL.h>

namespace nw {

struct LifecycleResponse {
  bool pause = false;       // open the pause menu (it stays open if it is)
  bool save = false;        // write the record now
  bool dropCaches = false;  // free what can be made again
  const char* why = nullptr;  // a line for the log, or nullptr for events that change nothing
  // Out of sight from now on (true), back in sight (false), or no change (unset): the
  // client draws nothing while hidden and idles between frames.
  std::optional<bool> hidden;
};

// `window` is our window's id: focus and minimise events of other windows are not ours.
LifecycleResponse respondToLifecycle(const SDL_Event& e, uint32_t window);

}  // namespace nw
