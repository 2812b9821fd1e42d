#include "PauseMenuView.h"

#include <algorithm>

#include <imgui.h>

#include "SceneUi.h"
#include "engine/input/UiInput.h"
#include "engine/ui/PauseMenu.h"

namespace nw {

namespace {

constexpr float kMenuWidth = 420;  // in the UI's reference points

bool wide(const char* label, float scale) { return ImGui::Button(label, ImVec2(-1, 44 * scale)); }

// A slider with its label above it, across the whole menu: labels beside a
// slider get cut off as soon as the menu is narrow.
bool labelledSlider(const char* label, const char* id, int* value, int lo, int hi) {
  ImGui::TextUnformatted(label);
  ImGui::SetNextItemWidth(-1);
  ImGui::SliderInt(id, value, lo, hi, "%d%%", ImGuiSliderFlags_AlwaysClamp);
  return ImGui::IsItemDeactivatedAfterEdit();
}

void settingsPage(PlayerSettings& s, bool& save) {
  save |= labelledSlider("Look sensitivity", "##look", &s.lookSensitivity, 10, 300);
  save |= ImGui::Checkbox("Invert look", &s.invertLook);
  save |= labelledSlider("Volume", "##volume", &s.volume, 0, 100);
  save |= ImGui::Checkbox("Fullscreen (F11)", &s.fullscreen);
  save |= ImGui::Checkbox("Show FPS", &s.showFps);
  ImGui::Spacing();
}

}  // namespace

void PauseMenuView::draw(PauseMenu& menu, PlayerSettings& s, bool& save, Vec2 screen, ImFont* titleFont) {
  save = false;
  if (!menu.isOpen()) return;
  const float scale = SceneUi::scaleFor(screen);
  // A dim veil over the frozen game.
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), IM_COL32(0, 0, 0, 110));
  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.5f, screen.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(std::min(kMenuWidth * scale, screen.x - 16), 0));
  ImGui::Begin("##pause", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_AlwaysAutoResize);
  const float fontSize = ImGui::GetFont()->FontSize;
  const PauseMenu::Page page = menu.page();
  const bool settingsShown = page == PauseMenu::Page::Settings;
  if (titleFont) ImGui::PushFont(titleFont);
  ImGui::SetWindowFontScale(32 * scale / fontSize);
  ImGui::TextUnformatted(settingsShown ? "Settings" : page == PauseMenu::Page::ConfirmQuit ? "Quit the game?" : "Paused");
  if (titleFont) ImGui::PopFont();
  ImGui::SetWindowFontScale(22 * scale / fontSize);
  ImGui::Separator();
  // Clicked after the page is drawn: a click may change the page or close the menu.
  // Back comes before the settings, at the top where Resume sits on the main page,
  // so a double tap on Settings never lands on Quit.
  std::string clicked;
  for (const PauseMenu::Entry& e : menu.entries())
    if (wide((e.label + "##" + e.name).c_str(), scale)) clicked = e.name;
  if (settingsShown) settingsPage(s, save);
  ImGui::End();
  if (!clicked.empty()) UiInput::clickMenu(menu, clicked);
}

}  // namespace nw
