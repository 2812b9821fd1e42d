#pragma once
// The heads-up layout of a level on a screen of any shape, from a phone held
// upright (9:19.5) to a wide phone held sideways (21:9).
//
// Contract: given the usable rectangle of the window (all of it, or the part a
// phone's notch and rounded corners leave) and the UI scale (window points per
// reference point), lay() gives every element of the HUD a box inside that
// rectangle, and no two boxes overlap:
//   - the texts: life, day and mineral counters at the top left, the frame counter
//     at the top right, the mission, the goal and the message lines between or
//     under them (wrapped over more lines where the screen is narrow);
//   - the round buttons (fire, jump, alt) at the bottom right, in the half of the
//     screen a right thumb works, each with the gun's power above it where the
//     content shows one;
//   - the move stick's thumb area at the bottom left, clear of every button.
// World labels and markers stay below `band`, the bottom of the top texts.
// Everything is in window points, y down.
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace nw {

class HudLayout {
 public:
  struct Box {
    Vec2 min{0}, max{0};
    Vec2 centre() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool overlaps(const Box& o) const {
      return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool inside(const Box& o) const {
      return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y;
    }
  };
  enum class Slot {
    Life, Day, Mineral, Fps, Mission, Goal, Message,
    FireButton, JumpButton, AltButton,
    FirePower, FirePowerCaption, AltPower, AltPowerCaption,
    Stick,
    Count
  };
  static constexpr size_t kSlots = size_t(Slot::Count);

  // Points per reference point of the UI: layouts are authored for a screen 720
  // points high, and a narrow one (a phone held upright) shrinks them to its width.
  static float uiScaleFor(Vec2 screen);

  static HudLayout lay(Box usable, float uiScale);
  // The whole window, at its own UI scale.
  static HudLayout forScreen(Vec2 screen);

  const Box& box(Slot s) const { return boxes_[size_t(s)]; }
  // How many lines a text slot may wrap over (1 for the others).
  int lines(Slot s) const { return lines_[size_t(s)]; }
  // A round button's radius (its box is the square around it).
  float radius(Slot s) const { return box(s).size().x * 0.5f; }
  float scale() const { return scale_; }
  const Box& usable() const { return usable_; }
  float band() const { return band_; }
  // The slot a HUD label names ("life", "mission", "firePower", ...), if any.
  static std::optional<Slot> slotNamed(std::string_view name);
  static const char* nameOf(Slot s);

 private:
  void layTexts();
  void layButtons();
  void set(Slot s, Box b, int lines = 1);
  // Moves `b` up until it overlaps nothing laid so far.
  Box clearOfOthers(Box b) const;
  Box circle(Vec2 centre, float radius) const;

  Box usable_;
  float scale_ = 1;
  float band_ = 0;
  std::array<Box, kSlots> boxes_{};
  std::array<int, kSlots> lines_{};
  std::array<bool, kSlots> laid_{};
};

}  // namespace nw
