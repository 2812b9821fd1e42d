#pragma once
// What the two pickups share: one model shown out of several, and the slow turn.
#include <cstdint>

#include "engine/core/Object.h"

namespace nw {

inline constexpr float kPickupTurnDegreesPerSecond = 50;

// Shows exactly one direct child of `container`: every other one is hidden. A
// container without that child is reported and left with nothing shown.
void showOnlyChild(const Component& owner, Object* container, int32_t shown, const char* what);

// Turns the pickup about its own vertical axis, in game time.
void turnPickup(Component& pickup);

}  // namespace nw
