#include "game/GameSetup.h"

#include "engine/core/Registry.h"
#include "engine/graphics/MeshRenderer.h"

namespace nw {

void registerAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::instance().add<MeshRenderer>();
}

void registerAssetKinds(ContentLibrary&) {}

bool installServices(Engine&, const ServiceOptions&, const std::string& script, std::string& error) {
  if (!script.empty()) {
    error = "--script: scripts are not supported yet";
    return false;
  }
  return true;
}

}  // namespace nw
