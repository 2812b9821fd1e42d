#pragma once
// What the window draws over a level besides its labels: a marker over each boss in
// view and an arrow at the screen's edge toward one out of view, both with the
// distance; a crosshair while the gun is armed; a red flash at the edge the blow
// came from when the hero is hurt; the short screen of the hero's fall before the
// level begins again; and the message of the moment in the HUD's message line.
#include <imgui.h>

#include "HudLayout.h"

namespace nw {

class Scene;
class HudFeed;

struct HudFonts {
  ImFont* regular = nullptr;
  ImFont* bold = nullptr;
};

// Under the scene's labels: markers, arrows, crosshair, hurt flash.
void drawHudMarks(Scene& scene, const HudFeed& feed, const HudLayout& hud, Vec2 screen, HudFonts fonts);
// Over everything: the message line and the fall.
void drawHudNotices(const HudFeed& feed, const HudLayout& hud, Vec2 screen, HudFonts fonts);

}  // namespace nw
