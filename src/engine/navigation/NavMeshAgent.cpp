/*
 * Passes an agent's requests on to the NavigationWorld it belongs to, which keeps the route flags
 * and crowd index up to date. While there is no world, queries fall back to false or zero, so
 * callers need no check of their own.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationWorld.h"

namespace nw {

void NavMeshAgent::reflect(Reflector& r) {
  r.pub("speed", speed, 0, kMaxSpeed);
  r.pub("stoppingDistance", stoppingDistance, 0, kMaxDistance);
  r.pub("acceleration", acceleration, 0, kMaxAcceleration);
  r.pub("angularSpeed", angularSpeed, 0, kMaxAngularSpeed);
  r.pub("radius", radius, 0.01, kMaxRadius);
  r.pub("height", height, 0.01, kMaxHeight);
  r.pub("baseOffset", baseOffset, -kMaxHeight, kMaxHeight);
  r.pub("isStopped", stopped_);
  r.pub("autoBraking", autoBraking);
  r.pub("updateRotation", updateRotation);
  r.priv("hasPath", hasPath_);
  r.priv("pathPending", pending_);
  r.priv("destination", destination_);
}

void NavMeshAgent::onEnable() {
  if (auto* world = service<NavigationWorld>()) world->addAgent(*this);
}

void NavMeshAgent::onDisable() {
  if (world_) world_->removeAgent(*this);
  clearRoute();
}

// Drops only the flags; destination_ keeps its last value, so destination() still returns the old
// point afterwards.
void NavMeshAgent::clearRoute() { hasDestination_ = pending_ = hasPath_ = arrived_ = false; }

bool NavMeshAgent::setDestination(Vec3 target) { return world_ && world_->requestDestination(*this, target); }

void NavMeshAgent::resetPath() {
  if (world_)
    world_->resetPath(*this);
  else
    clearRoute();
}

float NavMeshAgent::remainingDistance() const { return world_ ? world_->remainingDistance(*this) : 0.0f; }

float NavMeshAgent::remainingDistanceUpTo(float limit) const {
  return world_ ? world_->remainingDistance(*this, limit) : 0.0f;
}

// The flag alone is not enough: an agent off the mesh has crowdIndex_ -1 and reports no path.
bool NavMeshAgent::hasPath() const { return hasPath_ && crowdIndex_ >= 0; }

Vec3 NavMeshAgent::velocity() const { return world_ && !stopped_ ? world_->velocity(*this) : Vec3(0); }

bool NavMeshAgent::warp(Vec3 position) {
  if (!world_) {
    // Without a world the object is still moved, though the result is false. The offset lifts its
    // origin: y 2 with baseOffset 0.5 puts it at 2.5.
    object().transform().setPosition(position + Vec3(0, baseOffset, 0));
    return false;
  }
  return world_->warp(*this, position);
}

bool NavMeshAgent::isOnNavMesh() const { return world_ && world_->onMesh(*this); }

}  // namespace nw
