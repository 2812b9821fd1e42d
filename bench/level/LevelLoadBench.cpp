// Level1 from the request to load it to the end of its first frame: the world
// generator, the tiles and their decoration, the navigation mesh over all of it and
// the physics set-up, on one core. Goal: at most 50 ms.
//
//   build/bench/level/level_bench
// NIGHTWAVE_CONTENT=DIR measures another content folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/content/ContentLibrary.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/settings/SettingsStore.h"
#include "game/GameSetup.h"

namespace {

using namespace nw;

struct Game {
  std::filesystem::path saveDir = std::filesystem::temp_directory_path() / "nw-level-bench";
  std::unique_ptr<ContentLibrary> lib;
  std::unique_ptr<SettingsStore> store;
  Engine engine{1};

  Game() {
    registerAllComponents();
    const char* dir = std::getenv("NIGHTWAVE_CONTENT");
    lib = std::make_unique<ContentLibrary>(dir ? dir : NIGHTWAVE_CONTENT_DIR);
    registerAssetKinds(*lib);
    std::filesystem::create_directories(saveDir);
    store = std::make_unique<SettingsStore>(saveDir);
    engine.setSettings(store.get());
    engine.setSceneSource(lib.get());
    std::string error;
    if (!installServices(engine, "", error)) throw std::runtime_error(error);
  }
  ~Game() { std::filesystem::remove_all(saveDir); }
};

void BM_LoadLevel1(benchmark::State& state) {
  Game game;
  game.engine.loadSceneNow("Level1");  // the first load reads and checks the files
  game.engine.frame(1 / 60.0f);
  for (auto _ : state) {
    game.engine.loadScene("Level1");
    game.engine.frame(1 / 60.0f);  // ends with the load
    game.engine.frame(1 / 60.0f);  // the new level's first frame
  }
  const Scene& scene = *game.engine.scene();
  state.counters["objects"] = double(scene.objects().size());
  if (auto* nav = game.engine.service<NavigationWorld>()) {
    state.counters["navPolygons"] = nav->buildInfo().polygons;
    state.counters["navTiles"] = nav->buildInfo().tiles;
    state.counters["navMs"] = nav->buildInfo().milliseconds;
  }
}
BENCHMARK(BM_LoadLevel1)->Unit(benchmark::kMillisecond);

}  // namespace
