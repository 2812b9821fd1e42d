// Level1 frames with a crowd of companions about the player: half of them rescued
// humans (copies of companions/Follower) scanning the enemies every 2 s and trotting
// after the player, half farmers (companions/Farmer) looking for mines and enemies
// every second, with 50 enemies standing among them. Measures what the companions add
// to a frame: their per-frame steps, their scheduled searches and their agents.
//
//   taskset -c 2 build/bench/companions/bench_companions
// Counters: msPerFrame, usPerCompanion (frame cost over the crowd).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/graphics/DayNightCycle.h"
#include "game/ContentGame.h"

namespace {

using namespace nw;

constexpr float kFrame = 1 / 60.0f;

struct Camp {
  static inline const std::filesystem::path kSaveDir = std::filesystem::temp_directory_path() / "nw-companions-bench";
  ContentGame game{1, NIGHTWAVE_CONTENT_DIR, kSaveDir};
  Engine& engine = game.engine;

  explicit Camp(int companions) {
    game.load("Level1");
    // Midday, held: no night wave joins while the crowd is measured.
    if (Object* o = engine.scene()->findWithTag("DayAndNight"))
      if (auto* c = o->get<DayNightCycle>()) {
        c->timeOfDay = 0.5f;
        c->paused = true;
      }
    Scene& s = *engine.scene();
    Object* player = s.findWithTag("Player");
    const Vec3 centre = player->transform().position() * Vec3(1, 0, 1);
    auto place = [&](const char* name, int i, int n, float radius, float y) {
      const float a = 6.2831853f * float(i) / float(n);
      Vec3 p = centre + Vec3(radius * std::cos(a), y, radius * std::sin(a));
      game.spawn(name, p);
    };
    for (int i = 0; i < 50; ++i) place("enemies/Enemy", i, 50, 25, 1.05f);
    for (int i = 0; i < companions; ++i)
      place(i % 2 ? "companions/Farmer" : "companions/Follower", i, companions, 6 + float(i % 10), 0);
    for (int i = 0; i < 180; ++i) engine.frame(kFrame);  // set-ups, first searches and orders
  }
  ~Camp() { std::filesystem::remove_all(kSaveDir); }
};

void BM_LevelFrameWithCompanions(benchmark::State& state) {
  const int companions = int(state.range(0));
  Camp camp(companions);
  double seconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    camp.engine.frame(kFrame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
  }
  state.counters["msPerFrame"] = 1e3 * seconds / double(frames);
  if (companions > 0) state.counters["usPerCompanion"] = 1e6 * seconds / double(frames) / double(companions);
}
BENCHMARK(BM_LevelFrameWithCompanions)->Arg(0)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
