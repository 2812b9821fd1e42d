#include "props/CollectWeapon.h"

#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
#include "props/PickupLook.h"

namespace nw {

void CollectWeapon::reflect(Reflector& r) { r.pub("WeaponLevel", WeaponLevel); }

// A model for every weapon the player can hold.
void CollectWeapon::checkRules(RuleReport& r) const {
  const Object* holder = rules::needsChild(r, object(), 0, "the model holder");
  const Object* models = holder ? rules::needsChild(r, *holder, 0, "the weapon models") : nullptr;
  if (models) rules::needsChild(r, *models, size_t(kWeaponCount - 1), "the last weapon's model");
}

void CollectWeapon::setUp() {
  Object* container = childOf(childOf(&object(), 0, "model holder"), 0, "weapon models");
  if (!container) return;
  // Drawn from the weapons the player can hold, however many models the pickup carries.
  WeaponLevel = random().range(0, kWeaponCount);
  showOnlyChild(*this, container, WeaponLevel, "weapon model");
}

void CollectWeapon::update() { turnPickup(*this); }

}  // namespace nw
