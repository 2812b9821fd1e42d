/*
 * Draws one child model at set-up and turns the whole object each frame.
 */
#include "props/Food.h"

#include "engine/core/Engine.h"
#include "props/PickupLook.h"

namespace nw {

void Food::setUp() { showOnlyChild(*this, &object(), random().range(0, kFoodCount), "food model"); }

void Food::update() { turnPickup(*this); }

}  // namespace nw
