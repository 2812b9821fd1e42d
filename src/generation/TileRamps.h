#pragma once
// Joins neighbouring ground tiles of different heights with a ramp, so the player
// and every agent on the navigation mesh can walk from each tile to the next. It
// draws nothing at random, so the level stays the same for the same seed.
//
// A ramp lies on the lower tile against the shared edge and climbs at `slope`
// degrees to meet the higher tile's top at the edge. Of the places along the edge
// it takes the one nearest the middle that nothing blocks (trees, rocks, crates,
// buildings on either side); when every place is blocked, it takes the least blocked
// one and leaves what stands there out of the level, so decoration never cuts a
// tile off.
//
// Put it after Randomterrain on the same object. It lays the ramps one set-up pass
// later, once the tiles' own decorators have put their things down.
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class TileRamps : public Component {
  NW_COMPONENT(TileRamps)
 public:
  TemplateRef Ramp;         // a unit box that can be walked on; scaled to fit each joint
  float tileSide = 65;      // tiles this far apart centre to centre touch edge to edge
  float tileTop = 0;        // the walking surface above a tile's origin
  // Degrees. Gentle enough that over one navigation cell (a metre) the rise stays
  // under what agents climb (0.4), voxel rounding included.
  float slope = 15;
  float width = 9;
  float thickness = 0.6f;
  float minStep = 0.3f;     // smaller differences are simply stepped over
  float clearance = 1.5f;   // kept free beside a ramp
  float approach = 4;       // kept free before its foot and beyond its top

  void setUp() override;
  void reflect(Reflector& r) override;
  void checkRules(RuleReport& r) const override;

 private:
  bool waited = false;  // this is the pass that lays them
  int32_t ramps = 0;    // laid, for the dump
  int32_t cleared = 0;  // pieces left out of the level to free a ramp's way, for the dump

  struct Joint {
    Vec3 edge;    // middle of the shared edge, on the lower tile's surface
    Vec3 uphill;  // unit, along x or z
    Vec3 along;   // unit, along the edge
    float rise;
  };
  void layAll();
  bool jointBetween(Object& a, Object& b, Joint& out) const;
  float bestOffset(const Joint& j, const std::vector<Object*>& obstacles) const;
  std::vector<Object*> inTheWay(const Joint& j, float offset, const std::vector<Object*>& obstacles) const;
  void clearWay(const Joint& j, float offset, const std::vector<Object*>& obstacles);
  std::vector<Object*> obstacles() const;
  void lay(const Joint& j, float offset);
};

}  // namespace nw
