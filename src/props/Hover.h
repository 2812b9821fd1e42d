#pragma once
// The ambient life of a pickup's visible part: it turns about its vertical axis, bobs
// a little above and below where it was placed and swells and shrinks, all on the game
// clock, so it stops with the game and a level moves the same way on every run. Each
// copy starts its bob at a phase of its own, taken from where it stands, so a row of
// crystals does not bob in step. Put it on a child that only shows: the colliders that
// the game reads stay on the pickup's root.
#include "engine/core/Object.h"

namespace nw {

class Hover : public Component {
  NW_COMPONENT(Hover)
 public:
  float turnSpeed = 60;     // degrees per second about the vertical axis (negative: the other way)
  float bobHeight = 0.12f;  // metres above and below the placed height
  float bobPeriod = 2.4f;   // seconds for one bob, up and down
  float pulse = 0;          // how much it swells and shrinks through a bob, as a fraction of its size

  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;

 private:
  Vec3 home_{0};
  Quat homeRotation_{1, 0, 0, 0};
  Vec3 homeScale_{1};
  float phase_ = 0;  // of a bob, 0 to 1
};

}  // namespace nw
