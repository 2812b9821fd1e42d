// Level1 from the request to load it to the end of its first frame: the world
// generator, the tiles and their decoration, the navigation mesh over all of it and
// the physics set-up, on one core. Goal: at most 50 ms.
//
//   build/bench/level/bench_level
// NIGHTWAVE_CONTENT=DIR measures another content folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/navigation/NavigationWorld.h"
#include "game/ContentGame.h"

namespace {

using namespace nw;

const std::filesystem::path kSaveDir = std::filesystem::temp_directory_path() / "nw-level-bench";

std::filesystem::path contentDir() {
  const char* dir = std::getenv("NIGHTWAVE_CONTENT");
  return dir ? dir : NIGHTWAVE_CONTENT_DIR;
}

void BM_LoadLevel1(benchmark::State& state) {
  ContentGame game(1, contentDir(), kSaveDir);
  game.load("Level1");  // the first load reads and checks the files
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
  std::filesystem::remove_all(kSaveDir);
}
BENCHMARK(BM_LoadLevel1)->Unit(benchmark::kMillisecond);

}  // namespace
