#pragma once
// The devices of the window client feeding the game's input services: keyboard
// keys into Keyboard; W A S D (and the arrows) into the "Joystick" axis; the mouse
// (captured for looking, or as a pointer on the on-screen controls), touch fingers
// and a gamepad into the TouchControls' buttons and axes. Edges are fed the moment
// the event arrives, so a tap shorter than a frame still counts.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <SDL.h>

#include "OnScreenControls.h"
#include "PlayerSettings.h"

namespace nw {

class Engine;
class TouchControls;
class Keyboard;

class DeviceInput {
 public:
  // Touchpad units per point of mouse or finger movement (the game turns 12 degrees
  // a unit) and per second of a full right stick.
  static constexpr float kMouseLook = 0.012f;
  static constexpr float kFingerLook = 0.03f;
  static constexpr float kStickLook = 15.0f;

  DeviceInput(Engine& engine, SDL_Window* window);
  ~DeviceInput();

  void setSettings(const PlayerSettings& s) { settings_ = s; }
  void setScreen(Vec2 points) { controls_.setScreen(points); }
  void setScreen(Vec2 points, Vec2 usableMin, Vec2 usableMax, float leastScale) {
    controls_.setScreen(points, {usableMin, usableMax}, leastScale);
  }

  struct Context {
    std::function<bool(Vec2)> overUi;  // a point the UI takes (buttons, fields, menus)
    bool typing = false;               // a text field has the keyboard
    bool paused = false;               // the pause menu is open: nothing reaches the game
  };
  void handle(const SDL_Event& e, const Context& ctx);
  // Before each engine frame: held keys and sticks become axis values.
  void feed(float dt, const Context& ctx);
  // Everything up and centred (pause, focus lost).
  void releaseAll();

  void setMouseCaptured(bool captured);
  bool mouseCaptured() const { return captured_; }
  // Requests the client acts on: Esc / Start (pause), F11 (fullscreen).
  bool takePauseRequest() { return std::exchange(pauseRequest_, false); }
  bool takeFullscreenRequest() { return std::exchange(fullscreenRequest_, false); }

  const OnScreenControls& controls() const { return controls_; }

 private:
  void key(const SDL_KeyboardEvent& e, const Context& ctx);
  void mouseButton(const SDL_MouseButtonEvent& e, const Context& ctx);
  void finger(const SDL_TouchFingerEvent& e, const Context& ctx);
  void padButton(const SDL_ControllerButtonEvent& e);
  void padDevice(const SDL_Event& e);
  // A button is down while any source holds it.
  void hold(const std::string& button, const std::string& source, bool down);
  void applyControlEdges();
  Vec2 lookDelta(Vec2 raw) const;
  Vec2 windowPoint(float nx, float ny) const;

  Engine& engine_;
  SDL_Window* window_;
  TouchControls* touch_;
  Keyboard* keyboard_;
  PlayerSettings settings_;
  OnScreenControls controls_;
  std::map<std::string, std::set<std::string>> holders_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  Vec2 mouseLook_{0};
  bool captured_ = false;
  bool pointerDown_ = false;
  bool pauseRequest_ = false;
  bool fullscreenRequest_ = false;
};

}  // namespace nw
