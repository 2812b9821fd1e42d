#include "props/Explosives.h"

#include "engine/physics/Collider.h"

namespace nw {

void explodeOnGunHit(Component& prop, const TemplateRef& particle, Ref<Object>& dummy, Collider& other) {
  Object& self = prop.object();
  // Two shots can reach the prop in one physics step; it goes off once.
  if (other.object().tag() != "GunHIT" || self.destroyRequested()) return;
  dummy = prop.instantiate(particle, other.object().transform().position(), self.transform().rotation());
  prop.destroy(dummy.get(), kExplosionLife);
  prop.destroy(&self);
}

}  // namespace nw
