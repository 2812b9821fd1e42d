// What a phone (or a desktop's window manager) tells the game, pushed as SDL events
// into a real window in an X display of the test's own: every way out of sight opens
// the pause menu and writes the record at once; coming back stays paused.
#include <cstdlib>

#include <SDL.h>
#include <imgui.h>

#include "GameRun.h"
#include "WindowClient.h"
#include "engine/core/CodeSceneSource.h"
#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/PauseMenu.h"

namespace nwtest {
namespace {

class LifecycleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!canOpenWindows()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display_.up()) << "Xvfb did not start";
    ::setenv("DISPLAY", display_.name().c_str(), 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
  }

  struct Run {
    bool paused = false;
    bool recordWritten = false;
    bool atlasPixelsKept = true;  // the font atlas's copy in memory
    std::string log;
  };
  // A window on a game whose record holds a change not yet written; `events` go in
  // (to this window) between frames, one or two frames apart.
  Run play(std::vector<SDL_Event> events) {
    const fs::path save = dir_ / ("save" + std::to_string(runs_++));
    nw::Engine engine(1);
    nw::SettingsStore store(save.string());
    engine.setSettings(&store);
    std::string error;
    // A display busy with other tests' windows now and then refuses a connection for
    // a moment; that is not what is tested here.
    std::unique_ptr<nw::WindowClient> window;
    for (int attempt = 0; attempt < 10 && !window; ++attempt) {
      if (attempt) pause(0.3);
      window = nw::WindowClient::open(engine, error);
    }
    EXPECT_TRUE(window) << error;
    Run out;
    if (!window) return out;
    // An empty scene: the game's frames run, and nothing in them saves.
    nw::CodeSceneSource scenes;
    scenes.add("Empty", [](nw::Scene&) {});
    engine.setSceneSource(&scenes);
    engine.loadSceneNow("Empty");
    store.setInt("Points", 41);  // earned since the last save
    window->run({2, {}});
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    int64_t frames = 2;
    for (SDL_Event e : events) {
      if (e.type == SDL_WINDOWEVENT) e.window.windowID = id;
      SDL_PushEvent(&e);
      window->run({frames += 2, {}});
    }
    out.paused = engine.service<nw::PauseMenu>()->isOpen();
    out.atlasPixelsKept = ImGui::GetIO().Fonts->TexPixelsRGBA32 != nullptr;
    out.recordWritten = slurp(save / "settings.json").find("\"Points\": 41") != std::string::npos;
    for (const std::string& l : engine.log().lines()) out.log += l + "\n";
    return out;
  }

  static SDL_Event app(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  }
  static SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  VirtualDisplay display_;
  ScratchDir dir_{"nw-lifecycle-"};
  int runs_ = 0;
};

TEST_F(LifecycleWindow, EveryWayOutOfSightPausesAndWritesTheRecord) {
  struct Case {
    const char* name;
    SDL_Event event;
  } cases[] = {
      {"will enter background", app(SDL_APP_WILLENTERBACKGROUND)},
      {"did enter background", app(SDL_APP_DIDENTERBACKGROUND)},
      {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST)},
      {"minimised", window(SDL_WINDOWEVENT_MINIMIZED)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run r = play({c.event});
    EXPECT_TRUE(r.paused);
    EXPECT_TRUE(r.recordWritten);
  }
}

TEST_F(LifecycleWindow, NothingHappeningPlaysOnUnpausedAndUnsaved) {
  Run r = play({window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_FALSE(r.paused);
  EXPECT_FALSE(r.recordWritten);
}

TEST_F(LifecycleWindow, ComingBackFromTheBackgroundStaysPaused) {
  Run r = play({app(SDL_APP_WILLENTERBACKGROUND), app(SDL_APP_DIDENTERBACKGROUND), app(SDL_APP_WILLENTERFOREGROUND),
                app(SDL_APP_DIDENTERFOREGROUND), window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_TRUE(r.paused);
  EXPECT_NE(r.log.find("back in the foreground"), std::string::npos) << r.log;
}

TEST_F(LifecycleWindow, LowMemoryDropsTheFontPixelsAndTheGamePlaysOn) {
  EXPECT_TRUE(play({}).atlasPixelsKept);
  Run r = play({app(SDL_APP_LOWMEMORY)});
  EXPECT_FALSE(r.paused);
  EXPECT_FALSE(r.atlasPixelsKept);
  EXPECT_NE(r.log.find("low memory"), std::string::npos) << r.log;
}

}  // namespace
}  // namespace nwtest
