#pragma once
// Joins neighbouring ground tiles of different heights with a ramp, so the player
// and every agent on the navigation mesh can walk from each tile to the next. It
// runs after the tiles are laid (put it after Randomterrain on the same object) and
// draws nothing at random, so the level stays the same for the same seed.
//
// A ramp lies on the lower tile, in the middle of the shared edge, and climbs at
// `slope` degrees to meet the higher tile's top at the edge.
#include "engine/core/Object.h"

namespace nw {

class TileRamps : public Component {
  NW_COMPONENT(TileRamps)
 public:
  TemplateRef Ramp;         // a unit box that can be walked on; scaled to fit each joint
  float tileSide = 65;      // tiles this far apart centre to centre touch edge to edge
  float tileTop = 0.05f;    // the walking surface above a tile's origin
  float slope = 24;         // degrees
  float width = 9;
  float thickness = 0.6f;
  float minStep = 0.3f;     // smaller differences are simply stepped over

  void setUp() override;
  void reflect(Reflector& r) override;

 private:
  int32_t ramps = 0;  // laid at set-up, for the dump

  void join(Object& a, Object& b);
  void lay(Vec3 lowEdge, Vec3 uphill, float rise);
};

}  // namespace nw
