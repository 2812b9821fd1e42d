#include "props/Register.h"

#include "engine/core/Registry.h"
#include "props/TakeScreenshot.h"
// Pickups, effects and projectiles.
#include "props/CollectWeapon.h"
#include "props/EffectBurst.h"
#include "props/Food.h"
#include "props/Projectile.h"

namespace nw {

void registerPropsComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<TakeScreenshot>();
  // Pickups, effects and projectiles.
  r.add<CollectWeapon>();
  r.add<Food>();
  r.add<EffectBurst>();
  r.add<Projectile>();
}

}  // namespace nw
