#pragma once
// Pressed / released states with their edges, stamped with the engine frame they
// happened in. Stamping (rather than diffing once per frame) makes an edge belong
// to the frame it was fed in no matter which service feeds it or in what order
// the services' frameStart hooks run: a press fed during frame N's frameStart, or
// between frame N-1 and frame N by the window client, reads as "went down" for all
// of frame N and not in frame N+1. A tap shorter than a frame still shows its
// down (and its up) edge.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nw {

// One button or key.
struct ButtonState {
  bool isHeld = false;
  int64_t downFrame = -1;
  int64_t upFrame = -1;

  void press(int64_t frame) {
    if (isHeld) return;  // key repeat from a device is not a new press
    isHeld = true;
    downFrame = frame;
  }
  void release(int64_t frame) {
    if (!isHeld) return;
    isHeld = false;
    upFrame = frame;
  }
  bool wentDown(int64_t frame) const { return downFrame == frame; }
  bool wentUp(int64_t frame) const { return upFrame == frame; }

  // What `frame` reads of it, as bits (replays store these): held, went down, went up.
  enum : uint8_t { kHeld = 1, kWentDown = 2, kWentUp = 4 };
  uint8_t bits(int64_t frame) const {
    return uint8_t((isHeld ? kHeld : 0) | (wentDown(frame) ? kWentDown : 0) | (wentUp(frame) ? kWentUp : 0));
  }
  // The state that `frame` reads as `bits`.
  static ButtonState fromBits(uint8_t bits, int64_t frame) {
    return {(bits & kHeld) != 0, (bits & kWentDown) ? frame : -1, (bits & kWentUp) ? frame : -1};
  }
};

// Buttons by name, made on first use (the keyboard's keys).
class ButtonStates {
 public:
  void press(const std::string& name, int64_t frame) { states_[name].press(frame); }
  void release(const std::string& name, int64_t frame);
  void releaseAll(int64_t frame);

  bool held(const std::string& name) const;
  bool wentDown(const std::string& name, int64_t frame) const;
  bool wentUp(const std::string& name, int64_t frame) const;

  // Every button that `frame` reads as anything but up and still, by name, in name order.
  std::vector<std::pair<std::string, uint8_t>> snapshot(int64_t frame) const;
  // Makes `frame` read exactly these (every other button up and still).
  void restore(const std::vector<std::pair<std::string, uint8_t>>& buttons, int64_t frame);

 private:
  const ButtonState* find(const std::string& name) const;
  std::unordered_map<std::string, ButtonState> states_;
};

}  // namespace nw
