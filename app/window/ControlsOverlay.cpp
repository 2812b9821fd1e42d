/*
 * Draws the on-screen buttons and the joystick, or a faint ring as a hint while the stick is not
 * in use. Positions and sizes come from OnScreenControls, and alpha scales the opacity of every
 * shape.
 */
#include "ControlsOverlay.h"

#include <algorithm>

#include <imgui.h>

namespace nw {

namespace {

ImU32 white(float a) { return ImGui::ColorConvertFloat4ToU32(ImVec4(1, 1, 1, a)); }

}  // namespace

void drawControlsOverlay(const OnScreenControls& c, float alpha) {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  ImFont* font = ImGui::GetFont();
  const float s = c.scale();
  for (const auto& b : c.buttons()) {
    const bool on = c.held(b.name);
    ImVec2 centre(b.centre.x, b.centre.y);
    dl->AddCircleFilled(centre, b.radius, white(alpha * (on ? 0.45f : 0.18f)), 40);
    dl->AddCircle(centre, b.radius, white(alpha * 0.7f), 40, 2.5f * s);
    const float size = 24 * s;
    ImVec2 text = font->CalcTextSizeA(size, 1e9f, 0, b.label);
    dl->AddText(font, size, ImVec2(centre.x - text.x / 2, centre.y - text.y / 2), white(alpha * 0.9f), b.label);
  }
  Vec2 base, knob;
  const float r = c.joystickRadius();
  if (c.joystickActive(base, knob)) {
    dl->AddCircleFilled(ImVec2(base.x, base.y), r, white(alpha * 0.15f), 40);
    dl->AddCircle(ImVec2(base.x, base.y), r, white(alpha * 0.6f), 40, 2 * s);
    dl->AddCircleFilled(ImVec2(knob.x, knob.y), r * 0.45f, white(alpha * 0.55f), 32);
  } else {
    // Where a thumb would usually land: a hint that the left half moves.
    const HudLayout::Box& area = c.layout().box(HudLayout::Slot::Stick);
    // Near the area's bottom left corner, but never past its centre. With s = 1 and an area from
    // (0, 360) to (640, 720) the hint is at (200, 550); in an area 300 wide, x would be 150.
    Vec2 hint(std::min(area.min.x + 200 * s, area.centre().x), std::max(area.max.y - 170 * s, area.centre().y));
    dl->AddCircle(ImVec2(hint.x, hint.y), r, white(alpha * 0.25f), 40, 2 * s);
  }
}

}  // namespace nw
