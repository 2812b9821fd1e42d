/*
 * Adds the two companion types to the shared component registry when called.
 */
#include "companions/Register.h"

#include "companions/Farmer.h"
#include "companions/Follower.h"
#include "engine/core/Registry.h"

namespace nw {

void registerCompanionComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<Follower>();
  r.add<Farmer>();
}

}  // namespace nw
