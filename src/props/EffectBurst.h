#pragma once
// Makes an effect of its object's direct children: each child flies out along the
// direction of its authored offset from the centre, slows with drag, falls (or rises)
// with gravity, spins, and grows in at the start and shrinks away at the end of the
// effect's life. Flat pieces (splats, rings) spin only about their own up, so
// they stay flat. The spread comes from the authored offsets and a fixed variation
// per particle, never from the game's random draws, so spawning effects leaves the
// rest of the game's draws as they were.
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class EffectBurst : public Component {
  NW_COMPONENT(EffectBurst)
 public:
  float speed = 3;         // outward, units per second
  float speedSpread = 0.5f;  // 0: every particle as fast; 1: some nearly still
  float upSpeed = 0;       // added straight up (local y)
  float gravity = 0;       // units per second², pulls along local -y (negative lifts)
  float drag = 1;          // per second
  float spin = 180;        // degrees per second, about each particle's own axis
  float growTime = 0;      // seconds from nothing to full size
  float shrinkTime = 0.5f;  // the last seconds of life, in which particles shrink away
  float swell = 1;         // size reached over the whole life (puffs of dust grow as they thin)
  float lifetime = 1;      // seconds
  bool destroyAtEnd = true;

  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;

  // Size of a particle at `age`, as a share of its authored size.
  float sizeAt(float age) const;

 private:
  struct Particle {
    ObjectRef object;
    Vec3 velocity{0};
    Vec3 scale{1};
    Vec3 spinAxis{0, 1, 0};
  };
  std::vector<Particle> particles_;
  float age = 0;
};

}  // namespace nw
