#pragma once
// What followers and farmers ask of their navigation agent before they strike.
#include "engine/navigation/NavMeshAgent.h"

namespace nw {

// Has the agent come to rest at the end of the path it is on? Asked before a new
// order is given: a fresh order leaves the path pending (and its remaining distance
// unknown) until the next navigation step, so asked after it, the answer would
// always be no and no companion would ever strike.
inline bool reachedByLastOrder(const NavMeshAgent& agent) {
  return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance && agent.hasPath() &&
         !agent.isStopped();
}

}  // namespace nw
