/*
 * Passes each trigger contact to the shared explosive code, which acts on shots alone and fills
 * `DummyObject`.
 */
#include "props/ExplosionBag.h"

#include "props/Explosives.h"

namespace nw {

void ExplosionBag::reflect(Reflector& r) {
  r.pub("ExplodeParticle", ExplodeParticle);
  r.priv("DummyObject", DummyObject);
}

void ExplosionBag::onTriggerEnter(Collider& other) { explodeOnGunHit(*this, ExplodeParticle, DummyObject, other); }

}  // namespace nw
