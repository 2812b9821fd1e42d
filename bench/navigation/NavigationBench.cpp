// The navigation mesh of a 300 x 300 level, and a frame of a thousand agents chasing
// a moving player over it (with their trigger colliders when physics is built).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/CodeSceneSource.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#ifdef NW_BENCH_WITH_PHYSICS
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#endif

using namespace nw;

namespace {

constexpr float kLevelSide = 300;
constexpr int kBuildings = 200;
constexpr int kAgents = 1000;
constexpr float kFrame = 1 / 60.0f;

std::shared_ptr<Mesh> shapeMesh(Primitive shape) {
  auto m = std::make_shared<Mesh>();
  MeshPart part;
  part.shape = shape;
  m->parts.push_back(part);
  return m;
}

// Ground plus buildings (walkable roofs) and walls/crates (cut out), scattered with a fixed seed.
void level(Scene& s, bool withColliders) {
  auto plane = shapeMesh(Primitive::Plane), box = shapeMesh(Primitive::Box);
  Object* ground = s.createObject("Ground");
  ground->transform().setLocalScale({kLevelSide, 1, kLevelSide});
  ground->add<MeshRenderer>().mesh = plane;
  ground->add<NavMeshSource>();
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> pos(-kLevelSide / 2 + 10, kLevelSide / 2 - 10), side(2, 14), tall(1.5f, 12),
      yaw(0, 90);
  for (int i = 0; i < kBuildings; ++i) {
    Object* b = s.createObject(i % 3 ? "Building" : "Wall");
    Vec3 size{side(rng), tall(rng), i % 3 ? side(rng) : 0.6f};
    b->transform().setLocalPosition({pos(rng), size.y / 2, pos(rng)});
    b->transform().setLocalEuler({0, yaw(rng), 0});
    b->transform().setLocalScale(size);
    b->add<MeshRenderer>().mesh = box;
    b->add<NavMeshSource>().walkable = i % 3 != 0;
#ifdef NW_BENCH_WITH_PHYSICS
    if (withColliders) b->add<BoxCollider>();
#else
    (void)withColliders;
#endif
  }
}

struct Level {
  Engine engine;
  CodeSceneSource source;
  NavigationWorld* nav = nullptr;
  bool physics = false;

  Level(NavigationSettings settings, [[maybe_unused]] bool withPhysics) {
    nav = &engine.addService(std::make_shared<NavigationWorld>(settings));
#ifdef NW_BENCH_WITH_PHYSICS
    if (withPhysics) {
      engine.addService(std::make_shared<PhysicsWorld>());
      physics = true;
    }
#endif
    engine.setSceneSource(&source);
    source.add("Level", [this](Scene& s) { level(s, physics); });
    engine.loadSceneNow("Level");
    engine.frame(kFrame);
  }
};

void BM_BuildNavMesh(benchmark::State& state) {
  NavigationSettings settings;
  settings.mesh.threads = int(state.range(0));
  Level l(settings, false);
  for (auto _ : state) {
    bool built = l.nav->rebuild();
    benchmark::DoNotOptimize(built);
  }
  const NavMeshBuildInfo& info = l.nav->buildInfo();
  state.counters["tiles"] = info.tiles;
  state.counters["polygons"] = info.polygons;
  state.counters["solids"] = info.solids;
}
BENCHMARK(BM_BuildNavMesh)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Enemies re-aim at the player every 2 s of game time, and every frame when close.
struct Chase {
  std::vector<NavMeshAgent*> agents;
  std::vector<double> nextAim;
  Vec3 target{0};

  void spawn(Scene& s, bool withTriggers) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(-kLevelSide / 2 + 5, kLevelSide / 2 - 5);
    for (int i = 0; i < kAgents; ++i) {
      Object* o = s.createObject("Enemy");
      o->transform().setLocalPosition({pos(rng), 0, pos(rng)});
      agents.push_back(&o->add<NavMeshAgent>());
#ifdef NW_BENCH_WITH_PHYSICS
      if (withTriggers) o->add<SphereCollider>().isTrigger = true;
#else
      (void)withTriggers;
#endif
      nextAim.push_back(double(i % 120) / 60.0);  // spread the re-aims over two seconds
    }
  }
  void aim(double now) {
    float a = float(now) * 0.05f;  // the player runs a wide loop round the middle
    target = {std::cos(a) * 60, 0, std::sin(a) * 60};
    for (size_t i = 0; i < agents.size(); ++i) {
      Vec3 p = agents[i]->object().transform().position();
      bool close = glm::distance(p, target) < 10;
      if (now < nextAim[i] && !close) continue;
      agents[i]->setDestination(target);
      nextAim[i] = now + 2.0;
    }
  }
};

void chaseFrames(benchmark::State& state, bool withPhysics, int steerSteps = NavigationSettings{}.steerSteps) {
  NavigationSettings settings;
  settings.avoidanceQuality = int(state.range(0));
  settings.steerSteps = steerSteps;
  Level l(settings, withPhysics);
  Chase chase;
  chase.spawn(*l.engine.scene(), withPhysics);
  for (int i = 0; i < 180; ++i) {  // three seconds to get everyone going
    chase.aim(l.engine.time().gameTime);
    l.engine.frame(kFrame);
  }
  int onMesh = 0;
  for (NavMeshAgent* a : chase.agents) onMesh += a->isOnNavMesh();
  for (auto _ : state) {
    chase.aim(l.engine.time().gameTime);
    l.engine.frame(kFrame);
  }
  state.counters["agents"] = onMesh;
  state.counters["physics"] = l.physics;
}

void BM_ChaseFrame(benchmark::State& state) { chaseFrames(state, false); }
// A fixed stretch of play (15 s after a 3 s start): the crowd thickens round the
// player as it goes, so a free-running count would measure a different fight each time.
constexpr int kMeasuredFrames = 900;
BENCHMARK(BM_ChaseFrame)
    ->ArgName("avoidance")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

// What steering only every other physics step saves.
void BM_ChaseFrameSteeringEveryStep(benchmark::State& state) { chaseFrames(state, false, 1); }
BENCHMARK(BM_ChaseFrameSteeringEveryStep)
    ->ArgName("avoidance")
    ->Arg(1)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

#ifdef NW_BENCH_WITH_PHYSICS
void BM_ChaseFrameWithTriggers(benchmark::State& state) { chaseFrames(state, true); }
BENCHMARK(BM_ChaseFrameWithTriggers)
    ->ArgName("avoidance")
    ->Arg(1)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
