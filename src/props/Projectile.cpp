#include "props/Projectile.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace nw {

void Projectile::reflect(Reflector& r) {
  r.pub("speed", speed);
  r.pub("lifetime", lifetime);
  r.pub("impactEffect", impactEffect);
  r.pub("impactEffectLife", impactEffectLife);
  r.priv("spent", spent);
}

void Projectile::setUp() {
  if (RigidBody* body = componentOn<RigidBody>(&object(), "body")) body->velocity = object().transform().forward() * speed;
  destroy(&object(), lifetime);
}

void Projectile::onTriggerEnter(Collider& other) {
  if (spent || other.isTrigger) return;
  // It leaves from inside the shooter's reach; the shooter never stops it.
  if (other.object().root()->tag() == "Player") return;
  spent = true;
  if (impactEffect) {
    Transform& t = object().transform();
    destroy(instantiate(impactEffect, t.position(), t.rotation()), impactEffectLife);
  }
  // At the end of this frame: the enemies it touched in this step still get their contact.
  destroy(&object());
}

}  // namespace nw
