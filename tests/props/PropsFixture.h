#pragma once
// A headless engine with physics, for the props that blow up and the scenery that
// moves. Any content error fails the test.
#include <memory>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "support/SceneFixture.h"

namespace nw::test {

struct PropsFixture : EngineFixture {
  PropsFixture() { engine.addService(std::make_shared<PhysicsWorld>()); }

  // A template kept by the scene, the way content keeps "effects/Explosion".
  TemplateRef makeTemplate(Scene& s, const std::string& name) {
    auto root = std::make_shared<Object>(name);
    s.templates()[name] = root;
    return TemplateRef{name, ObjectRef(root.get())};
  }
  int count(const std::string& name) const {
    int n = 0;
    for (Object* o : engine.scene()->objects())
      if (o->name() == name && !o->isDestroyed()) ++n;
    return n;
  }
  // Runs whole frames until `seconds` more of game time have passed.
  void runFor(double seconds) {
    const double until = engine.time().gameTime + seconds - 1e-6;
    while (engine.time().gameTime < until) engine.frame(dt);
  }
};

}  // namespace nw::test
