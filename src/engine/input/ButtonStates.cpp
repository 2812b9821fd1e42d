#include "engine/input/ButtonStates.h"

namespace nw {

void ButtonStates::press(const std::string& name, int64_t frame) {
  State& s = states_[name];
  if (s.held) return;  // key repeat from a device is not a new press
  s.held = true;
  s.downFrame = frame;
}

void ButtonStates::release(const std::string& name, int64_t frame) {
  auto it = states_.find(name);
  if (it == states_.end() || !it->second.held) return;
  it->second.held = false;
  it->second.upFrame = frame;
}

void ButtonStates::releaseAll(int64_t frame) {
  for (auto& [name, s] : states_) {
    if (!s.held) continue;
    s.held = false;
    s.upFrame = frame;
  }
}

const ButtonStates::State* ButtonStates::find(const std::string& name) const {
  auto it = states_.find(name);
  return it == states_.end() ? nullptr : &it->second;
}

bool ButtonStates::held(const std::string& name) const {
  const State* s = find(name);
  return s && s->held;
}

bool ButtonStates::wentDown(const std::string& name, int64_t frame) const {
  const State* s = find(name);
  return s && s->downFrame == frame;
}

bool ButtonStates::wentUp(const std::string& name, int64_t frame) const {
  const State* s = find(name);
  return s && s->upFrame == frame;
}

}  // namespace nw
