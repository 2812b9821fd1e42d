/*
 * Keeps a state per button name and answers from its frame stamps; queries go through find(),
 * which never adds an entry, so an unknown name simply reads as up.
 */
#include "engine/input/ButtonStates.h"

#include <algorithm>

namespace nw {

void ButtonStates::release(const std::string& name, int64_t frame) {
  auto it = states_.find(name);
  if (it != states_.end()) it->second.release(frame);
}

void ButtonStates::releaseAll(int64_t frame) {
  // Buttons already up ignore this, so they gain no false up edge.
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

std::vector<std::pair<std::string, uint8_t>> ButtonStates::snapshot(int64_t frame) const {
  std::vector<std::pair<std::string, uint8_t>> out;
  for (const auto& [name, s] : states_)
    if (uint8_t b = s.bits(frame)) out.emplace_back(name, b);
  // The hash map has no dependable order; sorting makes equal states give equal lists.
  std::sort(out.begin(), out.end());
  return out;
}

void ButtonStates::restore(const std::vector<std::pair<std::string, uint8_t>>& buttons, int64_t frame) {
  states_.clear();
  // Bits 3 at frame 10 give a held button with downFrame 10, so frame 11 reads it as held without
  // a new press.
  for (const auto& [name, bits] : buttons) states_[name] = ButtonState::fromBits(bits, frame);
}

}  // namespace nw
