#pragma once
// A headless game on the real content: every component and asset kind registered,
// the game's services installed, scenes and templates built from the content folder,
// and an empty campaign record, kept in a folder of the test's choosing when the test
// reads back what was saved, else in one that is never looked at (the level reads it).
// Scene tests load a scene of the game; others build a small scene in code and take
// the authored templates into it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/CodeSceneSource.h"
#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"
#include "game/GameSetup.h"

namespace nw::test {

class ContentEngine {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  static std::filesystem::path unsavedDir() {
    return std::filesystem::temp_directory_path() / ("nw-unsaved-" + std::to_string(::getpid()));
  }

  ContentEngine(uint64_t seed, const std::filesystem::path& contentDir,
                const std::filesystem::path& saveDir = unsavedDir())
      : store(saveDir), engine(seed) {
    registerAllComponents();
    lib = std::make_unique<ContentLibrary>(contentDir);
    registerAssetKinds(*lib);
    std::string error;
    EXPECT_TRUE(installServices(engine, "", error)) << error;
    engine.setSettings(&store);
  }

  // Loads a scene of the content and runs its first frame (the set-ups).
  void load(const std::string& scene) {
    engine.setSceneSource(lib.get());
    engine.loadSceneNow(scene);
    engine.frame(kFrame);
  }
  // Loads a scene built by `build` instead, with the content's templates at hand.
  void loadCode(CodeSceneSource::Builder build) {
    code.add("Code", std::move(build));
    engine.setSceneSource(&code);
    engine.loadSceneNow("Code");
    engine.frame(kFrame);
  }

  Scene& scene() { return *engine.scene(); }
  Object* templ(const std::string& name) { return lib->templateRef(scene(), name, JsonAt{"test", ""}).get(); }
  Object* spawn(const std::string& name, Vec3 at = Vec3(0), Quat rotation = Quat(1, 0, 0, 0)) {
    return scene().instantiate(*templ(name), at, rotation);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  void run(float seconds) { frames(int(seconds / kFrame + 0.5f)); }

  SettingsStore store;
  Engine engine;
  std::unique_ptr<ContentLibrary> lib;
  CodeSceneSource code;
};

}  // namespace nw::test
