#pragma once
// The phone's on-screen controls, worked by fingers or the mouse pointer: a floating
// joystick in the left half of the screen (it centres where the finger lands), a
// look touchpad in the right half (each frame's finger movement), and three round
// buttons at the bottom right (fire, held; jump; alt), where the HUD layout puts them. Several fingers at once each
// keep what they first landed on. Positions are in window points, y down.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "HudLayout.h"
#include "engine/core/Math.h"

namespace nw {

class OnScreenControls {
 public:
  struct RoundButton {
    const char* name;   // the touch control it works
    const char* label;  // what it shows
    Vec2 centre;
    float radius;
  };
  enum class Role { None, Joystick, Touchpad, Button };

  // Lays the controls out for a screen of this size (points), in the HUD layout of
  // the whole screen or of the part of it that is usable (a phone's safe area). The
  // layout is never scaled below `leastScale` (a dense screen's thumb width).
  void setScreen(Vec2 size);
  void setScreen(Vec2 size, HudLayout::Box usable, float leastScale = 0);
  const HudLayout& layout() const { return layout_; }
  Vec2 screen() const { return screen_; }
  float scale() const { return scale_; }

  // A finger (or the pointer) lands; it works what it landed on until it lifts.
  Role down(int64_t finger, Vec2 at);
  void move(int64_t finger, Vec2 at);
  void up(int64_t finger);
  void releaseAll();

  // The joystick's value: -1..1 each way, length at most 1, y up.
  Vec2 joystick() const;
  // Touchpad movement since the last call, in points (y up).
  Vec2 takeTouchpadDelta();
  bool held(const std::string& button) const;
  // Buttons that went down or up since the last call, for feeding edges.
  struct Edge {
    std::string button;
    bool down;
  };
  std::vector<Edge> takeEdges();

  const std::array<RoundButton, 3>& buttons() const { return buttons_; }
  // For drawing: the joystick's base and knob while a finger holds it.
  bool joystickActive(Vec2& base, Vec2& knob) const;
  float joystickRadius() const { return 70 * scale_; }

 private:
  struct Finger {
    Role role = Role::None;
    Vec2 origin{0}, last{0};
    std::string button;
  };
  const RoundButton* buttonAt(Vec2 p) const;
  int holders(const std::string& button) const;

  Vec2 screen_{1280, 720};
  float scale_ = 1;
  HudLayout layout_;
  std::array<RoundButton, 3> buttons_{};
  std::map<int64_t, Finger> fingers_;
  Vec2 padDelta_{0};
  std::vector<Edge> edges_;
};

}  // namespace nw
