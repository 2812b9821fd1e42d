/*
 * Finds component factories by type name in one shared registry, created on first use; unknown
 * names give null.
 */
#include "engine/core/Registry.h"

namespace nw {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

std::shared_ptr<Component> ComponentRegistry::create(const std::string& type) const {
  auto it = factories_.find(type);
  return it == factories_.end() ? nullptr : it->second();
}

}  // namespace nw
