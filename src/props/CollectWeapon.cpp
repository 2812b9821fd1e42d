#include "props/CollectWeapon.h"

#include "engine/core/Engine.h"
#include "props/PickupLook.h"

namespace nw {

void CollectWeapon::reflect(Reflector& r) { r.pub("WeaponLevel", WeaponLevel); }

void CollectWeapon::setUp() {
  Object* container = childOf(childOf(&object(), 0, "model holder"), 0, "weapon models");
  if (!container) return;
  // Drawn from the weapons the player can hold, however many models the pickup carries.
  WeaponLevel = random().range(0, kWeaponCount);
  showOnlyChild(*this, container, WeaponLevel, "weapon model");
}

void CollectWeapon::update() { turnPickup(*this); }

}  // namespace nw
