/*
 * Turns the prop a little each frame and hands trigger contacts to the shared explosive code,
 * which ignores all but shots and removes the prop when it goes off.
 */
#include "props/RotateX.h"

#include "engine/core/Engine.h"
#include "props/Explosives.h"

namespace nw {

namespace {
constexpr float kDegreesPerSecond = 30.0f;
}

void RotateX::reflect(Reflector& r) {
  r.pub("ExplodeParticle", ExplodeParticle);
  r.priv("DummyObject", DummyObject);
}

void RotateX::update() { object().transform().rotateLocal(kUp, kDegreesPerSecond * time().deltaTime); }

void RotateX::onTriggerEnter(Collider& other) { explodeOnGunHit(*this, ExplodeParticle, DummyObject, other); }

}  // namespace nw
