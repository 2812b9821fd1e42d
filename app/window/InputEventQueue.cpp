/*
 * Moves events from the front of waiting_ into one frame's list, noting per call which keys and
 * mouse buttons have already changed so as to know where to stop. Whatever push added beyond that
 * point stays queued in order.
 */
#include "InputEventQueue.h"

#include <algorithm>

namespace nw {

namespace {

bool typesNoCharacter(SDL_Keycode code) { return code < 0x20 || code >= 0x7f; }

}  // namespace

std::vector<SDL_Event> InputEventQueue::takeFrame() {
  std::vector<SDL_Event> out;
  if (waiting_.size() > kMostWaiting) {
    out.assign(waiting_.begin(), waiting_.end());
    waiting_.clear();
    return out;
  }
  std::vector<SDL_Scancode> keysChanged;
  std::vector<Uint8> buttonsChanged;
  auto seen = [](auto& list, auto value) {
    if (std::find(list.begin(), list.end(), value) != list.end()) return true;
    list.push_back(value);
    return false;
  };
  while (!waiting_.empty()) {
    const SDL_Event& e = waiting_.front();
    bool endsFrame = false;
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && !e.key.repeat) {
      // Stopping before the pop keeps the second change at the front: A down, A up takes two
      // frames.
      if (seen(keysChanged, e.key.keysym.scancode)) break;
      endsFrame = e.type == SDL_KEYDOWN && typesNoCharacter(e.key.keysym.sym);
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
      if (seen(buttonsChanged, e.button.button)) break;
    }
    out.push_back(e);
    waiting_.pop_front();
    if (endsFrame) break;
  }
  return out;
}

}  // namespace nw
