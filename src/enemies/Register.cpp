/*
 * Adds the enemy component types to the one shared registry; a new enemy component needs its own
 * line in this function.
 */
#include "enemies/Register.h"

#include "enemies/EnemyCrute.h"
#include "enemies/EnemyHitZone.h"
#include "enemies/EnemyScript.h"
#include "enemies/TitanScript.h"
#include "enemies/ZombieDownScript.h"
#include "engine/core/Registry.h"

namespace nw {

void registerEnemyComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<EnemyScript>();
  r.add<EnemyHitZone>();
  r.add<TitanScript>();
  r.add<ZombieDownScript>();
  r.add<EnemyCrute>();
}

}  // namespace nw
