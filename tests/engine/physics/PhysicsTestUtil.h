#pragma once
// Fixture for the physics tests: a headless engine with a physics world and a scene
// built by code, stepped one physics step (0.02 s) per frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CodeSceneSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace nwtest {

using nw::Vec3;

// Writes every contact it hears of to the engine log: "<object> enter <other object>".
class ContactProbe : public nw::Component {
  NW_COMPONENT(ContactProbe)
 public:
  void setUp() override { setUpDone = true; }
  void onTriggerEnter(nw::Collider& c) override { note("enter", c); }
  void onTriggerStay(nw::Collider& c) override { note("stay", c); }
  void onTriggerExit(nw::Collider& c) override { note("exit", c); }
  bool setUpDone = false;
  bool enteredBeforeSetUp = false;

 private:
  void note(const char* what, nw::Collider& c) {
    if (!setUpDone) enteredBeforeSetUp = true;
    log(object().name() + " " + what + " " + c.object().name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = &engine.addService(std::make_shared<nw::PhysicsWorld>());
    engine.setSceneSource(&source);
  }

  nw::Scene& load(std::function<void(nw::Scene&)> build = [](nw::Scene&) {}) {
    source.add("Test", std::move(build));
    engine.loadSceneNow("Test");
    return *engine.scene();
  }
  nw::Scene& scene() { return *engine.scene(); }

  // Frames of one physics step each.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.frame(0.02f);
  }

  nw::Object* object(const std::string& name, Vec3 position, nw::Object* parent = nullptr) {
    nw::Object* o = scene().createObject(name, parent);
    o->transform().setPosition(position);
    return o;
  }
  nw::BoxCollider* box(nw::Object* o, Vec3 size, bool trigger = false) {
    auto& b = o->add<nw::BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return &b;
  }
  // A kinematic body: moves with its transform, lets its colliders' contacts count.
  nw::RigidBody* kinematic(nw::Object* o) {
    auto& rb = o->add<nw::RigidBody>();
    rb.isKinematic = true;
    return &rb;
  }

  // The log lines that record contacts since the last call, in order.
  std::vector<std::string> contacts() {
    std::vector<std::string> out;
    auto& lines = engine.log().lines(nw::LogChannel::Debug);
    for (; seen_ < lines.size(); ++seen_) {
      const std::string& l = lines[seen_];
      if (l.find(" enter ") != std::string::npos || l.find(" stay ") != std::string::npos ||
          l.find(" exit ") != std::string::npos)
        out.push_back(l);
    }
    return out;
  }
  void forgetContacts() { contacts(); }

  nw::Engine engine{1};
  nw::CodeSceneSource source;
  nw::PhysicsWorld* world = nullptr;

 private:
  size_t seen_ = 0;
};

using Lines = std::vector<std::string>;

}  // namespace nwtest
