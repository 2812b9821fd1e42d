/*
 * Adds the player's four component types to the shared component registry; content can name them
 * only after this call.
 */
#include "player/Register.h"

#include "engine/core/Registry.h"
#include "player/CameraRig.h"
#include "player/FirstPersonExample.h"
#include "player/FootingRecovery.h"
#include "player/RaycastGun.h"

namespace nw {

void registerPlayerComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<CameraRig>();
  r.add<FirstPersonExample>();
  r.add<RaycastGun>();
  r.add<FootingRecovery>();
}

}  // namespace nw
