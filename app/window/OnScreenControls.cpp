/*
 * Turns finger touches into button edges, a joystick vector and touchpad movement. A finger gets
 * its role where it lands and keeps it until it lifts, so sliding onto or off a button changes
 * nothing. Edges and touchpad travel pile up until the take methods hand them over and clear them,
 * while joystick and held state are worked out from the fingers still down.
 */
#include "OnScreenControls.h"

#include <algorithm>

namespace nw {

void OnScreenControls::setScreen(Vec2 size) {
  size = glm::max(size, Vec2(1));
  setScreen(size, {Vec2(0), size});
}

void OnScreenControls::setScreen(Vec2 size, HudLayout::Box usable, float leastScale) {
  screen_ = glm::max(size, Vec2(1));
  // The larger scale wins: a usable area of 360 by 780 gives min(780/720, 360/480) = 0.75, so a
  // leastScale of 1 lays out at 1.
  layout_ = HudLayout::lay(usable, std::max(HudLayout::uiScaleFor(usable.size()), leastScale));
  scale_ = layout_.scale();
  using Slot = HudLayout::Slot;
  auto round = [&](const char* name, const char* label, Slot s) {
    return RoundButton{name, label, layout_.box(s).centre(), layout_.radius(s)};
  };
  buttons_ = {{round("fireBtn", "FIRE", Slot::FireButton), round("jumpBtn", "JUMP", Slot::JumpButton),
               round("altBtn", "ALT", Slot::AltButton)}};
}

const OnScreenControls::RoundButton* OnScreenControls::buttonAt(Vec2 p) const {
  for (const RoundButton& b : buttons_)
    if (glm::distance(p, b.centre) <= b.radius) return &b;
  return nullptr;
}

int OnScreenControls::holders(const std::string& button) const {
  return int(std::count_if(fingers_.begin(), fingers_.end(), [&](const auto& f) {
    return f.second.role == Role::Button && f.second.button == button;
  }));
}

OnScreenControls::Role OnScreenControls::down(int64_t id, Vec2 at) {
  up(id);  // a finger id that never reported its lift is a new touch now
  Finger f;
  f.origin = f.last = at;
  if (const RoundButton* b = buttonAt(at)) {
    f.role = Role::Button;
    f.button = b->name;
    // Counted before this finger is stored, so only the first finger on a button queues a press.
    if (holders(b->name) == 0) edges_.push_back({b->name, true});
  } else {
    f.role = at.x < screen_.x * 0.5f ? Role::Joystick : Role::Touchpad;
  }
  fingers_[id] = f;
  return f.role;
}

void OnScreenControls::move(int64_t id, Vec2 at) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  Finger& f = it->second;
  // Screen y runs down, the delta's y up: moving from y 300 to 290 adds +10.
  if (f.role == Role::Touchpad) padDelta_ += Vec2(at.x - f.last.x, f.last.y - at.y);
  f.last = at;
}

void OnScreenControls::up(int64_t id) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  // Copied because the erase destroys the entry, and erased before the count so the last finger to
  // lift queues the release.
  Finger f = it->second;
  fingers_.erase(it);
  if (f.role == Role::Button && holders(f.button) == 0) edges_.push_back({f.button, false});
}

// Going through up() queues a release for each held button, left for takeEdges to collect.
void OnScreenControls::releaseAll() {
  while (!fingers_.empty()) up(fingers_.begin()->first);
  padDelta_ = Vec2(0);
}

Vec2 OnScreenControls::joystick() const {
  for (const auto& [id, f] : fingers_) {
    if (f.role != Role::Joystick) continue;
    Vec2 v = (f.last - f.origin) / joystickRadius();
    v.y = -v.y;
    float len = glm::length(v);
    // Scaled back only beyond the radius, so a half push stays 0.5 and a still finger divides
    // nothing by zero.
    return len > 1 ? v / len : v;
  }
  return Vec2(0);
}

bool OnScreenControls::joystickActive(Vec2& base, Vec2& knob) const {
  for (const auto& [id, f] : fingers_) {
    if (f.role != Role::Joystick) continue;
    base = f.origin;
    Vec2 off = f.last - f.origin;
    float len = glm::length(off);
    knob = len > joystickRadius() ? base + off / len * joystickRadius() : f.last;
    return true;
  }
  return false;
}

Vec2 OnScreenControls::takeTouchpadDelta() {
  Vec2 d = padDelta_;
  padDelta_ = Vec2(0);
  return d;
}

bool OnScreenControls::held(const std::string& button) const { return holders(button) > 0; }

std::vector<OnScreenControls::Edge> OnScreenControls::takeEdges() {
  std::vector<Edge> e;
  e.swap(edges_);
  return e;
}

}  // namespace nw
