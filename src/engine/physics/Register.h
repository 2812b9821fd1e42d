#pragma once
namespace nw {
// Makes BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, CharacterController
// and RigidBody nameable in content files.
void registerPhysicsComponents();
}  // namespace nw
