#pragma once
// A headless level made in code for the companions: flat walkable ground, physics,
// animators, a settings store in a fresh folder. Frames are one physics step
// (0.02 s) each. Any content error fails the test.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/settings/SettingsStore.h"
#include "support/SceneFixture.h"

namespace nw::test {

struct CompanionFixture : EngineFixture {
  std::filesystem::path saveDir;
  std::unique_ptr<SettingsStore> store;

  CompanionFixture() {
    dt = 0.02f;
    engine.addService(std::make_shared<NavigationWorld>());
    engine.addService(std::make_shared<PhysicsWorld>());
    engine.addService(std::make_shared<AnimationSystem>());
    saveDir = std::filesystem::temp_directory_path() / ("nw-companions-" + std::to_string(std::random_device{}()));
    store = std::make_unique<SettingsStore>(saveDir);
    engine.setSettings(store.get());
  }
  ~CompanionFixture() override { std::filesystem::remove_all(saveDir); }

  // What a fresh run of the game would read from the save folder.
  int32_t savedOnDisk(const std::string& key) const { return SettingsStore(saveDir).getInt(key); }

  static AssetRef<AnimatorController> controller(const std::string& json) {
    auto asset = loadAnimatorController("test", nlohmann::json::parse(json), JsonAt{"(test)", ""});
    return std::dynamic_pointer_cast<AnimatorController>(asset);
  }

  static std::shared_ptr<Mesh> mesh(Primitive shape) {
    auto m = std::make_shared<Mesh>();
    m->parts.push_back(MeshPart{shape});
    return m;
  }
  static Object* ground(Scene& s, float side = 120) {
    Object* g = s.createObject("Ground");
    g->transform().setLocalScale(Vec3(side, 1, side));
    g->add<MeshRenderer>().mesh = mesh(Primitive::Plane);
    g->add<NavMeshSource>();
    return g;
  }
  static Object* at(Scene& s, const std::string& name, const std::string& tag, Vec3 p) {
    Object* o = s.createObject(name);
    o->setTag(tag);
    o->transform().setPosition(p);
    return o;
  }
  // A child of a template (or any object outside the scene).
  static Object* childOf(Object& parent, const std::string& name, bool active = true) {
    auto c = std::make_shared<Object>(name);
    c->setParent(&parent, false);
    c->setActive(active);
    return c.get();
  }
  static TemplateRef makeTemplate(Scene& s, const std::string& name) {
    auto root = std::make_shared<Object>(name);
    s.templates()[name] = root;
    return TemplateRef{name, ObjectRef(root.get())};
  }
  // Runs frames until `seconds` more of game time have passed.
  void runFor(double seconds) {
    const double until = engine.time().gameTime + seconds - 1e-6;
    while (engine.time().gameTime < until) engine.frame(dt);
  }
  // Runs frames until game time reaches `t`.
  void runUntil(double t) { runFor(t - engine.time().gameTime); }
};

inline float flatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace nw::test
