/*
 * Links a body to the physics world service while enabled, and turns forces into a stored push for
 * the next step or an instant velocity change.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace nw {

RigidBody::~RigidBody() {
  if (world_) world_->removeBody(*this, false);
}

void RigidBody::addForce(Vec3 f, ForceMode mode) {
  if (isKinematic) return;
  // The floor keeps the division for Impulse finite at mass 0. With mass 2, an impulse of 10 adds
  // 5.
  float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: pendingForce_ += f; break;
    case ForceMode::Acceleration: pendingForce_ += f * m; break;
    case ForceMode::Impulse: velocity += f / m; break;
    case ForceMode::VelocityChange: velocity += f; break;
  }
}

void RigidBody::reflect(Reflector& r) {
  r.pub("mass", mass);
  r.pub("drag", drag);
  r.pub("angularDrag", angularDrag);
  r.pub("useGravity", useGravity);
  r.pub("isKinematic", isKinematic);
  r.pub("freezeRotation", freezeRotation);
  r.pub("velocity", velocity);
}

void RigidBody::onEnable() {
  if (auto* w = service<PhysicsWorld>()) w->addBody(*this);
}

void RigidBody::onDisable() {
  if (world_) world_->removeBody(*this);
}

}  // namespace nw
