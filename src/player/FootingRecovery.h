#pragma once
// Brings the player back to the last place they stood when they have been out of the
// level, or over no ground at all, for `patience` seconds of game time: a step off a
// tile's outer edge or past the plane ends on the plain beyond the map (or in a fall),
// where nothing of the game happens and nothing leads back.
//
// The level is the ground objects' footprint across x and z: the plane ("ThePlane")
// and the tiles ("theGround"), by the bounds of their box colliders. Standing is the
// character controller on the ground inside that footprint; a ray straight down from
// the player that meets nothing solid is no ground.
#include "engine/core/Object.h"

namespace nw {

class FootingRecovery : public Component {
  NW_COMPONENT(FootingRecovery)
 public:
  float patience = 3;

  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;

  // Whether (x, z) lies over one of the level's ground objects.
  bool insideLevel(Vec3 at) const;

 private:
  bool groundBelow(Vec3 at) const;
  void bringBack();

  Vec3 lastStood{0};
  bool hasStood = false;
  float lostFor = 0;  // seconds out of the level or over no ground, in a row
  int32_t broughtBack = 0;
};

}  // namespace nw
