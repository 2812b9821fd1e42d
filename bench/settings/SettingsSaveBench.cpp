// Saving the settings store the way the game does: a click that saves, and a
// frame in which many saves are asked for (followers appearing together). Every
// write is a temporary file, an fsync, a rename and an fsync of the folder; the
// saves of one frame are one write.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/settings/SettingsStore.h"

namespace nw {
namespace {

struct ScratchStore {
  std::filesystem::path dir;
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nw_bench_settings_XXXXXX").string();
    dir = ::mkdtemp(pattern.data()) ? pattern : "nw_bench_settings";
  }
  ~ScratchStore() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// A campaign record and the player's settings: the size of the real file.
void fill(SettingsStore& s) {
  for (const char* k : {"chosenCharacter", "chosenColor", "gameTarget", "lifeCount", "levelReached", "HumanSaved",
                        "DravonelLife", "playerExperience", "CurrentBoss", "Points", "settings.volume"})
    s.setInt(k, 1);
  s.setString("PlayerName", "Ada");
}

// `saves` saves asked for in one frame, each after a write (HumanSaved + 1).
void savesInOneFrame(benchmark::State& state, bool held) {
  ScratchStore scratch;
  SettingsStore store(scratch.dir);
  fill(store);
  const int saves = int(state.range(0));
  for (auto _ : state) {
    if (held) store.holdSaves();
    for (int i = 0; i < saves; ++i) {
      store.setInt("HumanSaved", store.getInt("HumanSaved") + 1);
      store.save();
    }
    if (held) store.releaseSaves();
  }
  state.counters["writes_per_frame"] = benchmark::Counter(double(store.writes()) / double(state.iterations()));
  state.counters["saves_per_frame"] = saves;
}

void BM_SavesWrittenOneByOne(benchmark::State& state) { savesInOneFrame(state, false); }
void BM_SavesOfAFrameWrittenOnce(benchmark::State& state) { savesInOneFrame(state, true); }

BENCHMARK(BM_SavesWrittenOneByOne)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavesOfAFrameWrittenOnce)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nw
