#pragma once
// The world generator scatters its scenery over the whole map at the plane's level
// before the tiles are laid, so wherever a raised tile comes down, the trees, plants,
// corner objects and buildings drawn there would stand inside it: hidden, or poking up
// through its top. Once the tiles are laid, every such piece stands on the top of the
// tile it is under, as far above the top as it stood above the plane, so the level
// keeps every draw and its look (a grove runs on across a tile). Nothing is drawn at
// random here, so a seed still makes the same level.
#include <vector>

#include "engine/core/Object.h"

namespace nw::raisedground {

// Pieces standing this close to the plane's level count as standing on it.
inline constexpr float kPlaneLevel = 0.5f;
// Tiles whose top is this far above the plane's level count as raised.
inline constexpr float kRaised = 0.05f;

// The tile whose box collider's footprint holds (x, z) and whose top is highest; null
// when none does.
Object* tileUnder(const std::vector<Object*>& tiles, Vec3 at);
// The top of a tile: the top face of its box collider.
float topOf(const Object& tile);

// Lifts every top-level piece of the scene at the plane's level inside a raised tile's
// footprint onto that tile. The tiles, the player and ground wider than a tile (the
// plain beyond the map) stay where they are.
void standOnRaisedTiles(Scene& scene, const std::vector<Object*>& tiles);

}  // namespace nw::raisedground
