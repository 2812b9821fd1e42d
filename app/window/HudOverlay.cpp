#include "HudOverlay.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/HudFeed.h"

namespace nw {

namespace {

constexpr double kFlashSeconds = 0.7;
constexpr double kFallFadeIn = 0.35;
constexpr float kMarkerHeight = 4.4f;  // above a boss's feet, times its scale

ImU32 rgba(float r, float g, float b, float a) { return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a)); }
ImVec2 im(Vec2 v) { return {v.x, v.y}; }

// Text with a dark rim, readable on any background; `at` is its top centre.
void rimmedText(ImDrawList* dl, ImFont* font, float size, Vec2 at, ImU32 color, const std::string& text) {
  const ImVec2 ext = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
  const Vec2 origin(at.x - ext.x / 2, at.y);
  const float e = std::max(1.0f, size / 22);
  const ImU32 dark = rgba(0, 0, 0, 0.85f);
  for (Vec2 d : {Vec2(-e), Vec2(e)}) dl->AddText(font, size, im(origin + d), dark, text.c_str());
  dl->AddText(font, size, im(origin), color, text.c_str());
}

// The point where a ray from `centre` along `d` leaves `field`.
Vec2 edgeOf(const HudLayout::Box& field, Vec2 centre, Vec2 d) {
  float t = FLT_MAX;
  if (d.x > 1e-6f) t = std::min(t, (field.max.x - centre.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (field.min.x - centre.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (field.max.y - centre.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (field.min.y - centre.y) / d.y);
  return t == FLT_MAX ? centre : centre + d * t;
}


std::string metres(float d) { return std::to_string(int(std::lround(d))) + " m"; }

// Markers stay below the HUD's band of texts.
HudLayout::Box fieldOf(const HudLayout& hud) {
  const float m = 28 * hud.scale();
  const HudLayout::Box& u = hud.usable();
  return {{u.min.x + m, std::max(hud.band(), u.min.y) + m}, {u.max.x - m, u.max.y - m}};
}

// Arrows keep off the buttons as well: the field above them all, or the one to the
// left of them and above the jump button, whichever is larger.
HudLayout::Box arrowFieldOf(const HudLayout& hud) {
  using Slot = HudLayout::Slot;
  const HudLayout::Box all = fieldOf(hud);
  const float m = 28 * hud.scale();
  float top = all.max.y, left = all.max.x;
  for (Slot s : {Slot::FireButton, Slot::AltButton, Slot::FirePower, Slot::AltPower}) {
    top = std::min(top, hud.box(s).min.y - m);
    left = std::min(left, hud.box(s).min.x - m);
  }
  top = std::min(top, hud.box(Slot::JumpButton).min.y - m);
  const HudLayout::Box above{all.min, {all.max.x, std::max(all.min.y + m, top)}};
  const HudLayout::Box beside{all.min, {std::max(all.min.x + m, left), std::max(all.min.y + m, hud.box(Slot::JumpButton).min.y - m)}};
  auto area = [](const HudLayout::Box& b) { return b.size().x * b.size().y; };
  return area(above) >= area(beside) ? above : beside;
}

// Whether a marker at `p` would sit on a button or the gun's power over it.
bool onButtons(const HudLayout& hud, Vec2 p, float reach) {
  using Slot = HudLayout::Slot;
  for (Slot s : {Slot::FireButton, Slot::JumpButton, Slot::AltButton, Slot::FirePower, Slot::FirePowerCaption,
                 Slot::AltPower, Slot::AltPowerCaption}) {
    const HudLayout::Box& b = hud.box(s);
    if (p.x > b.min.x - reach && p.x < b.max.x + reach && p.y > b.min.y - reach && p.y < b.max.y + reach) return true;
  }
  return false;
}

void drawBossMarks(Scene& scene, const HudFeed& feed, const HudLayout& hud, Vec2 screen, HudFonts fonts) {
  const Camera* cam = Camera::main(scene);
  Object* hero = scene.findWithTag("Player");
  if (!cam || !hero) return;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const float s = hud.scale();
  const HudLayout::Box field = fieldOf(hud);
  const ImU32 gold = rgba(1, 0.82f, 0.25f, 1);
  for (const HudFeed::Marker& m : feed.markers()) {
    Object* boss = m.target.get();
    const Transform& t = boss->transform();
    const Vec3 top = t.position() + Vec3(0, kMarkerHeight * t.localScale().y, 0);
    Vec3 flat = t.position() - hero->transform().position();
    flat.y = 0;
    const std::string label = m.name + "  " + metres(glm::length(flat));
    const Vec3 v = cam->worldToViewportPoint(top);
    const Vec3 feet = cam->worldToViewportPoint(t.position());
    Vec2 p(v.x * screen.x, (1 - v.y) * screen.y);
    const Vec2 f(feet.x * screen.x, (1 - feet.y) * screen.y);
    const bool feetInView = feet.z > cam->nearClip && f.x >= field.min.x && f.x <= field.max.x && f.y >= field.min.y;
    // A big boss close by: its head above the field, the marker comes down to it.
    if (feetInView && v.z > cam->nearClip && p.x >= field.min.x && p.x <= field.max.x) p.y = std::max(p.y, field.min.y + 40 * s);
    const bool inView = v.z > cam->nearClip && p.x >= field.min.x && p.x <= field.max.x && p.y >= field.min.y &&
                        p.y <= field.max.y && !onButtons(hud, p, 40 * s);
    if (inView) {
      // A gold chevron over its head, pointing down at it, the name and distance above.
      const float w = 13 * s, h = 16 * s;
      dl->AddTriangleFilled(im(p + Vec2(-w, -h)), im(p + Vec2(w, -h)), im(p), gold);
      dl->AddTriangle(im(p + Vec2(-w, -h)), im(p + Vec2(w, -h)), im(p), rgba(0, 0, 0, 0.8f), 2 * s);
      rimmedText(dl, fonts.bold, 20 * s, p - Vec2(0, h + 26 * s), gold, label);
      continue;
    }
    // Out of view: an arrow at the edge of the field the way it lies as the hero
    // faces, as a compass would show it: up ahead, down behind, to the sides.
    const Vec3 way = t.position() - cam->position();
    const float across = glm::dot(way, cam->right()), along = glm::dot(way, cam->forward());
    Vec2 d(across, -along);
    if (glm::length(d) < 1e-3f) d = Vec2(0, 1);
    d = glm::normalize(d);
    const HudLayout::Box arrows = arrowFieldOf(hud);
    const Vec2 centre = arrows.centre();
    const Vec2 tip = edgeOf(arrows, centre, d);
    const Vec2 side(-d.y, d.x);
    const float len = 30 * s, half = 17 * s;
    const Vec2 base = tip - d * len;
    dl->AddTriangleFilled(im(tip), im(base + side * half), im(base - side * half), gold);
    dl->AddTriangle(im(tip), im(base + side * half), im(base - side * half), rgba(0, 0, 0, 0.8f), 2 * s);
    const float size = 19 * s;
    const ImVec2 ext = fonts.bold->CalcTextSizeA(size, FLT_MAX, 0, label.c_str());
    // The label sits inward of the arrow, kept whole inside the field.
    Vec2 at = base - d * (ext.x * 0.5f * std::abs(d.x) + ext.y * std::abs(d.y) + 8 * s);
    at.x = std::clamp(at.x, arrows.min.x + ext.x / 2, std::max(arrows.min.x + ext.x / 2, arrows.max.x - ext.x / 2));
    at.y = std::clamp(at.y - ext.y / 2, arrows.min.y, std::max(arrows.min.y, arrows.max.y - ext.y));
    rimmedText(dl, fonts.bold, size, at, gold, label);
  }
}

void drawCrosshair(Scene& scene, Vec2 screen, float s) {
  Object* hero = scene.findWithTag("Player");
  Animator* anim = hero ? hero->get<Animator>() : nullptr;
  if (!anim || !anim->getBool("GUNARMED")) return;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const Vec2 c = screen * 0.5f;
  const float r = 9 * s, gap = 5 * s, tick = 9 * s;
  for (auto [color, width] : {std::pair{rgba(0, 0, 0, 0.7f), 4.0f * s}, std::pair{rgba(1, 1, 1, 0.95f), 2.0f * s}}) {
    dl->AddCircle(im(c), r, color, 24, width);
    for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
      dl->AddLine(im(c + d * (r + gap)), im(c + d * (r + gap + tick)), color, width);
  }
}

// The red at the edge the blow came from, as the hero faces now; a blow from behind
// reddens the bottom edge.
void drawHurtFlash(Scene& scene, const HudFeed& feed, Vec2 screen) {
  const HudFeed::Blow* blow = feed.lastBlow();
  const Camera* cam = Camera::main(scene);
  Object* hero = scene.findWithTag("Player");
  if (!blow || !cam || !hero) return;
  const double age = feed.now() - blow->at;
  if (age < 0 || age > kFlashSeconds) return;
  const float a = 0.75f * float(1 - age / kFlashSeconds);
  Vec3 to = blow->from - hero->transform().position();
  const float right = glm::dot(to, cam->right()), ahead = glm::dot(to, cam->forward());
  const float len = std::hypot(right, ahead);
  const float x = len > 1e-3f ? right / len : 0, z = len > 1e-3f ? ahead / len : 1;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const ImU32 clear = rgba(0.85f, 0, 0, 0);
  const float wide = screen.x * 0.22f, deep = screen.y * 0.26f;
  // Each edge glows by how much the blow came from its side.
  auto glow = [&](float share) { return share > 0.2f ? rgba(0.85f, 0, 0, a * std::min(1.0f, share)) : clear; };
  const ImU32 left = glow(-x), rightEdge = glow(x), top = glow(z), bottom = glow(-z);
  dl->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(wide, screen.y), left, clear, clear, left);
  dl->AddRectFilledMultiColor(ImVec2(screen.x - wide, 0), ImVec2(screen.x, screen.y), clear, rightEdge, rightEdge,
                              clear);
  dl->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(screen.x, deep), top, top, clear, clear);
  dl->AddRectFilledMultiColor(ImVec2(0, screen.y - deep), ImVec2(screen.x, screen.y), clear, clear, bottom, bottom);
}

}  // namespace

void drawHudMarks(Scene& scene, const HudFeed& feed, const HudLayout& hud, Vec2 screen, HudFonts fonts) {
  drawHurtFlash(scene, feed, screen);
  if (feed.fellAt() >= 0) return;
  drawBossMarks(scene, feed, hud, screen, fonts);
  drawCrosshair(scene, screen, hud.scale());
}

void drawHudNotices(const HudFeed& feed, const HudLayout& hud, Vec2 screen, HudFonts fonts) {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const float s = hud.scale();
  if (const HudFeed::Message* m = feed.message()) {
    const HudLayout::Box& line = hud.box(HudLayout::Slot::Message);
    float size = 24 * s;
    const float wide = fonts.bold->CalcTextSizeA(size, FLT_MAX, 0, m->text.c_str()).x;
    if (wide > line.size().x) size *= line.size().x / wide;
    const double left = m->until - feed.now();
    const float a = float(std::clamp(left / 0.4, 0.0, 1.0));
    rimmedText(dl, fonts.bold, size, {line.centre().x, line.min.y}, rgba(1, 1, 1, a), m->text);
  }
  if (feed.fellAt() < 0) return;
  const float a = float(std::clamp((feed.now() - feed.fellAt()) / kFallFadeIn, 0.0, 1.0));
  dl->AddRectFilled(ImVec2(0, 0), im(screen), rgba(0.18f, 0, 0.02f, 0.72f * a));
  const Vec2 c = hud.usable().centre();
  const float big = std::min(64 * s, screen.x / 7);
  rimmedText(dl, fonts.bold, big, c - Vec2(0, big), rgba(1, 0.35f, 0.3f, a), "You fell");
  rimmedText(dl, fonts.regular, big * 0.45f, c + Vec2(0, big * 0.25f), rgba(1, 1, 1, a), "The level begins again");
}

}  // namespace nw
