#include "props/Projectile.h"

#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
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

void Projectile::checkRules(RuleReport& r) const { rules::needsOnObject<RigidBody>(r, *this); }

void Projectile::setUp() {
  if (RigidBody* body = componentOn<RigidBody>(&object(), "body")) body->velocity = object().transform().forward() * speed;
  destroy(&object(), lifetime);
}

void Projectile::onTriggerEnter(Collider& other) {
  if (spent) return;
  // It leaves from inside the shooter's reach; neither the shooter nor the rest of
  // the volley stops it.
  Object* root = other.object().root();
  if (root->tag() == "Player" || root->get<Projectile>()) return;
  // Solid things stop it, and so does anything that moves (a creature's body); zones
  // that stay put (pickups, gates, fuses of explosives) let it through.
  if (other.isTrigger && !other.attachedBody()) return;
  spent = true;
  if (impactEffect) {
    Transform& t = object().transform();
    destroy(instantiate(impactEffect, t.position(), t.rotation()), impactEffectLife);
  }
  // At the end of this frame: whatever it touched in this step still gets its contact.
  destroy(&object());
}

}  // namespace nw
