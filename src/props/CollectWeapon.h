#pragma once
// A weapon lying in the level, turning slowly in place: it shows one of the fifteen
// melee weapons, drawn once, and tells the player which one through `WeaponLevel`
// when the player walks into it (the player destroys it then).
//
// Layout: child 0 of child 0 holds the weapon models, model i being weapon i in the
// order the player's weapon holder uses.
#include <cstdint>

#include "engine/core/Object.h"

namespace nw {

class CollectWeapon : public Component {
  NW_COMPONENT(CollectWeapon)
 public:
  static constexpr int32_t kWeaponCount = 15;

  int32_t WeaponLevel = 0;

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;
};

}  // namespace nw
