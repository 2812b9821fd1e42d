/*
 * Moves one weather object, or the pieces under it, a little every frame. setUp turns the text in
 * `mode` into `kind` and notes the starting place in `origin`; update then goes by `kind` alone,
 * so changing the text afterwards has no effect. Falling shifts the children in local space, while
 * drifting and swirling work out the object's own position from `origin` and the running `clock`.
 */
#include "generation/WeatherMotion.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/PortableMath.h"

namespace nw {

void WeatherMotion::reflect(Reflector& r) {
  r.pub("mode", mode);
  r.pub("speed", speed);
  r.pub("range", range);
  r.pub("top", top);
  r.pub("sway", sway);
  r.priv("origin", origin);
  r.priv("clock", clock);
}

void WeatherMotion::checkRules(RuleReport& r) const {
  if (mode != "fall" && mode != "drift" && mode != "swirl")
    r.broken("mode", "is \"" + mode + "\": one of fall, drift, swirl");
}

void WeatherMotion::setUp() {
  origin = object().transform().position();
  if (mode == "fall") {
    kind = Mode::Fall;
  } else if (mode == "swirl") {
    kind = Mode::Swirl;
  } else {
    if (mode != "drift") reportMissing("mode", -1, ("unknown mode \"" + mode + "\" (fall, drift, swirl); drifting").c_str());
    kind = Mode::Drift;
  }
}

void WeatherMotion::update() {
  float dt = time().deltaTime;
  clock += dt;
  switch (kind) {
    case Mode::Fall:
      fall(dt);
      break;
    case Mode::Drift:
      wander();
      break;
    case Mode::Swirl:
      object().transform().rotateWorld(kUp, speed * dt);
      if (range > 0) wander();
      break;
  }
}

void WeatherMotion::fall(float dt) {
  Object& self = object();
  for (size_t i = 0; i < self.childCount(); ++i) {
    Transform& t = self.child(i)->transform();
    Vec3 p = t.localPosition();
    p.y -= speed * dt;
    // Lifts by whole multiples of `top`, so even a long frame leaves the piece in range: with a
    // top of 10, a height of -23 gains 30 and becomes 7.
    if (p.y < 0 && top > 0) p.y += top * std::ceil(-p.y / top);
    if (sway > 0) p.x += pmath::sin(clock * 1.7f + float(i)) * sway * dt;
    t.setLocalPosition(p);
  }
}

// A slow closed loop around the origin; its pace is `speed` units a second along x.
void WeatherMotion::wander() {
  if (range <= 0) return;
  // A swirl uses `speed` for its spin in degrees, so its wandering keeps a fixed pace.
  float w = kind == Mode::Swirl ? 0.15f : speed / range;
  Vec3 offset{pmath::sin(clock * w) * range, 0, pmath::sin(clock * w * 0.7f + 1.3f) * range * 0.6f};
  object().transform().setPosition(origin + offset);
}

}  // namespace nw
