#pragma once
// The pause menu as the game knows it: open or shut, the page shown and its
// entries, each under the name a script clicks ("Resume", "Restart",
// "LevelSelect", "Settings", "Quit"; "Back" on the settings page; "ConfirmQuit"
// and "KeepPlaying" when Quit in a level asks first). The window
// draws it and opens it on Esc; a script's `key escape` and `click NAME` reach
// the very same entries, so tests can walk every way out of a pause. While it is
// open the engine is paused.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace nw {

class PauseMenu : public EngineService {
 public:
  // In a level Quit asks first (the level played so far would be lost); level
  // select has nothing to lose and quits at once.
  enum class Page { Main, Settings, ConfirmQuit };
  struct Entry {
    std::string name;   // what a script clicks
    std::string label;  // what a player reads
  };

  explicit PauseMenu(Engine& engine) : engine_(engine) {}
  Engine& engine() const { return engine_; }

  bool isOpen() const { return open_; }
  Page page() const { return page_; }
  // Opening shows the main page; either way the engine pauses or goes on with it.
  void setOpen(bool open);
  void toggle() { setOpen(!open_); }

  // The entries of the page shown. Level select (the first scene of the build)
  // has no level to restart and is already where "Level select" leads, so it
  // offers neither.
  std::vector<Entry> entries() const;
  // Does what the entry says; false when no such entry is shown now.
  bool click(const std::string& name);

  // Every new scene starts unpaused.
  void sceneLoaded(Scene&) override { setOpen(false); }

 private:
  bool inFirstScene() const;

  Engine& engine_;
  bool open_ = false;
  Page page_ = Page::Main;
};

}  // namespace nw
