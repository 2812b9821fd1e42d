/*
 * Adds a small turn each frame, scaled by frame time.
 */
#include "props/RotateClouds.h"

#include "engine/core/Engine.h"

namespace nw {

void RotateClouds::update() { object().transform().rotateLocal(kUp, 1.0f * time().deltaTime); }

}  // namespace nw
