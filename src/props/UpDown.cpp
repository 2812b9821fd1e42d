/*
 * Replaces the whole local position each frame with a slide along x read from the game clock.
 */
#include "props/UpDown.h"

#include "engine/core/Engine.h"
#include "props/TriangleWave.h"

namespace nw {

void UpDown::reflect(Reflector& r) { r.priv("countDown", countDown); }

void UpDown::update() { object().transform().setLocalPosition({triangleWave(time().gameTime, 15.0f), 0, 0}); }

}  // namespace nw
