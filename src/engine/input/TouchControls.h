#pragma once
// The on-screen touch controls the game reads by name: buttons (fireBtn held to
// shoot, jumpBtn and altBtn pressed this frame) and two sticks (Joystick to move,
// Touchpad to look). Devices and the input script feed them; see ButtonStates.h
// for which frame an edge belongs to.
//
//   auto& touch = engine.addService(std::make_shared<TouchControls>(engine));
//   if (touch.buttonDown("jumpBtn")) ...
#include <array>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/input/ButtonStates.h"

namespace nw {

class TouchControls : public EngineService {
 public:
  // The layout of the controls: what scripts may name.
  static constexpr std::array<const char*, 3> kButtons{"fireBtn", "jumpBtn", "altBtn"};
  static constexpr std::array<const char*, 2> kAxes{"Joystick", "Touchpad"};
  static bool isButton(const std::string& name);
  static bool isAxis(const std::string& name);

  explicit TouchControls(Engine& engine) : engine_(engine) {}

  // Reading, for the game. Unknown names read as up / zero.
  bool buttonDown(const std::string& name) const;  // went down this frame
  bool button(const std::string& name) const;      // held
  bool buttonUp(const std::string& name) const;    // went up this frame
  // The stick's held value plus whatever movement was added for this frame.
  Vec2 axis(const std::string& name) const;

  // Feeding, for devices and scripts.
  void press(const std::string& name);
  void release(const std::string& name);
  // A value that stays until it is set again (a stick held over).
  void setAxis(const std::string& name, Vec2 value);
  // Movement that counts for the current frame only (a finger dragged across the
  // touchpad, the mouse); several calls in one frame add up.
  void addAxisDelta(const std::string& name, Vec2 delta);
  // Everything up and centred: focus lost, pause menu opened.
  void reset();

 private:
  struct Axis {
    Vec2 value{0};
    Vec2 delta{0};
    int64_t deltaFrame = -1;
  };
  int64_t frame() const { return engine_.time().frame; }

  Engine& engine_;
  ButtonStates buttons_;
  std::unordered_map<std::string, Axis> axes_;
};

}  // namespace nw
