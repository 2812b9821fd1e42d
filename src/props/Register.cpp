/*
 * Hands the props component classes to the one shared ComponentRegistry, so a new component here
 * needs both its header included in this list and an add line below.
 */
#include "props/Register.h"

#include "engine/core/Registry.h"
#include "props/AmmoExplodeScript.h"
#include "props/ChangeMaterial.h"
#include "props/DownUp.h"
#include "props/EditorObject.h"
#include "props/ExplosionBag.h"
#include "props/HideWhenClose.h"
#include "props/Hover.h"
#include "props/JetScript.h"
#include "props/PingPongDeath.h"
#include "props/RotateClouds.h"
#include "props/RotateOnOneself.h"
#include "props/RotateX.h"
#include "props/SettleOnGround.h"
#include "props/TakeScreenshot.h"
#include "props/UpDown.h"
// Pickups, effects and projectiles.
#include "props/CollectWeapon.h"
#include "props/EffectBurst.h"
#include "props/Food.h"
#include "props/Projectile.h"

namespace nw {

// The result stays in the shared registry, so nothing is returned. It has to run before content
// that uses one of these types by name is loaded.
void registerPropsComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<TakeScreenshot>();
  r.add<HideWhenClose>();
  r.add<SettleOnGround>();
  // Explosives and ambient motion.
  r.add<AmmoExplodeScript>();
  r.add<ExplosionBag>();
  r.add<RotateX>();
  r.add<RotateClouds>();
  r.add<RotateOnOneself>();
  r.add<UpDown>();
  r.add<DownUp>();
  r.add<Hover>();
  r.add<PingPongDeath>();
  r.add<ChangeMaterial>();
  r.add<JetScript>();
  r.add<EditorObject>();
  // Pickups, effects and projectiles.
  r.add<CollectWeapon>();
  r.add<Food>();
  r.add<EffectBurst>();
  r.add<Projectile>();
}

}  // namespace nw
