// Level1 frames with a crowd of night enemies (copies of the player's own enemy
// template) closing in on the player and striking it: physics and trigger contacts,
// the navigation crowd, the animators, every enemy's late-frame step and life label,
// the player's frame. The crowd starts spread round the player as densely as it can
// stand and all of it heads for the player. Goals on one core: at most 2 ms a frame
// with 1,000 enemies, and the cost per enemy at 3,000 within 1.5 times its cost at 100.
//
//   taskset -c 2 build/bench/enemies/bench_enemies
// Counters: msPerFrame, usPerEnemy (frame cost over the crowd), bytesPerEnemy (heap
// taken by one live enemy), attacking (enemies in an attack state at the end).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "../support/LevelCrowd.h"

namespace {

using namespace nw;
using nw::bench::Crowd;

void BM_LevelFrameWithEnemies(benchmark::State& state) {
  const int n = int(state.range(0));
  Crowd crowd(n);
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    crowd.frame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double ms = seconds * 1000 / double(state.iterations());
  state.counters["msPerFrame"] = ms;
  if (n > 0) {
    state.counters["usPerEnemy"] = ms * 1000 / n;
    state.counters["bytesPerEnemy"] = double(crowd.bytesPerEnemy);
  }
  state.counters["attacking"] = crowd.attacking();
  if (auto* physics = crowd.engine.service<PhysicsWorld>()) state.counters["contacts"] = double(physics->contactCount());
}
// A fixed run, 5 s of play after 3 s of warm-up: the crowd keeps closing in, so a run
// of its own length per size would measure different moments of the fight.
BENCHMARK(BM_LevelFrameWithEnemies)->Arg(0)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

// Where the crowd stands at the end of the measured run (a look at the jam, not a timing).
void BM_CrowdSpread(benchmark::State& state) {
  Crowd crowd(int(state.range(0)));
  for (auto _ : state) crowd.frame();
  const Vec3 p = crowd.player().object().transform().position();
  int within[4] = {0, 0, 0, 0};
  int onMesh = 0;
  for (Object* o : crowd.engine.scene()->objects())
    if (o->get<EnemyScript>()) {
      float d = glm::distance(o->transform().position(), p);
      within[0] += d <= 1.2f;
      within[1] += d <= 6;
      within[2] += d <= 10;
      within[3] += d <= 20;
      if (auto* a = o->get<NavMeshAgent>(); a && a->isOnNavMesh()) ++onMesh;
    }
  state.counters["in1.2"] = within[0];
  state.counters["in6"] = within[1];
  state.counters["in10"] = within[2];
  state.counters["in20"] = within[3];
  state.counters["onMesh"] = onMesh;
}
BENCHMARK(BM_CrowdSpread)->Arg(12)->Arg(1000)->Iterations(300);
