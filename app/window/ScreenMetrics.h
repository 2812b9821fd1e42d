#pragma once
// The screen as the game lays itself out on it: the window in points, its pixels, how
// dense they are, the safe area (what a notch, a camera hole or rounded corners leave
// whole) and the UI scale that follows. The HUD and the touch controls are laid out
// inside `usable` at `uiScale`; the picture itself still fills the window.
//
// The scale fits the layouts (authored for a screen 720 points high) to the usable
// area, but never lets a reference point be smaller on the glass than kLeastInches:
// a small window on a dense phone screen keeps buttons a thumb can hit. Density comes
// from the display's DPI per point (SDL_GetDisplayDPI and the drawable's pixels per
// window point); where a system reports no DPI, 96 per point is taken (a desktop).
#include "engine/core/Math.h"

namespace nw {

struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;  // points
};

struct ScreenRect {
  Vec2 min{0}, max{0};  // window points, from the top left
  Vec2 size() const { return max - min; }
};

struct ScreenMetrics {
  static constexpr float kDesktopDpi = 96;
  // A reference point is at least this many inches across, so the smallest touch
  // button (104 reference points wide) stays 9 mm, a thumb's width.
  static constexpr float kLeastInches = 0.354f / 104;

  Vec2 window{1280, 720};  // points
  Vec2 pixels{1280, 720};  // of the drawable
  float pixelsPerPoint = 1;
  float dotsPerInch = kDesktopDpi;  // of the display, per pixel
  ScreenRect usable;                // the window less the safe area's insets
  float leastScale = 0;             // the scale below which a touch button is under 9 mm
  float uiScale = 1;                // points per reference point: the fit, at least leastScale

  // `dpi` 0 when the system does not say. Insets larger than the window leave a
  // usable area of one point at its middle rather than none.
  static ScreenMetrics measure(Vec2 window, Vec2 pixels, float dpi, const SafeInsets& safe);
};

}  // namespace nw
