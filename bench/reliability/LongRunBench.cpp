// A long headless session of the real game: 20 (100, 200) in-game days at 60 frames a second,
// a scene load (Level1 and level select in turn) and a save of the settings store
// every 10 s of game time, as a player who keeps going back to the menu would. The
// resident memory is sampled every in-game hour; after the first day (when
// allocators and caches have found their size) it must stay flat.
//
//   build/bench/reliability/bench_reliability --benchmark_filter=BM_DaysWithLoadsAndSaves/20/
//
// Run one length per process: memory a process once held stays resident, so a later
// run in the same process starts where the last one peaked.
//
// Counters: rss_first_day_mb (after day one), rss_end_mb, growth_kb (end minus day
// one), max_step_kb (largest rise between two hourly samples), loads, saves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/graphics/DayNightCycle.h"
#include "game/ContentGame.h"

namespace nw {
namespace {

constexpr double kLoadEvery = 10;  // seconds of game time, and a save with each
constexpr float kStep = 1.0f / 60;

double residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

// The game's day, from the scene's DayAndNight if it has one.
double dayLength(Engine& engine) {
  if (Scene* s = engine.scene())
    if (Object* o = s->find("DayAndNight"))
      if (auto* cycle = o->get<DayNightCycle>()) return cycle->dayLength;
  return DayNightCycle{}.dayLength;
}

void BM_DaysWithLoadsAndSaves(benchmark::State& state) {
  const double days = double(state.range(0));
  const auto saveDir = std::filesystem::temp_directory_path() / ("nw-longrun-" + std::to_string(::getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(saveDir);
    ContentGame game(1, NW_CONTENT_DIR, saveDir);
    Engine& engine = game.engine;
    SettingsStore& settings = game.store;
    engine.loadSceneNow("Level1");

    const double day = dayLength(engine), end = days * day, hour = day / 24;
    double nextLoad = kLoadEvery, nextSample = hour, firstDay = 0, lastSample = residentKb(), maxStep = 0;
    int64_t loads = 0, saves = 0;
    bool toMenu = true;
    while (engine.time().gameTime < end) {
      engine.frame(kStep);
      if (engine.time().gameTime >= nextLoad) {
        nextLoad += kLoadEvery;
        settings.setInt("LongRunLoads", int32_t(++loads));
        settings.setString("LongRunName", "Runner " + std::to_string(loads));
        saves += settings.save();
        engine.log().line("Button was pressed!");
        engine.loadSceneNow(toMenu ? "LevelSelect" : "Level1");
        toMenu = !toMenu;
      }
      if (engine.time().gameTime >= nextSample) {
        nextSample += hour;
        const double now = residentKb();
        if (firstDay > 0) maxStep = std::max(maxStep, now - lastSample);
        lastSample = now;
        if (firstDay == 0 && engine.time().gameTime >= day) firstDay = now;
      }
    }
    const double rssEnd = residentKb();
    state.counters["rss_first_day_mb"] = firstDay / 1024;
    state.counters["rss_end_mb"] = rssEnd / 1024;
    state.counters["growth_kb"] = rssEnd - firstDay;
    state.counters["max_step_kb"] = maxStep;
    state.counters["loads"] = double(loads);
    state.counters["saves"] = double(saves);
    state.counters["frames"] = double(engine.time().frame);
    state.counters["log_lines_kept"] = double(engine.log().lines().size());
  }
  std::filesystem::remove_all(saveDir);
}
BENCHMARK(BM_DaysWithLoadsAndSaves)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace nw
