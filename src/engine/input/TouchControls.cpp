/*
 * Holds the state of the game's touch buttons and axes, addressed by name when written and by
 * index when read. Input calls such as press() and setAxis() change the state, stamped with the
 * current frame where that matters; components resolve a name once through ButtonControl or
 * AxisControl and keep the index. reading() and restore() carry one frame's values into and out of
 * a replay.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace nw {

namespace {

int indexOf(const std::vector<std::string>& names, std::string_view name) {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : int(it - names.begin());
}

std::string listOf(const std::vector<std::string>& names) {
  std::string s;
  for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s.empty() ? "none" : s;
}

// A static inside the function is created on first use, so the layout can be declared even while
// other globals are still being initialised.
ControlLayout& declared() {
  static ControlLayout layout;
  return layout;
}

// Resolves a control for a component: its index, or -1 after reporting what is missing.
int resolve(const Component& reader, const TouchControls*& controls, std::string_view name, bool button) {
  controls = reader.service<TouchControls>();
  // Without the service there is nothing to look the name up in, so this case returns -1 without a
  // report.
  if (!controls) return -1;
  const ControlLayout& l = controls->layout();
  int i = button ? l.buttonIndex(name) : l.axisIndex(name);
  if (i < 0) {
    const char* kind = button ? "button" : "axis";
    reader.engine().reportContentError(std::string(reader.typeName()) + ": no " + kind + " \"" + std::string(name) +
                                       "\" among the game's controls (" + (button ? "buttons" : "axes") + ": " +
                                       listOf(button ? l.buttons : l.axes) + ")");
    // Clears the pointer together with the -1, so a control that failed to resolve holds no
    // service to read from.
    controls = nullptr;
  }
  return i;
}

}  // namespace

int ControlLayout::buttonIndex(std::string_view name) const { return indexOf(buttons, name); }
int ControlLayout::axisIndex(std::string_view name) const { return indexOf(axes, name); }

void declareControls(ControlLayout layout) { declared() = std::move(layout); }
const ControlLayout& declaredControls() { return declared(); }

// The sizes come from layout_, as the parameter has already been moved from; layout_ must
// therefore be declared before buttons_ and axes_. isStick_ runs parallel to axes_.
TouchControls::TouchControls(Engine& engine, ControlLayout layout)
    : engine_(engine), layout_(std::move(layout)), buttons_(layout_.buttons.size()), axes_(layout_.axes.size()) {
  for (const std::string& axis : layout_.axes)
    isStick_.push_back(std::find(layout_.sticks.begin(), layout_.sticks.end(), axis) != layout_.sticks.end());
}

// A stick ends at its rim: whatever feeds it (a device, a script, the bot, a replay),
// it reads no longer than 1, so nothing moves faster than a thumb can push. What is
// not a number reads as the centre.
Vec2 TouchControls::axis(int i) const {
  const Axis& a = axes_[size_t(i)];
  // A delta counts only in the frame it was added in; later frames see the value alone.
  Vec2 v = a.deltaFrame == frame() ? a.value + a.delta : a.value;
  if (!isStick_[size_t(i)]) return v;
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Vec2(0);
  const float length = glm::length(v);
  // Scaling keeps the direction: (3, 4) has length 5 and reads as (0.6, 0.8). Shorter vectors stay
  // as they are, which also avoids dividing by zero.
  return length > 1 ? v / length : v;
}

ButtonState* TouchControls::buttonNamed(std::string_view name) {
  int i = layout_.buttonIndex(name);
  if (i >= 0) return &buttons_[size_t(i)];
  engine_.log().lineOnce("TouchControls: no button \"" + std::string(name) + "\" (buttons: " + listOf(layout_.buttons) +
                         "): input ignored");
  return nullptr;
}

TouchControls::Axis* TouchControls::axisNamed(std::string_view name) {
  int i = layout_.axisIndex(name);
  if (i >= 0) return &axes_[size_t(i)];
  engine_.log().lineOnce("TouchControls: no axis \"" + std::string(name) + "\" (axes: " + listOf(layout_.axes) +
                         "): input ignored");
  return nullptr;
}

void TouchControls::press(std::string_view name) {
  if (ButtonState* b = buttonNamed(name)) b->press(frame());
}

void TouchControls::release(std::string_view name) {
  if (ButtonState* b = buttonNamed(name)) b->release(frame());
}

void TouchControls::setAxis(std::string_view name, Vec2 value) {
  if (Axis* a = axisNamed(name)) a->value = value;
}

void TouchControls::addAxisDelta(std::string_view name, Vec2 delta) {
  Axis* a = axisNamed(name);
  if (!a) return;
  // The first delta of a frame drops what an earlier frame left; further ones add up, so 2 and
  // then 3 move the axis by 5.
  if (a->deltaFrame != frame()) {
    a->delta = Vec2(0);
    a->deltaFrame = frame();
  }
  a->delta += delta;
}

TouchControls::Reading TouchControls::reading() const {
  Reading r;
  for (const ButtonState& b : buttons_) r.buttons.push_back(b.bits(frame()));
  // Takes the axes through axis(), so the delta and the stick limit are already in the recorded
  // value.
  for (size_t i = 0; i < axes_.size(); ++i) r.axes.push_back(axis(int(i)));
  return r;
}

bool TouchControls::restore(const Reading& r) {
  // Both counts are checked before anything is changed, so a refused reading leaves the controls
  // as they were.
  if (r.buttons.size() != buttons_.size() || r.axes.size() != axes_.size()) return false;
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i] = ButtonState::fromBits(r.buttons[i], frame());
  // The recorded value already contains its delta, so the delta is set to zero and not added a
  // second time.
  for (size_t i = 0; i < axes_.size(); ++i) axes_[i] = Axis{r.axes[i], Vec2(0), -1};
  return true;
}

void TouchControls::reset() {
  // Buttons are released in the current frame and not wiped, while axes go straight back to their
  // defaults.
  for (ButtonState& b : buttons_) b.release(frame());
  for (Axis& a : axes_) a = Axis{};
}

ButtonControl::ButtonControl(const Component& reader, std::string_view name) {
  index_ = resolve(reader, controls_, name, true);
}

AxisControl::AxisControl(const Component& reader, std::string_view name) {
  index_ = resolve(reader, controls_, name, false);
}

}  // namespace nw
