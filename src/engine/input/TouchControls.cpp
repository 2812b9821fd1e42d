#include "engine/input/TouchControls.h"

#include <algorithm>

namespace nw {

bool TouchControls::isButton(const std::string& name) {
  return std::find(kButtons.begin(), kButtons.end(), name) != kButtons.end();
}

bool TouchControls::isAxis(const std::string& name) {
  return std::find(kAxes.begin(), kAxes.end(), name) != kAxes.end();
}

bool TouchControls::buttonDown(const std::string& name) const { return buttons_.wentDown(name, frame()); }
bool TouchControls::button(const std::string& name) const { return buttons_.held(name); }
bool TouchControls::buttonUp(const std::string& name) const { return buttons_.wentUp(name, frame()); }

Vec2 TouchControls::axis(const std::string& name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) return Vec2(0);
  const Axis& a = it->second;
  return a.deltaFrame == frame() ? a.value + a.delta : a.value;
}

void TouchControls::press(const std::string& name) { buttons_.press(name, frame()); }
void TouchControls::release(const std::string& name) { buttons_.release(name, frame()); }

void TouchControls::setAxis(const std::string& name, Vec2 value) { axes_[name].value = value; }

void TouchControls::addAxisDelta(const std::string& name, Vec2 delta) {
  Axis& a = axes_[name];
  if (a.deltaFrame != frame()) {
    a.delta = Vec2(0);
    a.deltaFrame = frame();
  }
  a.delta += delta;
}

void TouchControls::reset() {
  buttons_.releaseAll(frame());
  axes_.clear();
}

}  // namespace nw
