#pragma once
// Keyboard state by engine key name: "a".."z", "0".."9", "f1".."f12", "escape",
// "space", "return", "tab", "backspace", "delete", "up", "down", "left", "right", "shift",
// "ctrl", "alt". The window client maps its key codes to these names. Edges follow
// the same frame rule as the touch controls (ButtonStates.h).
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/ButtonStates.h"

namespace nw {

class Keyboard : public EngineService {
 public:
  // One of the names above (lower case).
  static bool isKeyName(const std::string& name);

  explicit Keyboard(Engine& engine) : engine_(engine) {}

  bool keyDown(const std::string& name) const;  // went down this frame
  bool key(const std::string& name) const;      // held
  bool keyUp(const std::string& name) const;    // went up this frame

  void press(const std::string& name);
  void release(const std::string& name);
  void releaseAll();

  // For replays: every key this frame reads as anything but up (name, ButtonState bits),
  // and making this frame read exactly those.
  std::vector<std::pair<std::string, uint8_t>> snapshot() const { return keys_.snapshot(frame()); }
  void restore(const std::vector<std::pair<std::string, uint8_t>>& keys) { keys_.restore(keys, frame()); }

 private:
  int64_t frame() const { return engine_.time().frame; }
  Engine& engine_;
  ButtonStates keys_;
};

}  // namespace nw
