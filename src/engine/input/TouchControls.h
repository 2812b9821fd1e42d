#pragma once
// The on-screen touch controls: buttons (held, or pressed this frame) and sticks
// (two-dimensional axes). The game declares which ones it has, once, at start-up;
// a component resolves the controls it reads into handles at set-up; devices and
// the input script feed them by name. See ButtonStates.h for which frame an edge
// belongs to.
//
//   // at start-up, before any engine runs (the game does this in src/game/GameSetup.cpp)
//   nw::declareControls({.buttons = {"fireBtn", "jumpBtn"}, .axes = {"Joystick"}, .sticks = {"Joystick"}});
//
//   class Jumper : public nw::Component {
//     nw::ButtonControl jump_;
//     nw::AxisControl move_;
//     void setUp() override {
//       jump_ = nw::ButtonControl(*this, "jumpBtn");  // an unknown name is reported once
//       move_ = nw::AxisControl(*this, "Joystick");
//     }
//     void update() override {
//       if (jump_.down()) ...                         // went down this frame
//       nw::Vec2 m = move_.value();
//     }
//   };
//
// A handle that did not resolve (unknown name, no TouchControls in the engine) reads
// as up / zero, so the component runs on; the report says which component asked
// for which control.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/ButtonStates.h"

namespace nw {

// The game's controls by name.
struct ControlLayout {
  std::vector<std::string> buttons;
  std::vector<std::string> axes;
  // The axes that are sticks: they read no longer than 1 (a touchpad's drag can).
  std::vector<std::string> sticks;
  int buttonIndex(std::string_view name) const;  // -1 when there is no such button
  int axisIndex(std::string_view name) const;
  bool isButton(std::string_view name) const { return buttonIndex(name) >= 0; }
  bool isAxis(std::string_view name) const { return axisIndex(name) >= 0; }
};

// The controls of this program: what components, scripts and devices may name.
void declareControls(ControlLayout layout);
const ControlLayout& declaredControls();

class TouchControls : public EngineService {
 public:
  explicit TouchControls(Engine& engine, ControlLayout layout = declaredControls());
  const ControlLayout& layout() const { return layout_; }

  // Reading, through ButtonControl and AxisControl. Indices come from the layout.
  bool buttonDown(int button) const { return buttons_[size_t(button)].wentDown(frame()); }
  bool button(int button) const { return buttons_[size_t(button)].isHeld; }
  bool buttonUp(int button) const { return buttons_[size_t(button)].wentUp(frame()); }
  // The stick's held value plus whatever movement was added for this frame (a
  // stick's held to length 1).
  Vec2 axis(int axis) const;

  // Feeding, for devices and scripts. A name outside the layout is logged once and ignored.
  void press(std::string_view name);
  void release(std::string_view name);
  // A value that stays until it is set again (a stick held over).
  void setAxis(std::string_view name, Vec2 value);
  // Movement that counts for the current frame only (a finger dragged across the
  // touchpad, the mouse); several calls in one frame add up.
  void addAxisDelta(std::string_view name, Vec2 delta);
  // Everything up and centred: focus lost, pause menu opened.
  void reset();

  // What the current frame reads of every control, in layout order: ButtonState
  // bits per button, each stick's value with this frame's movement in it. A replay
  // stores one per frame and restores it, so the frame reads exactly those values.
  struct Reading {
    std::vector<uint8_t> buttons;
    std::vector<Vec2> axes;
    bool operator==(const Reading&) const = default;
  };
  Reading reading() const;
  // False (changing nothing) when the reading does not fit the layout.
  bool restore(const Reading& r);

 private:
  struct Axis {
    Vec2 value{0};
    Vec2 delta{0};
    int64_t deltaFrame = -1;
  };
  int64_t frame() const { return engine_.time().frame; }
  ButtonState* buttonNamed(std::string_view name);
  Axis* axisNamed(std::string_view name);

  Engine& engine_;
  ControlLayout layout_;
  std::vector<ButtonState> buttons_;
  std::vector<Axis> axes_;
  std::vector<bool> isStick_;  // by axis index
};

// A button of the layout, resolved once (at set-up) by the component that reads it.
class ButtonControl {
 public:
  ButtonControl() = default;  // reads as up
  ButtonControl(const Component& reader, std::string_view name);
  bool down() const { return controls_ && controls_->buttonDown(index_); }  // went down this frame
  bool held() const { return controls_ && controls_->button(index_); }
  bool up() const { return controls_ && controls_->buttonUp(index_); }  // went up this frame
  explicit operator bool() const { return controls_ != nullptr; }

 private:
  const TouchControls* controls_ = nullptr;
  int index_ = -1;
};

// A stick of the layout, resolved once (at set-up) by the component that reads it.
class AxisControl {
 public:
  AxisControl() = default;  // reads as zero
  AxisControl(const Component& reader, std::string_view name);
  Vec2 value() const { return controls_ ? controls_->axis(index_) : Vec2(0); }
  explicit operator bool() const { return controls_ != nullptr; }

 private:
  const TouchControls* controls_ = nullptr;
  int index_ = -1;
};

}  // namespace nw
