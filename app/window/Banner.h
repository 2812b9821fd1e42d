#pragma once
// A line of text on a coloured band, centred across the window at its top or its
// bottom, drawn over everything else: what the window has to say about the game
// itself (saving failed, a demo is playing) rather than what a scene shows.
#include <string>

#include <imgui.h>

#include "engine/core/Math.h"

namespace nw {

enum class BannerEdge { Top, Bottom };

void drawBanner(ImFont* font, Vec2 screen, const std::string& line, ImU32 fill, BannerEdge edge);

}  // namespace nw
