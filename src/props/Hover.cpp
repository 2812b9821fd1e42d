/*
 * Computes the pose afresh each frame from the one setUp saved and the game clock, so no error
 * builds up and frame rate does not alter the motion.
 */
#include "props/Hover.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/PortableMath.h"

namespace nw {

void Hover::reflect(Reflector& r) {
  r.pub("turnSpeed", turnSpeed, -3600, 3600);
  r.pub("bobHeight", bobHeight, 0, 10);
  r.pub("bobPeriod", bobPeriod, 0.05, 600);
  r.pub("pulse", pulse, 0, 0.9);
}

void Hover::setUp() {
  Transform& t = object().transform();
  home_ = t.localPosition();
  homeRotation_ = t.localRotation();
  homeScale_ = t.localScale();
  const Vec3 p = t.position();
  const float seed = 0.37f * p.x + 0.61f * p.z;
  // Subtracting the floor keeps negative positions in range too: x -1, z 0 gives -0.37, then 0.63.
  phase_ = seed - std::floor(seed);
}

void Hover::update() {
  const double t = time().gameTime;
  // Wrapped in double before narrowing, so the angle stays precise late in a long game.
  const float turn = float(std::fmod(double(turnSpeed) * t, 360.0));
  const float wave = float(pmath::sin(6.283185307179586 * (t / double(bobPeriod) + double(phase_))));
  Transform& tr = object().transform();
  tr.setLocalPosition(home_ + Vec3(0, bobHeight * wave, 0));
  tr.setLocalRotation(homeRotation_ * quatFromEuler(Vec3(0, turn, 0)));
  tr.setLocalScale(homeScale_ * (1 + pulse * wave));
}

}  // namespace nw
