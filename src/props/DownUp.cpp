/*
 * Replaces the marker's whole local position each frame, leaving x and z at 0.
 */
#include "props/DownUp.h"

#include "engine/core/Engine.h"
#include "props/TriangleWave.h"

namespace nw {

void DownUp::update() { object().transform().setLocalPosition({0, triangleWave(time().gameTime, 4.0f), 0}); }

}  // namespace nw
