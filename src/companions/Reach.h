#pragma once
// What followers and farmers ask before they strike, and the reach their strikes
// come from.
#include <vector>

#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace nw {

// How far short of its stopping distance a companion may stall and still strike: the
// enemy's own body holds it off a few centimetres early, where its blow still lands.
inline constexpr float kStrikeSlack = 0.3f;

// Has the agent come to rest at the end of the path it is on? Asked before a new
// order is given: a fresh order leaves the path pending (and its remaining distance
// unknown) until the next navigation step, so asked after it, the answer would
// always be no and no companion would ever strike.
inline bool reachedByLastOrder(const NavMeshAgent& agent) {
  return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance + kStrikeSlack &&
         agent.hasPath() && !agent.isStopped();
}

// Turns a companion toward `at` about the vertical only: an enemy's origin rides a
// metre above the ground, and a companion pitched up toward it would lift its reach
// over the enemy's head and strike the air.
inline void faceOnTheLevel(Object& companion, Vec3 at) {
  Transform& t = companion.transform();
  const Vec3 here = t.position();
  if (glm::length(Vec3(at.x - here.x, 0, at.z - here.z)) > 1e-4f) t.lookAt(Vec3(at.x, here.y, at.z));
}

// A companion's blow is its swing: the colliders that strike (tagged "FarmerHIT") are
// on while a strike plays and off otherwise, so walking into an enemy hurts nothing.
class StrikeReach {
 public:
  void set(Object& companion, bool striking) {
    if (known_ && striking == on_) return;
    known_ = true;
    on_ = striking;
    std::vector<Collider*> found;
    companion.getAllInChildren<Collider>(found, true);
    for (Collider* c : found)
      if (c->object().tag() == "FarmerHIT") c->setEnabled(striking);
  }

 private:
  bool known_ = false;
  bool on_ = false;
};

}  // namespace nw
