/*
 * Lifts scenery that raised tiles would bury: each top-level piece near the plane's level goes up
 * by the top of the highest tile covering it, less the plane's level.
 */
#include "generation/RaisedGround.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace nw::raisedground {

float topOf(const Object& tile) {
  const auto* box = tile.get<BoxCollider>();
  // Half the height above the box's centre, in the tile's own space; the matrix below then applies
  // its scale and tilt. Without a box the tile's origin is used.
  const Vec3 top = box ? box->center + Vec3(0, box->size.y * 0.5f, 0) : Vec3(0);
  return Vec3(tile.transform().localToWorld() * Vec4(top, 1)).y;
}

Object* tileUnder(const std::vector<Object*>& tiles, Vec3 at) {
  Object* best = nullptr;
  for (Object* t : tiles)
    if (auto* box = t->get<BoxCollider>(); box && box->spans(at) && (!best || topOf(*t) > topOf(*best))) best = t;
  return best;
}

void standOnRaisedTiles(Scene& scene, const std::vector<Object*>& tiles) {
  const Object* plane = scene.findWithTag("ThePlane");
  const float level = plane ? plane->transform().position().y : 0;
  for (Object* o : scene.objects()) {
    // Children move with their parent, so lifting them too would raise them twice.
    if (o->parent() || o->tag() == "theGround" || o->tag() == "ThePlane" || o->tag() == "Player") continue;
    const Vec3 at = o->transform().position();
    if (std::abs(at.y - level) > kPlaneLevel) continue;
    Object* tile = tileUnder(tiles, at);
    // Ground wider than a tile (the plain round the map) lies under the tiles by design.
    const Vec3 spread = o->transform().lossyScale();
    if (!tile || std::max(std::abs(spread.x), std::abs(spread.z)) >= tile->get<BoxCollider>()->size.x) continue;
    const float rise = topOf(*tile) - level;
    // With the plane at 0 and a top at 2, a piece at 0.3 ends at 2.3.
    if (rise > kRaised) o->transform().setPosition(at + Vec3(0, rise, 0));
  }
}

}  // namespace nw::raisedground
