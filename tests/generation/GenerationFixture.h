#pragma once
// Small scenes built in code for the level's generators: templates that are plain
// renderers (named so a copy says which template it came from), materials by name,
// and a settings store of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/settings/SettingsStore.h"
#include "generation/WorldGenerator.h"
#include "support/SceneFixture.h"

namespace nw::test {

class GenerationTest : public EngineFixture {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("nw-generation-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    store = std::make_unique<SettingsStore>(dir);
    engine.setSettings(store.get());
  }
  void TearDown() override {
    EngineFixture::TearDown();
    std::filesystem::remove_all(dir);
  }

  // A template whose root draws with a material of its own.
  static TemplateRef makeTemplate(Scene& s, const std::string& name) {
    auto root = std::make_shared<Object>(name);
    auto& mr = root->add<MeshRenderer>();
    mr.setSharedMaterial(material(name + "Default"));
    s.templates()[name] = root;
    return TemplateRef{name, root.get()};
  }
  static std::vector<TemplateRef> makeTemplates(Scene& s, const std::string& prefix, int n) {
    std::vector<TemplateRef> out;
    for (int i = 0; i < n; ++i) out.push_back(makeTemplate(s, prefix + std::to_string(i)));
    return out;
  }
  static AssetRef<Material> material(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
  }
  static std::vector<AssetRef<Material>> materials(const std::string& prefix, int n) {
    std::vector<AssetRef<Material>> out;
    for (int i = 0; i < n; ++i) out.push_back(material(prefix + std::to_string(i)));
    return out;
  }

  // A map to generate: the plane, two mountains and a generator with lists of every
  // kind (ten trees, twelve bosses that can lie dead, four rock materials).
  static WorldGenerator& addGenerator(Scene& s, Vec3 at = Vec3(0), Quat turn = Quat(1, 0, 0, 0)) {
    Object* plane = s.createObject("Plane");
    plane->setTag("ThePlane");
    plane->add<MeshRenderer>();
    for (int i = 0; i < 2; ++i) {
      Object* m = s.createObject("Mountain");
      m->setTag("HugeMountains");
      m->add<MeshRenderer>();
    }
    Object* g = s.createObject("WorldGenerator");
    g->transform().setPosition(at);
    g->transform().setRotation(turn);
    auto& w = g->add<WorldGenerator>();
    w.Tree = makeTemplates(s, "Tree", 10);
    w.Plant = makeTemplates(s, "Plant", 3);
    w.Objects = makeTemplates(s, "Rock", 3);
    w.Clouds = makeTemplates(s, "Cloud", 2);
    w.smallBuildings = makeTemplates(s, "Building", 2);
    w.Weather = makeTemplates(s, "Weather", 2);
    w.EnemyBoss = makeTemplates(s, "Boss", 12);
    for (TemplateRef& b : w.EnemyBoss) b.get()->add<Animator>().controller = deadController();
    w.PlaneMat = materials("Ground", 3);
    w.RockMat = materials("Stone", 4);
    return w;
  }
  static AssetRef<AnimatorController> deadController() {
    auto c = loadAnimatorController("boss", nlohmann::json::parse(R"({
      "parameters": [{"name": "Dead", "type": "bool"}], "defaultState": "Stand",
      "states": [{"name": "Stand", "transitions": [{"to": "Lie", "conditions": [{"param": "Dead", "op": "true"}]}]},
                 {"name": "Lie", "tag": "DEAD"}]})"),
                                    JsonAt{"(test)", ""});
    return std::dynamic_pointer_cast<AnimatorController>(c);
  }

  // The scene's objects made from the template of that name (copies keep its name).
  std::vector<Object*> copiesOf(const std::string& name) const {
    std::vector<Object*> out;
    for (Object* o : engine.scene()->objects())
      if (o->name() == name && !o->parent()) out.push_back(o);
    return out;
  }
  std::vector<Object*> copiesStartingWith(const std::string& prefix) const {
    std::vector<Object*> out;
    for (Object* o : engine.scene()->objects())
      if (o->name().rfind(prefix, 0) == 0 && !o->parent()) out.push_back(o);
    return out;
  }
  static const Material* materialOf(const Object* o) {
    auto* mr = o->get<MeshRenderer>();
    return mr ? mr->sharedMaterial.get() : nullptr;
  }

  std::filesystem::path dir;
  std::unique_ptr<SettingsStore> store;
};

}  // namespace nw::test
