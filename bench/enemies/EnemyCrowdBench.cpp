// Level1 frames with a crowd of night enemies (copies of the player's own enemy
// template) closing in on the player and striking it: physics and trigger contacts,
// the navigation crowd, the animators, every enemy's late-frame step and life label,
// the player's frame. The crowd starts spread round the player as densely as it can
// stand and all of it heads for the player. Goals on one core: at most 3 ms a frame with 1,000 enemies, and
// the cost per enemy at 1,000 within 1.5 times its cost at 100.
//
//   taskset -c 2 build/bench/enemies/bench_enemies
// Counters: msPerFrame, usPerEnemy (frame cost over the crowd), bytesPerEnemy (heap
// taken by one live enemy), attacking (enemies in an attack state at the end).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "enemies/EnemyScript.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/graphics/DayNightCycle.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/settings/SettingsStore.h"
#include "game/GameSetup.h"
#include "player/FirstPersonExample.h"

namespace {

using namespace nw;

constexpr float kFrame = 1 / 60.0f;

size_t heapInUse() { return mallinfo2().uordblks; }

struct Crowd {
  std::filesystem::path saveDir = std::filesystem::temp_directory_path() / "nw-enemies-bench";
  std::unique_ptr<ContentLibrary> lib;
  std::unique_ptr<SettingsStore> store;
  Engine engine{1};
  size_t bytesPerEnemy = 0;

  explicit Crowd(int enemies) {
    registerAllComponents();
    lib = std::make_unique<ContentLibrary>(NIGHTWAVE_CONTENT_DIR);
    registerAssetKinds(*lib);
    std::filesystem::create_directories(saveDir);
    store = std::make_unique<SettingsStore>(saveDir);
    engine.setSettings(store.get());
    engine.setSceneSource(lib.get());
    std::string error;
    if (!installServices(engine, "", error)) throw std::runtime_error(error);
    engine.loadSceneNow("Level1");
    engine.frame(kFrame);
    walkableGround();
    // Midday, held: the schedule brings nothing of its own while the crowd is measured.
    if (Object* o = engine.scene()->findWithTag("DayAndNight"))
      if (auto* c = o->get<DayNightCycle>()) {
        c->timeOfDay = 0.5f;
        c->paused = true;
      }
    spawn(enemies);
    for (int i = 0; i < 180; ++i) frame();  // set-ups, first decisions, the crowd closing in
  }
  ~Crowd() { std::filesystem::remove_all(saveDir); }

  FirstPersonExample& player() { return *engine.scene()->findWithTag("Player")->get<FirstPersonExample>(); }

  // Until the level is generated, the arena's floor is made walkable here.
  void walkableGround() {
    auto* nav = engine.service<NavigationWorld>();
    Vec3 under;
    if (!nav || nav->findNearest(player().object().transform().position(), 2, under)) return;
    for (const char* name : {"ThePlane", "Ground"})
      if (Object* g = engine.scene()->find(name)) {
        g->add<NavMeshSource>();
        break;
      }
    nav->rebuild();
  }

  void spawn(int n) {
    if (n == 0) return;
    FirstPersonExample& p = player();
    const Vec3 centre = p.object().transform().position();
    Random& rnd = engine.random();
    const size_t before = heapInUse();
    for (int i = 0; i < n; ++i) {
      // Spread round the player as thick as they can stand (about a square metre and a
      // half each): 2 to 10 units for a hundred, out to 23 for a thousand.
      const float outer = std::max(10.0f, std::sqrt(2.0f * 2.0f + 1.6f * float(n) / 3.14159f));
      float angle = rnd.range(0.0f, 6.2831853f);
      float r = std::sqrt(4.0f + (outer * outer - 4.0f) * rnd.range(0.0f, 1.0f));
      Vec3 at = centre + Vec3(r * std::cos(angle), -1.0f, r * std::sin(angle));
      engine.scene()->instantiate(*p.Enemy.get(), at, Quat(1, 0, 0, 0));
    }
    engine.frame(kFrame);  // their set-ups
    bytesPerEnemy = (heapInUse() - before) / size_t(n);
    // As after a blast: every enemy within 30 units comes for the player.
    for (Object* o : engine.scene()->objects())
      if (auto* e = o->get<EnemyScript>()) e->IsPlayerNearby();
  }

  void frame() {
    player().PlayerLife = 1000000;  // the player outlives the benchmark
    engine.frame(kFrame);
  }

  int attacking() {
    int n = 0;
    for (Object* o : engine.scene()->objects())
      if (auto* e = o->get<EnemyScript>(); e && e->anim && e->anim->currentStateTag() == "ATTACK") ++n;
    return n;
  }
};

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
BENCHMARK(BM_LevelFrameWithEnemies)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);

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
