#pragma once
// The window's input events, handed out a frame at a time so that none is lost
// at any frame rate. The UI reads keys as "down at the start of a frame": a key
// pressed and released between two frames (a quick Backspace, at a low frame
// rate) would never be seen down. So a frame takes events in order until one
// would change a key or a mouse button a second time; that one and everything
// after it wait for the next frame. An editing key (Backspace, the arrows, a
// modifier: anything that types no character) also ends its frame, so text typed
// after it is not applied before it.
#include <cstddef>
#include <deque>
#include <vector>

#include <SDL.h>

namespace nw {

class InputEventQueue {
 public:
  // Far more than a frame's worth; a stall longer than that delivers late rather
  // than never catching up.
  static constexpr size_t kMostWaiting = 1024;

  void push(const SDL_Event& e) { waiting_.push_back(e); }
  // The events of this frame, in the order they came.
  std::vector<SDL_Event> takeFrame();
  size_t waiting() const { return waiting_.size(); }

 private:
  std::deque<SDL_Event> waiting_;
};

}  // namespace nw
