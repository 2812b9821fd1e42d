#pragma once
// A headless engine with the input services, and a probe component that writes
// down what the game would have read in each frame's update.
#include <gtest/gtest.h>

#include "engine/core/CodeSceneSource.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchControls.h"

namespace nw::test {

struct Seen {
  double sinceStart = 0;
  bool jumpDown = false, altDown = false, fireDown = false, fireHeld = false, fireUp = false;
  bool jumpHeld = false;
  bool f1Down = false, f1Held = false;
  Vec2 joystick{0}, touchpad{0};
};

class InputProbe : public Component {
  NW_COMPONENT(InputProbe)
 public:
  std::vector<Seen>* log = nullptr;
  void update() override {
    auto* t = engine().service<TouchControls>();
    auto* k = engine().service<Keyboard>();
    Seen s;
    s.sinceStart = time().sinceStart;
    s.jumpDown = t->buttonDown("jumpBtn");
    s.jumpHeld = t->button("jumpBtn");
    s.altDown = t->buttonDown("altBtn");
    s.fireDown = t->buttonDown("fireBtn");
    s.fireHeld = t->button("fireBtn");
    s.fireUp = t->buttonUp("fireBtn");
    s.f1Down = k->keyDown("f1");
    s.f1Held = k->key("f1");
    s.joystick = t->axis("Joystick");
    s.touchpad = t->axis("Touchpad");
    log->push_back(s);
  }
};

struct InputFixture : ::testing::Test {
  Engine engine{1};
  CodeSceneSource source;
  std::vector<Seen> seen;  // one entry per frame
  // Binary fractions keep sinceStart exact, so actions land on known frames.
  float dt = 0.125f;

  void addInputServices() {
    engine.addService(std::make_shared<TouchControls>(engine));
    engine.addService(std::make_shared<Keyboard>(engine));
  }
  Scene& start(CodeSceneSource::Builder more = [](Scene&) {}) {
    source.add("Test", [this, more](Scene& s) {
      s.createObject("Probe")->add<InputProbe>().log = &seen;
      more(s);
    });
    engine.setSceneSource(&source);
    engine.loadSceneNow("Test");
    return *engine.scene();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  TouchControls& touch() { return *engine.service<TouchControls>(); }
  Keyboard& keyboard() { return *engine.service<Keyboard>(); }
};

}  // namespace nw::test
