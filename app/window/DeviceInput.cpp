/*
 * Turns SDL events into button presses, key presses and axis values for the game. handle passes on
 * presses and releases as they arrive, while movement is gathered until feed turns it into axis
 * values, once a frame. Buttons go through hold, which keeps the set of sources holding each one,
 * so that keys, mouse, screen and pads can share a button. Fingers and the free mouse pointer work
 * controls_ first, whose edges then reach hold as the source "screen". Both services are looked up
 * once, in the constructor, so they must be installed before it runs.
 */
#include "DeviceInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "KeyNames.h"
#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchControls.h"

namespace nw {

namespace {

constexpr int64_t kPointerFinger = -1;  // the mouse pointer works the controls as one more finger
constexpr float kStickDeadZone = 0.2f;

float stick(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  // SDL's axes run from -32768 to 32767, so one end comes out slightly beyond -1 and is clamped.
  float v = float(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  return std::clamp(v, -1.0f, 1.0f);
}

// Tests the length rather than each axis, which keeps the direction. What lies beyond the zone is
// stretched to start from 0, so there is no jump at its edge: a length of 0.6 gives (0.6 - 0.2) /
// 0.8 = 0.5. The early return also keeps a centred stick from dividing by zero.
Vec2 deadZone(Vec2 v) {
  float len = glm::length(v);
  if (len < kStickDeadZone) return Vec2(0);
  return v / len * std::min(1.0f, (len - kStickDeadZone) / (1 - kStickDeadZone));
}

}  // namespace

DeviceInput::DeviceInput(Engine& engine, SDL_Window* window)
    : engine_(engine),
      window_(window),
      touch_(engine.service<TouchControls>()),
      keyboard_(engine.service<Keyboard>()) {}

DeviceInput::~DeviceInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// Only the first holder presses and only the last one to let go releases. With Q and the right
// mouse button both on altBtn, lifting Q changes nothing yet. Repeats from one source, and
// releases from a source that was not holding, have no effect, so callers may release freely.
void DeviceInput::hold(const std::string& button, const std::string& source, bool down) {
  auto& who = holders_[button];
  bool was = !who.empty();
  if (down)
    who.insert(source);
  else
    who.erase(source);
  bool now = !who.empty();
  if (!touch_ || was == now) return;
  if (now)
    touch_->press(button);
  else
    touch_->release(button);
}

void DeviceInput::releaseAll() {
  controls_.releaseAll();
  // These edges are thrown away because the loop below releases each held button itself, whatever
  // its source.
  controls_.takeEdges();
  for (auto& [button, who] : holders_) {
    if (!who.empty() && touch_) touch_->release(button);
    who.clear();
  }
  pointerDown_ = false;
  mouseLook_ = Vec2(0);
  if (touch_) touch_->reset();
  if (keyboard_) keyboard_->releaseAll();
}

void DeviceInput::setMouseCaptured(bool captured) {
  if (captured == captured_) return;
  // SDL can refuse relative mode; captured_ then stays false and the mouse goes on working as a
  // pointer.
  captured_ = SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) == 0 ? captured : false;
  // The left button fires while captured and is a pointer otherwise. Held across the switch, its
  // release would be read in the new mode and the old press would never end, so both kinds of hold
  // are ended here.
  hold("fireBtn", "mouse", false);
  hold("altBtn", "mouse", false);
  if (pointerDown_) {
    controls_.up(kPointerFinger);
    applyControlEdges();
    pointerDown_ = false;
  }
}

// SDL gives finger positions as fractions of the window: 0.5 across a window 1280 wide is 640.
Vec2 DeviceInput::windowPoint(float nx, float ny) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  return {nx * float(w), ny * float(h)};
}

Vec2 DeviceInput::lookDelta(Vec2 raw) const {
  Vec2 d = raw * settings_.lookScale();
  if (settings_.invertLook) d.y = -d.y;
  return d;
}

void DeviceInput::applyControlEdges() {
  for (const auto& e : controls_.takeEdges()) hold(e.button, "screen", e.down);
}

void DeviceInput::key(const SDL_KeyboardEvent& e, const Context& ctx) {
  const bool down = e.type == SDL_KEYDOWN;
  const SDL_Keycode code = e.keysym.sym;
  // Repeats are left out, so holding M or F11 does not toggle again and again.
  if (down && !e.repeat) {
    if (code == SDLK_ESCAPE && !ctx.typing) pauseRequest_ = true;
    if (code == SDLK_F11) fullscreenRequest_ = true;
    if (code == SDLK_m && !ctx.typing && !ctx.paused) setMouseCaptured(!captured_);
  }
  // A text field keeps the keys that type or edit, and the pause menu keeps the
  // game's; function keys (F1's screenshot) are neither text nor play.
  const bool functionKey = code >= SDLK_F1 && code <= SDLK_F12;
  // While typing, only presses are held back: a key that was down when the text field took over
  // still gets its release. A pause drops both, so keys held at that moment depend on releaseAll.
  if (!functionKey && (ctx.paused || (ctx.typing && down))) return;
  std::string name = engineKeyName(code);
  if (!name.empty() && keyboard_) {
    if (down)
      keyboard_->press(name);
    else
      keyboard_->release(name);
  }
  if (e.repeat) return;
  if (code == SDLK_SPACE) hold("jumpBtn", "key", down);
  if (code == SDLK_q) hold("altBtn", "key", down);
}

void DeviceInput::mouseButton(const SDL_MouseButtonEvent& e, const Context& ctx) {
  if (e.which == SDL_TOUCH_MOUSEID) return;  // touch reports itself as fingers
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (e.button == SDL_BUTTON_MIDDLE) {
    if (down && !ctx.paused) setMouseCaptured(!captured_);
    return;
  }
  // Only presses are stopped, so a button held when the menu opened can still be let go.
  if (ctx.paused && down) return;
  if (e.button == SDL_BUTTON_RIGHT) {
    hold("altBtn", "mouse", down);
  } else if (e.button == SDL_BUTTON_LEFT) {
    if (captured_) {
      hold("fireBtn", "mouse", down);
    } else if (down && !(ctx.overUi && ctx.overUi(Vec2(float(e.x), float(e.y))))) {
      controls_.down(kPointerFinger, Vec2(float(e.x), float(e.y)));
      pointerDown_ = true;
    } else if (!down && pointerDown_) {
      // The release counts wherever the pointer is by now, even over the UI, because the press
      // began on the controls.
      controls_.up(kPointerFinger);
      pointerDown_ = false;
    }
  }
  applyControlEdges();
}

void DeviceInput::finger(const SDL_TouchFingerEvent& e, const Context& ctx) {
  const Vec2 at = windowPoint(e.x, e.y);
  // Clearing the top bit makes the id non-negative, so it cannot be mistaken for kPointerFinger.
  const int64_t id = int64_t(e.fingerId & 0x7fffffffffffffffLL);
  if (e.type == SDL_FINGERDOWN) {
    // Only a new touch is tested. A finger that began on the controls may slide over the UI, and
    // its lift is passed on even during a pause.
    if (ctx.paused || (ctx.overUi && ctx.overUi(at))) return;
    controls_.down(id, at);
  } else if (e.type == SDL_FINGERMOTION) {
    controls_.move(id, at);
  } else {
    controls_.up(id);
  }
  applyControlEdges();
}

void DeviceInput::padButton(const SDL_ControllerButtonEvent& e) {
  const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
  // Names the pad and the button, so B and X are separate holders of altBtn and letting go of one
  // keeps the other's hold. padDevice finds a pad's holds by the part up to the colon.
  const std::string source = "pad" + std::to_string(e.which) + ":" + std::to_string(int(e.button));
  switch (e.button) {
    case SDL_CONTROLLER_BUTTON_A: hold("jumpBtn", source, down); break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X: hold("altBtn", source, down); break;
    case SDL_CONTROLLER_BUTTON_START:
      if (down) pauseRequest_ = true;
      break;
    default: break;
  }
}

void DeviceInput::padDevice(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // When a pad is added, "which" is a device index; in the removal and button events it is the
    // instance id. The map is therefore keyed by the instance id.
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
      pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    return;
  }
  auto it = pads_.find(e.cdevice.which);
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->second);
  pads_.erase(it);
  for (auto& [button, who] : holders_) {
    // Collected first, as hold erases from the very set being walked. The colon in the prefix
    // keeps pad 1 from matching pad 10.
    std::vector<std::string> gone;
    for (const std::string& s : who)
      if (s.rfind("pad" + std::to_string(e.cdevice.which) + ":", 0) == 0) gone.push_back(s);
    for (const std::string& s : gone) hold(button, s, false);
  }
}

void DeviceInput::handle(const SDL_Event& e, const Context& ctx) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(e.key, ctx); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(e.button, ctx); break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || ctx.paused) break;
      // Several motions can arrive within a frame, so they add up until feed takes them. SDL's y
      // grows downwards, hence the minus.
      if (captured_)
        mouseLook_ += Vec2(float(e.motion.xrel), -float(e.motion.yrel));
      else if (pointerDown_)
        controls_.move(kPointerFinger, Vec2(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: finger(e.tfinger, ctx); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Start gets through during a pause, so that it can still raise a pause request.
      if (!ctx.paused || e.cbutton.button == SDL_CONTROLLER_BUTTON_START) padButton(e.cbutton);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: padDevice(e); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
      break;
    default: break;
  }
}

void DeviceInput::feed(float dt, const Context& ctx) {
  if (!touch_ || ctx.paused) return;
  Vec2 move(0), look(0);
  if (!ctx.typing) {
    // Reads which keys are down right now. Opposite keys cancel out: D and A together give 1 - 1 =
    // 0.
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    move.x += float(k[SDL_SCANCODE_D] || k[SDL_SCANCODE_RIGHT]) - float(k[SDL_SCANCODE_A] || k[SDL_SCANCODE_LEFT]);
    move.y += float(k[SDL_SCANCODE_W] || k[SDL_SCANCODE_UP]) - float(k[SDL_SCANCODE_S] || k[SDL_SCANCODE_DOWN]);
  }
  move += controls_.joystick();
  look += lookDelta(mouseLook_ * kMouseLook);
  // Finger movement counts the same on any screen: in 720ths of its height.
  look += lookDelta(controls_.takeTouchpadDelta() * (kFingerLook / controls_.scale()));
  mouseLook_ = Vec2(0);
  for (auto& [id, pad] : pads_) {
    const std::string source = "pad" + std::to_string(id) + ":rt";
    // The trigger is an axis, so it is polled here and counts as a button beyond 0.35. Calling
    // hold each frame is harmless, since only changes are passed on.
    hold("fireBtn", source, stick(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.35f);
    move += deadZone({stick(pad, SDL_CONTROLLER_AXIS_LEFTX), -stick(pad, SDL_CONTROLLER_AXIS_LEFTY)});
    Vec2 right = deadZone({stick(pad, SDL_CONTROLLER_AXIS_RIGHTX), -stick(pad, SDL_CONTROLLER_AXIS_RIGHTY)});
    // A stick gives a speed, so it is multiplied by dt, unlike mouse and finger movement, which
    // are distances already. A full stick over 0.02 s adds 15 * 0.02 = 0.3 units before the look
    // settings.
    look += lookDelta(right * kStickLook * dt);
  }
  // The sources are summed, so W with D has a length of about 1.41 and is cut to 1. Shorter moves
  // keep their length, so a half-tilted stick stays gentle.
  if (float len = glm::length(move); len > 1) move /= len;
  // Set even when zero, so the axis returns to the centre once everything is let go.
  touch_->setAxis("Joystick", move);
  if (look != Vec2(0)) touch_->addAxisDelta("Touchpad", look);
}

}  // namespace nw
