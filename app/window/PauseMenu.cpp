/*
 * Draws one frame of the pause menu and returns the action picked in it. The caller has to carry
 * that action out, closing the menu included, because draw never changes open_. showSettings_
 * remembers between frames which of the two pages is up.
 */
#include "PauseMenu.h"

#include <imgui.h>

namespace nw {

namespace {

bool wide(const char* label, float scale) { return ImGui::Button(label, ImVec2(-1, 44 * scale)); }

}  // namespace

PauseMenu::Action PauseMenu::draw(PlayerSettings& s, bool& save, Vec2 screen, ImFont* titleFont) {
  save = false;
  if (!open_) return Action::None;
  const float scale = screen.y / 720.0f;
  // A dim veil over the frozen game.
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), IM_COL32(0, 0, 0, 110));
  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.5f, screen.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // A height of 0 lets ImGui fit the window to its content, and the 0.5 pivot above keeps it
  // centred though the pages differ in height.
  ImGui::SetNextWindowSize(ImVec2(420 * scale, 0));
  ImGui::Begin("##pause", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_AlwaysAutoResize);
  const float fontSize = ImGui::GetFont()->FontSize;
  if (titleFont) ImGui::PushFont(titleFont);
  ImGui::SetWindowFontScale(32 * scale / fontSize);
  ImGui::TextUnformatted(showSettings_ ? "Settings" : "Paused");
  if (titleFont) ImGui::PopFont();
  // The scale multiplies the font's own size, so dividing by fontSize gives 22-point text on a
  // 720-point-high screen.
  ImGui::SetWindowFontScale(22 * scale / fontSize);
  ImGui::Separator();
  Action act = Action::None;
  if (!showSettings_) {
    if (wide("Resume", scale)) act = Action::Resume;
    if (wide("Restart level", scale)) act = Action::Restart;
    if (wide("Level select", scale)) act = Action::LevelSelect;
    // The title and the page are already chosen for this frame, so the switch shows from the next
    // one.
    if (wide("Settings", scale)) showSettings_ = true;
    if (wide("Quit", scale)) act = Action::Quit;
  } else {
    ImGui::SliderInt("Look sensitivity", &s.lookSensitivity, 10, 300, "%d%%", ImGuiSliderFlags_AlwaysClamp);
    save |= ImGui::IsItemDeactivatedAfterEdit();
    save |= ImGui::Checkbox("Invert look", &s.invertLook);
    ImGui::SliderInt("Volume", &s.volume, 0, 100, "%d%%", ImGuiSliderFlags_AlwaysClamp);
    save |= ImGui::IsItemDeactivatedAfterEdit();
    save |= ImGui::Checkbox("Fullscreen (F11)", &s.fullscreen);
    save |= ImGui::Checkbox("Show FPS", &s.showFps);
    if (wide("Back", scale)) showSettings_ = false;
  }
  ImGui::End();
  if (act != Action::None) showSettings_ = false;
  return act;
}

}  // namespace nw
