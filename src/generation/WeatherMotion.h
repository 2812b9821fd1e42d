#pragma once
// Keeps the level's weather and clouds moving, in game time (bullet time slows it
// with everything else):
//   "fall"   the children (drops, flakes) fall at `speed` and start again at `top`,
//            swaying sideways by up to `sway` (snow);
//   "drift"  the object wanders around where it was placed, up to `range` away (fog, clouds);
//   "swirl"  the object spins at `speed` degrees a second and, with a `range`, wanders too (dust).
#include <string>

#include "engine/core/Object.h"

namespace nw {

class WeatherMotion : public Component {
  NW_COMPONENT(WeatherMotion)
 public:
  std::string mode = "drift";
  float speed = 1;
  float range = 10;
  float top = 10;
  float sway = 0;

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;

 private:
  enum class Mode { Fall, Drift, Swirl };
  Mode kind = Mode::Drift;
  Vec3 origin{0};
  float clock = 0;

  void fall(float dt);
  void wander();
};

}  // namespace nw
