#include "HudLayout.h"

#include <algorithm>
#include <string>

namespace nw {

namespace {

// Reference points (scaled by the UI scale).
constexpr float kReferenceHeight = 720;
constexpr float kReferenceWidth = 480;
constexpr float kPad = 12;  // from the usable rectangle's edges
constexpr float kGap = 8;   // between two elements
constexpr float kCounterWidth = 230;
constexpr float kFpsWidth = 180;
// The mission line fits on one line this wide, on two above the second figure.
constexpr float kOneLineWidth = 720;
constexpr float kTwoLineWidth = 480;

struct Round {
  HudLayout::Slot slot;
  Vec2 fromCorner;  // the centre, back from the bottom right corner
  float radius;
};
// Where the thumb finds them on a phone held sideways; a narrower screen pulls
// them into its right half.
constexpr Round kFire{HudLayout::Slot::FireButton, {150, 170}, 80};
constexpr Round kJump{HudLayout::Slot::JumpButton, {330, 95}, 58};
constexpr Round kAlt{HudLayout::Slot::AltButton, {110, 370}, 52};

constexpr const char* kNames[] = {"life",       "day",        "mineral",  "fps",       "mission",
                                  "goal",       "message",    "fire",     "jump",      "alt",
                                  "firePower",  "firePowerCaption",       "altPower",  "altPowerCaption",
                                  "stick"};
static_assert(std::size(kNames) == HudLayout::kSlots);

}  // namespace

float HudLayout::uiScaleFor(Vec2 screen) {
  screen = glm::max(screen, Vec2(1));
  return std::min(screen.y / kReferenceHeight, screen.x / kReferenceWidth);
}

HudLayout HudLayout::forScreen(Vec2 screen) {
  screen = glm::max(screen, Vec2(1));
  return lay({Vec2(0), screen}, uiScaleFor(screen));
}

HudLayout HudLayout::lay(Box usable, float uiScale) {
  HudLayout h;
  h.usable_ = usable;
  h.scale_ = uiScale > 0 ? uiScale : 1;
  h.layTexts();
  h.layButtons();
  return h;
}

void HudLayout::set(Slot s, Box b, int lines) {
  boxes_[size_t(s)] = b;
  lines_[size_t(s)] = lines;
  laid_[size_t(s)] = true;
}

void HudLayout::layTexts() {
  const float s = scale_, pad = kPad * s, gap = kGap * s;
  const Box& u = usable_;
  const float width = u.max.x - u.min.x;
  const float counters = std::min(kCounterWidth * s, (width - 2 * pad - gap) / 2);
  float y = u.min.y + pad;
  const float left = u.min.x + pad;
  set(Slot::Life, {{left, y}, {left + counters, y + 38 * s}});
  set(Slot::Day, {{left, y + 38 * s}, {left + counters, y + 70 * s}});
  set(Slot::Mineral, {{left, y + 70 * s}, {left + counters, y + 102 * s}});
  const float fpsWidth = std::min(kFpsWidth * s, counters);
  set(Slot::Fps, {{u.max.x - pad - fpsWidth, y}, {u.max.x - pad, y + 24 * s}});

  // The lines of text sit between the counters and the frame counter where there is
  // room for them, else across the screen under the counters.
  float from = left + counters + gap, to = u.max.x - pad - fpsWidth - gap;
  if (to - from < kTwoLineWidth * s) {
    from = left;
    to = u.max.x - pad;
    y = box(Slot::Mineral).max.y + gap;
  }
  const float across = (to - from) / s;
  const int lines = across >= kOneLineWidth ? 1 : across >= kTwoLineWidth ? 2 : 3;
  auto line = [&](Slot slot, float lineHeight, int count) {
    set(slot, {{from, y}, {to, y + lineHeight * s * float(count)}}, count);
    y = box(slot).max.y;
  };
  line(Slot::Mission, 26, lines);
  line(Slot::Goal, 28, std::min(lines, 2));
  line(Slot::Message, 30, std::min(lines, 2));
  band_ = std::max(box(Slot::Message).max.y, box(Slot::Mineral).max.y) + gap;
}

HudLayout::Box HudLayout::circle(Vec2 centre, float radius) const {
  return {centre - Vec2(radius), centre + Vec2(radius)};
}

HudLayout::Box HudLayout::clearOfOthers(Box b) const {
  const float gap = kGap * scale_;
  for (size_t tries = 0; tries < kSlots * 2; ++tries) {
    bool moved = false;
    for (size_t i = 0; i < kSlots; ++i) {
      if (!laid_[i]) continue;
      const Box& o = boxes_[i];
      Box grown{o.min - Vec2(gap), o.max + Vec2(gap)};
      if (!b.overlaps(grown)) continue;
      const float up = b.max.y - grown.min.y;
      b.min.y -= up;
      b.max.y -= up;
      moved = true;
    }
    if (!moved) break;
  }
  return b;
}

void HudLayout::layButtons() {
  const float s = scale_, pad = kPad * s, gap = kGap * s;
  const Box& u = usable_;
  const float middle = (u.min.x + u.max.x) * 0.5f;
  const float stickHeight = std::min(340 * s, 0.45f * (u.max.y - u.min.y));
  set(Slot::Stick, {{u.min.x, u.max.y - stickHeight}, {middle - gap, u.max.y}});

  auto button = [&](const Round& r) {
    const float radius = r.radius * s;
    Vec2 c = u.max - r.fromCorner * s;
    // Whole on screen, and in the right thumb's half.
    c.x = std::clamp(c.x, middle + gap + radius, u.max.x - pad - radius);
    c.y = std::min(c.y, u.max.y - pad - radius);
    set(r.slot, clearOfOthers(circle(c, radius)));
    return box(r.slot);
  };
  // The gun's power over a button: a caption just above it, the figure above that.
  auto power = [&](const Box& under, Slot caption, Slot figure) {
    const float cx = under.centre().x;
    Box c{{cx - 62 * s, under.min.y - gap - 18 * s}, {cx + 62 * s, under.min.y - gap}};
    c.min.x = std::max(c.min.x, u.min.x + pad);
    c.max.x = std::min(c.max.x, u.max.x - pad);
    set(caption, clearOfOthers(c));
    const Box& placed = box(caption);
    Box f{{placed.min.x, placed.min.y - 30 * s}, {placed.max.x, placed.min.y}};
    set(figure, clearOfOthers(f));
  };
  const Box fire = button(kFire);
  button(kJump);
  power(fire, Slot::FirePowerCaption, Slot::FirePower);
  const Box alt = button(kAlt);
  power(alt, Slot::AltPowerCaption, Slot::AltPower);
}

std::optional<HudLayout::Slot> HudLayout::slotNamed(std::string_view name) {
  for (size_t i = 0; i < kSlots; ++i)
    if (name == kNames[i]) return Slot(i);
  return std::nullopt;
}

const char* HudLayout::nameOf(Slot s) { return kNames[size_t(s)]; }

}  // namespace nw
