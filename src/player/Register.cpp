#include "player/Register.h"

#include "engine/core/Registry.h"
#include "player/FirstPersonExample.h"

namespace nw {

void registerPlayerComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<FirstPersonExample>();
}

}  // namespace nw
