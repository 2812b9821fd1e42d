/*
 * Adds NavMeshAgent and NavMeshSource to the shared component registry, so content can create them
 * by name.
 */
#include "engine/navigation/Register.h"

#include "engine/core/Registry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"

namespace nw {

void registerNavigationComponents() {
  ComponentRegistry::instance().add<NavMeshAgent>();
  ComponentRegistry::instance().add<NavMeshSource>();
}

}  // namespace nw
