/*
 * Keeps the menu as an open flag and a page, from which entries() works out the list together with
 * the current scene. click() accepts only names in that list, so a shut menu takes no clicks.
 * Opening and shutting go through setOpen(), which keeps the engine's pause in step.
 */
#include "engine/ui/PauseMenu.h"

#include <algorithm>

namespace nw {

void PauseMenu::setOpen(bool open) {
  open_ = open;
  page_ = Page::Main;
  engine_.setPaused(open);
}

bool PauseMenu::inFirstScene() const {
  // With no scene loaded this is false, so Quit still asks first.
  const Scene* scene = engine_.scene();
  return scene && scene->buildIndex() == 0;
}

std::vector<PauseMenu::Entry> PauseMenu::entries() const {
  if (!open_) return {};
  if (page_ == Page::Settings) return {{"Back", "Back"}};
  // The answer that quits comes first, away from where Quit itself was tapped.
  if (page_ == Page::ConfirmQuit) return {{"ConfirmQuit", "Quit (this level is lost)"}, {"KeepPlaying", "Keep playing"}};
  std::vector<Entry> out{{"Resume", "Resume"}};
  if (!inFirstScene()) {
    out.push_back({"Restart", "Restart level"});
    out.push_back({"LevelSelect", "Level select"});
  }
  out.push_back({"Settings", "Settings"});
  out.push_back({"Quit", "Quit"});
  return out;
}

bool PauseMenu::click(const std::string& name) {
  const std::vector<Entry> shown = entries();
  if (std::none_of(shown.begin(), shown.end(), [&](const Entry& e) { return e.name == name; })) return false;
  if (name == "Settings" || name == "Back" || name == "KeepPlaying") {
    page_ = name == "Settings" ? Page::Settings : Page::Main;
    return true;
  }
  if (name == "Quit" && !inFirstScene()) {
    page_ = Page::ConfirmQuit;
    return true;
  }
  if (name == "Restart" && engine_.scene()) engine_.loadScene(engine_.scene()->name());
  if (name == "LevelSelect") engine_.loadScene(0);
  if (name == "Quit" || name == "ConfirmQuit") engine_.requestQuit();
  // Resume has no branch above: closing is all it does.
  setOpen(false);
  return true;
}

}  // namespace nw
