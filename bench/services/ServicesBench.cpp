// A crowd joining and leaving the audio and animation systems: N objects, each with
// an animator and an audio source, made into a scene and then all destroyed, as a
// scene of N enemies loads and unloads. Time per member should not grow with N.
#include <benchmark/benchmark.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/CodeSceneSource.h"

namespace nw {
namespace {

void BM_CrowdJoinsAndLeaves(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    Engine engine(1);
    engine.addService(std::make_shared<AnimationSystem>());
    engine.addService(std::make_shared<AudioSystem>());
    CodeSceneSource source;
    std::vector<Object*> crowd;
    source.add("Crowd", [&](Scene& s) {
      for (int i = 0; i < n; ++i) {
        Object* o = s.createObject("Enemy");
        o->add<Animator>();
        o->add<AudioSource>();
        crowd.push_back(o);
      }
    });
    engine.setSceneSource(&source);
    engine.loadSceneNow("Crowd");
    engine.frame(1.0f / 60);
    // Leaving one by one, in the order they came, as a night's dead do.
    for (Object* o : crowd) o->setActive(false);
    engine.frame(1.0f / 60);
    benchmark::DoNotOptimize(engine.service<AudioSystem>()->sourceCount());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CrowdJoinsAndLeaves)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nw
