/*
 * Draws one message, wrapped if it is long, on a rounded band near the top or bottom of the
 * screen, with its sizes scaled to the screen.
 */
#include "Banner.h"

#include <algorithm>
#include <cfloat>

#include "SceneUi.h"

namespace nw {

void drawBanner(ImFont* font, Vec2 screen, const std::string& line, ImU32 fill, BannerEdge edge) {
  const float scale = SceneUi::scaleFor(screen), size = 20 * scale, pad = 10 * scale;
  const float wrap = screen.x - 4 * pad;
  // Measured with the same font, size and wrap width that AddText() gets below; otherwise the band
  // would not fit the text.
  ImVec2 text = font->CalcTextSizeA(size, FLT_MAX, wrap, line.c_str());
  const float left = std::max(pad, (screen.x - text.x) / 2 - pad);
  // The bottom band sits a little up, clear of the on-screen controls' lower edge.
  const float top = edge == BannerEdge::Top ? pad : screen.y - text.y - pad * 3 - 0.12f * screen.y;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(left - pad, top), ImVec2(left + text.x + pad, top + pad * 2 + text.y), fill, 6 * scale);
  dl->AddText(font, size, ImVec2(left, top + pad), IM_COL32(255, 255, 255, 255), line.c_str(), nullptr, wrap);
}

}  // namespace nw
