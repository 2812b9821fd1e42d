#pragma once
// The whole game on a content folder, without a window: every component and asset
// kind registered, the game's services installed, scenes and templates built from
// the folder and a settings store of its own. Benchmarks and tools that measure the
// real game assemble it through here, so they all run the same thing.
//
//   ContentGame game(1, NIGHTWAVE_CONTENT_DIR, "/tmp/nw-bench");
//   game.load("Level1");
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"

namespace nw {

class ContentGame {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Throws std::runtime_error when the services cannot be installed.
  ContentGame(uint64_t seed, const std::filesystem::path& contentDir, const std::filesystem::path& saveDir);
  ContentGame(const ContentGame&) = delete;
  ContentGame& operator=(const ContentGame&) = delete;

  // Loads a scene of the content and runs its first frame (the set-ups).
  void load(const std::string& scene);
  Scene& scene() { return *engine.scene(); }
  // A copy of one of the content's templates in the current scene.
  Object* spawn(const std::string& templateName, Vec3 at, Quat rotation = Quat(1, 0, 0, 0));

  // Declared before the engine, which refers to both until it is gone.
  SettingsStore store;
  ContentLibrary lib;
  Engine engine;
};

}  // namespace nw
