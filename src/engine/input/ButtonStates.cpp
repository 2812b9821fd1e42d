#include "engine/input/ButtonStates.h"

namespace nw {

void ButtonStates::release(const std::string& name, int64_t frame) {
  auto it = states_.find(name);
  if (it != states_.end()) it->second.release(frame);
}

void ButtonStates::releaseAll(int64_t frame) {
  for (auto& [name, s] : states_) s.release(frame);
}

const ButtonState* ButtonStates::find(const std::string& name) const {
  auto it = states_.find(name);
  return it == states_.end() ? nullptr : &it->second;
}

bool ButtonStates::held(const std::string& name) const {
  const ButtonState* s = find(name);
  return s && s->isHeld;
}

bool ButtonStates::wentDown(const std::string& name, int64_t frame) const {
  const ButtonState* s = find(name);
  return s && s->wentDown(frame);
}

bool ButtonStates::wentUp(const std::string& name, int64_t frame) const {
  const ButtonState* s = find(name);
  return s && s->wentUp(frame);
}

}  // namespace nw
