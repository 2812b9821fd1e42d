/*
 * Adds turn about the local right axis, scaled by frame time.
 */
#include "props/RotateOnOneself.h"

#include "engine/core/Engine.h"

namespace nw {

void RotateOnOneself::update() { object().transform().rotateLocal(kRight, 100.0f * time().deltaTime); }

}  // namespace nw
