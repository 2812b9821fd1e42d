// What a fire fight costs a frame: copies of the authored projectiles in flight and
// effects bursting, from the real content, stepped headless at 60 frames a second.
// A full volley throws five projectiles, and every shot, step and hit leaves an effect.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/CodeSceneSource.h"
#include "engine/physics/Collider.h"
#include "game/GameSetup.h"

namespace nw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Range {
  Engine engine{1};
  CodeSceneSource source;
  std::unique_ptr<ContentLibrary> lib;

  Range() {
    registerAllComponents();
    lib = std::make_unique<ContentLibrary>(NIGHTWAVE_CONTENT_DIR);
    registerAssetKinds(*lib);
    std::string error;
    installServices(engine, "", error);
    source.add("Range", [](Scene& s) {
      Object* floor = s.createObject("Floor");
      floor->transform().setPosition(Vec3(0, -0.5f, 0));
      floor->add<BoxCollider>().size = Vec3(400, 1, 400);
    });
    engine.setSceneSource(&source);
    engine.loadSceneNow("Range");
    engine.frame(kFrame);
  }
  Object* spawn(const std::string& name, Vec3 at) {
    Scene& s = *engine.scene();
    return s.instantiate(*lib->templateRef(s, name, JsonAt{"bench", ""}).get(), at, Quat(1, 0, 0, 0));
  }
};

// `range(0)` projectiles and as many effects alive at once; each frame replaces what ended.
void BM_FrameWithShotsAndEffects(benchmark::State& state) {
  const int n = int(state.range(0));
  Range r;
  static const char* kEffects[] = {"effects/JumpingDust", "effects/WeaponExplode", "effects/PlayerHurt",
                                   "effects/BulletImpact"};
  std::vector<ObjectRef> shots, effects;
  int spawned = 0;
  auto refill = [&] {
    for (auto& ref : shots) {
      if (ref) continue;
      ++spawned;
      ref = r.spawn("projectiles/Bullet0" + std::to_string(spawned % 3), Vec3(float(spawned % 40), 1, 0));
    }
    for (auto& ref : effects) {
      if (ref) continue;
      ++spawned;
      ref = r.spawn(kEffects[spawned % 4], Vec3(float(spawned % 40), 0, 10));
    }
  };
  shots.resize(size_t(n));
  effects.resize(size_t(n));
  refill();
  for (auto _ : state) {
    r.engine.frame(kFrame);
    state.PauseTiming();
    refill();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(r.engine.scene()->objects().size());
}
BENCHMARK(BM_FrameWithShotsAndEffects)->Arg(5)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

// Spawning one copy: a volley spawns five projectiles in a frame, a hurt three effects.
void BM_SpawnGear(benchmark::State& state, const char* templ) {
  Range r;
  for (auto _ : state) {
    Object* o = r.spawn(templ, Vec3(0, 1, 0));
    state.PauseTiming();
    r.engine.scene()->destroy(o);
    r.engine.frame(kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_SpawnGear, projectile, "projectiles/Bullet01")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SpawnGear, weaponBurst, "effects/WeaponExplode")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SpawnGear, weaponPickup, "pickups/WeaponCollect")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nw
