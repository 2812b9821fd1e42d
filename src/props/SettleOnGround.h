#pragma once
// A drop comes down onto the ground it was dropped over: at set-up the object moves
// straight down (or up, out of a bump it was left inside) until its origin rests on
// the first solid surface below. An enemy leaves what it drops at its own origin, which
// stands above its feet by its agent's offset, and the mesh it walks is only as true
// as a voxel; the drop's origin is its base, so it stands on the ground itself.
// Bodies that move (characters, agents, rigid bodies) are not ground: a drop falls past
// the player's or an enemy's legs.
#include "engine/core/Object.h"

namespace nw {

class SettleOnGround : public Component {
  NW_COMPONENT(SettleOnGround)
 public:
  float lookUp = 0.5f;    // how far above its origin the search starts
  float lookDown = 20;    // how far below its origin it looks for ground

  void setUp() override;
  void reflect(Reflector& r) override;
};

}  // namespace nw
