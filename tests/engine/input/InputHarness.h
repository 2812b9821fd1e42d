#pragma once
// A headless engine with the input services, and a probe component that writes
// down what the game would have read in each frame's update.
#include <gtest/gtest.h>

#include "engine/core/CodeSceneSource.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchControls.h"

namespace nw::test {

// The game's layout, as the game declares it at start-up.
inline const bool kControlsDeclared = [] {
  declareControls({.buttons = {"fireBtn", "jumpBtn", "altBtn"}, .axes = {"Joystick", "Touchpad"}, .sticks = {"Joystick"}});
  return true;
}();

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
  ButtonControl jump, alt, fire;
  AxisControl joystick, touchpad;
  void setUp() override {
    jump = ButtonControl(*this, "jumpBtn");
    alt = ButtonControl(*this, "altBtn");
    fire = ButtonControl(*this, "fireBtn");
    joystick = AxisControl(*this, "Joystick");
    touchpad = AxisControl(*this, "Touchpad");
  }
  void update() override {
    auto* k = service<Keyboard>();
    Seen s;
    s.sinceStart = time().sinceStart;
    s.jumpDown = jump.down();
    s.jumpHeld = jump.held();
    s.altDown = alt.down();
    s.fireDown = fire.down();
    s.fireHeld = fire.held();
    s.fireUp = fire.up();
    s.f1Down = k && k->keyDown("f1");
    s.f1Held = k && k->key("f1");
    s.joystick = joystick.value();
    s.touchpad = touchpad.value();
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
