/*
 * Derives density, usable area and UI scale from the raw window, pixel and DPI readings.
 */
#include "ScreenMetrics.h"

#include <algorithm>

#include "SceneUi.h"

namespace nw {

ScreenMetrics ScreenMetrics::measure(Vec2 window, Vec2 pixels, float dpi, const SafeInsets& safe) {
  ScreenMetrics m;
  m.window = glm::max(window, Vec2(1));
  m.pixels = glm::max(pixels, Vec2(1));
  m.pixelsPerPoint = m.pixels.y / m.window.y;
  m.dotsPerInch = dpi > 0 ? dpi : kDesktopDpi * m.pixelsPerPoint;
  Vec2 lo{safe.left, safe.top}, hi = m.window - Vec2(safe.right, safe.bottom);
  // Insets that cross meet halfway: 80 left and 60 right of 100 points put both edges at 60, and
  // the max below widens that to 60..61.
  if (hi.x - lo.x < 1) lo.x = hi.x = (lo.x + hi.x) / 2;
  if (hi.y - lo.y < 1) lo.y = hi.y = (lo.y + hi.y) / 2;
  m.usable = {glm::clamp(lo, Vec2(0), m.window), glm::clamp(glm::max(hi, lo + Vec2(1)), Vec2(1), m.window)};
  const float pointsPerInch = m.dotsPerInch / m.pixelsPerPoint;
  m.leastScale = kLeastInches * pointsPerInch;
  m.uiScale = std::max(SceneUi::scaleFor(m.usable.size()), m.leastScale);
  return m;
}

}  // namespace nw
