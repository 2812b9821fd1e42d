// The cost of one physics step with contact generation.
//
// BM_ChasingTriggers: enemies' trigger spheres (on kinematic bodies) chase the player
// (a character controller with a trigger of its own) across a 300 × 300 level with a few
// obstacles. Each keeps its own place around the player, as a crowd would, so they
// surround it rather than pile up; the player circles the level. Argument: chasers.
//
// BM_LevelFrame: a level's worth of scenery (solid boxes), pickups (static triggers) and
// walking enemies (a trigger and three solid hit zones each) around the player.
// Arguments: scenery boxes, enemies.
//
// BM_Raycast: a ray of 50 units across the level, as the laser gun casts one.
//
//   bench_physics_triggers [--benchmark_filter=REGEX]
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

#include "engine/core/CodeSceneSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using nw::Object;
using nw::Vec3;

constexpr float kStep = 0.02f;

// Counts the contacts it hears of, so that delivering them is part of the cost.
class Counter : public nw::Component {
  NW_COMPONENT(Counter)
 public:
  void onTriggerEnter(nw::Collider&) override { ++count; }
  void onTriggerStay(nw::Collider&) override { ++count; }
  void onTriggerExit(nw::Collider&) override { ++count; }
  static inline int64_t count = 0;
};

// The player: circles the level at walking speed, sinking onto the ground as the game's does.
class Circler : public nw::Component {
  NW_COMPONENT(Circler)
 public:
  float angle = 0, radius = 100;
  void physicsStep() override {
    angle += 7 * kStep / radius;
    Vec3 to(std::cos(angle) * radius, 0, std::sin(angle) * radius);
    Vec3 d = to - object().transform().position();
    d.y = 0;
    object().get<nw::CharacterController>()->move(d + Vec3(0, -35 * kStep, 0));
  }
};

// An enemy: walks toward its own place around the target, as an agent moves, in the
// physics step.
class Chaser : public nw::Component {
  NW_COMPONENT(Chaser)
 public:
  nw::ObjectRef target;
  Vec3 slot{0};
  float speed = 3.5f;
  void physicsStep() override {
    Vec3 at = object().transform().position();
    Vec3 d = target->transform().position() + slot - at;
    d.y = 0;
    float len = glm::length(d);
    if (len > 1e-4f) object().transform().setPosition(at + d * (std::min(len, speed * kStep) / len));
  }
};

// Walks in a circle by moving its transform.
class Walker : public nw::Component {
  NW_COMPONENT(Walker)
 public:
  Vec3 centre{0};
  float radius = 5, phase = 0;
  void update() override {
    phase += time().deltaTime * 0.8f;
    object().transform().setPosition(centre + Vec3(std::cos(phase), 0, std::sin(phase)) * radius);
  }
};

nw::BoxCollider& box(Object* o, Vec3 size, bool trigger) {
  auto& b = o->add<nw::BoxCollider>();
  b.size = size;
  b.isTrigger = trigger;
  return b;
}

Object* solid(nw::Scene& s, const char* name, Vec3 at, Vec3 size) {
  Object* o = s.createObject(name);
  o->transform().setPosition(at);
  box(o, size, false);
  return o;
}

Object* player(nw::Scene& s, Vec3 at) {
  Object* p = s.createObject("Player");
  p->transform().setPosition(at);
  p->add<nw::CharacterController>();
  box(p, Vec3(1, 2, 1), true);
  p->add<Counter>();
  return p;
}

nw::SphereCollider& sphereTrigger(Object* o, float radius) {
  auto& rb = o->add<nw::RigidBody>();
  rb.isKinematic = true;
  auto& sc = o->add<nw::SphereCollider>();
  sc.radius = radius;
  sc.isTrigger = true;
  return sc;
}

void buildChase(nw::Scene& s, int chasers) {
  nw::Random& rnd = s.engine().random();
  solid(s, "Ground", Vec3(0, -0.5f, 0), Vec3(300, 1, 300));
  for (int i = 0; i < 12; ++i)
    solid(s, "Rock", Vec3(rnd.range(-140.0f, 140.0f), 1, rnd.range(-140.0f, 140.0f)), Vec3(rnd.range(2.0f, 8.0f), 2, rnd.range(2.0f, 8.0f)));
  Object* target = player(s, Vec3(100, 1.1f, 0));
  target->add<Circler>();
  for (int i = 0; i < chasers; ++i) {
    Object* e = s.createObject("Enemy");
    float a = rnd.range(0.0f, 6.2832f), r = rnd.range(3.0f, 40.0f);
    Vec3 slot(std::cos(a) * r, 0, std::sin(a) * r);
    e->transform().setPosition(Vec3(100, 1.2f, 0) + slot);
    sphereTrigger(e, 0.6f);
    e->add<Counter>();
    auto& c = e->add<Chaser>();
    c.target = target;
    c.slot = slot;
  }
}

void buildLevel(nw::Scene& s, int statics, int enemies) {
  nw::Random& rnd = s.engine().random();
  solid(s, "Ground", Vec3(0, -0.5f, 0), Vec3(300, 1, 300));
  auto anywhere = [&](float y) { return Vec3(rnd.range(-100.0f, 100.0f), y, rnd.range(-100.0f, 100.0f)); };
  for (int i = 0; i < statics; ++i) solid(s, "Scenery", anywhere(1), Vec3(rnd.range(0.5f, 3.0f), 2, rnd.range(0.5f, 3.0f)));
  for (int i = 0; i < statics / 10; ++i) {
    Object* o = s.createObject("Food");
    o->transform().setPosition(anywhere(0.5f));
    box(o, Vec3(1), true);
  }
  for (int i = 0; i < enemies; ++i) {
    Object* e = s.createObject("Enemy");
    auto& rb = e->add<nw::RigidBody>();
    rb.isKinematic = true;
    box(e, Vec3(1.2f, 2, 1.2f), true);
    e->add<Counter>();
    auto& w = e->add<Walker>();
    w.centre = Vec3(rnd.range(-30.0f, 30.0f), 1, rnd.range(-30.0f, 30.0f));
    w.radius = rnd.range(2.0f, 8.0f);
    w.phase = rnd.range(0.0f, 6.28f);
    for (float h : {1.6f, 1.0f, 0.3f}) {
      Object* zone = s.createObject("HitZone", e);
      zone->transform().setLocalPosition(Vec3(0, h - 1, 0));
      box(zone, Vec3(0.5f), false);
    }
  }
  Object* p = player(s, Vec3(0, 1.2f, 0));
  p->add<Circler>().radius = 30;
}

struct World {
  nw::Engine engine{7};
  nw::CodeSceneSource source;
  nw::PhysicsWorld* physics;
  explicit World(std::function<void(nw::Scene&)> build) {
    physics = &engine.addService(std::make_shared<nw::PhysicsWorld>());
    source.add("Level", std::move(build));
    engine.setSceneSource(&source);
    engine.loadSceneNow("Level");
    for (int i = 0; i < 50; ++i) engine.frame(kStep);  // set-ups, first contacts, a settled crowd
  }
};

// Frames of exactly one physics step each: the movers move, the world steps and delivers.
void runFrames(benchmark::State& state, World& w) {
  Counter::count = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    w.engine.frame(kStep);
    ++frames;
  }
  state.counters["colliders"] = double(w.physics->colliderCount());
  state.counters["touching"] = double(w.physics->contactCount());
  state.counters["calls/step"] = double(Counter::count) / double(std::max<int64_t>(frames, 1));
}

void BM_ChasingTriggers(benchmark::State& state) {
  int n = int(state.range(0));
  World w([n](nw::Scene& s) { buildChase(s, n); });
  runFrames(state, w);
}
BENCHMARK(BM_ChasingTriggers)->ArgName("chasers")->Arg(250)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
  int statics = int(state.range(0)), enemies = int(state.range(1));
  World w([=](nw::Scene& s) { buildLevel(s, statics, enemies); });
  runFrames(state, w);
}
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"scenery", "enemies"})
    ->Args({1000, 10})
    ->Args({1000, 100})
    ->Args({5000, 100})
    ->Args({20000, 100})
    ->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  World w([](nw::Scene& s) { buildLevel(s, 1000, 100); });
  nw::Random& rnd = w.engine.random();
  int64_t hits = 0;
  for (auto _ : state) {
    Vec3 from(rnd.range(-50.0f, 50.0f), 1, rnd.range(-50.0f, 50.0f));
    float a = rnd.range(0.0f, 6.28f);
    nw::RaycastHit hit;
    hits += w.physics->raycast(from, Vec3(std::sin(a), 0, std::cos(a)), 50, hit) ? 1 : 0;
  }
  state.counters["hit rate"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Raycast);

}  // namespace

BENCHMARK_MAIN();
