/*
 * Adds this module's component types to the one shared ComponentRegistry; a new physics component
 * needs its own add line here to become nameable too.
 */
#include "engine/physics/Register.h"

#include "engine/core/Registry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace nw {

void registerPhysicsComponents() {
  auto& reg = ComponentRegistry::instance();
  reg.add<BoxCollider>();
  reg.add<SphereCollider>();
  reg.add<CapsuleCollider>();
  reg.add<MeshCollider>();
  reg.add<CharacterController>();
  reg.add<RigidBody>();
}

}  // namespace nw
