// Copying a template of 20 objects with components into a scene: a level spawns
// about a thousand such copies while it loads.
#include <benchmark/benchmark.h>

#include "engine/core/CodeSceneSource.h"
#include "engine/graphics/MeshRenderer.h"

namespace nw {
namespace {

// Stands in for a behaviour with the kind of fields enemies carry: references into
// its own tree, numbers, a list.
struct Brain : Component {
  NW_COMPONENT(Brain)
 public:
  ObjectRef hand, target;
  Ref<MeshRenderer> skin;
  std::vector<ObjectRef> bodies;
  int32_t life = 100;
  float speed = 3.5f;
  std::string label = "Life: 100";
  void reflect(Reflector& r) override {
    r.pub("hand", hand);
    r.pub("target", target);
    r.pub("skin", skin);
    r.pub("bodies", bodies);
    r.pub("life", life);
    r.pub("speed", speed);
    r.pub("label", label);
  }
};

std::shared_ptr<Object> makeTemplate() {
  auto mesh = std::make_shared<Mesh>();
  mesh->parts.push_back(MeshPart{});
  auto mat = std::make_shared<Material>();
  auto root = std::make_shared<Object>("Enemy");
  std::vector<Object*> all{root.get()};
  for (int i = 1; i < 20; ++i) {
    auto o = std::make_shared<Object>("Part" + std::to_string(i));
    o->transform().setLocalPosition(Vec3(0, float(i) * 0.1f, 0));
    auto& r = o->add<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterial = mat;
    o->setParent(all[size_t(i) / 3], false);
    all.push_back(o.get());
  }
  auto& brain = root->add<Brain>();
  brain.hand = all[5];
  brain.skin = all[3]->get<MeshRenderer>();
  for (int i = 1; i < 8; ++i) brain.bodies.push_back(ObjectRef(all[size_t(i)]));
  root->add<MeshRenderer>().mesh = mesh;
  return root;
}

void BM_CopyTemplateOf20Objects(benchmark::State& state) {
  Engine engine(1);
  CodeSceneSource src;
  src.add("Bench", [](Scene&) {});
  engine.setSceneSource(&src);
  auto tpl = makeTemplate();
  for (auto _ : state) {
    state.PauseTiming();
    engine.loadSceneNow("Bench");
    Scene& scene = *engine.scene();
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) scene.instantiate(*tpl, Vec3(float(i), 0, 0), Quat(1, 0, 0, 0));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["us_per_copy"] =
      benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                         benchmark::Counter::kIs1000);
}
BENCHMARK(BM_CopyTemplateOf20Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nw
