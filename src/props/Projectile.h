#pragma once
// A gun's projectile: it flies straight along its own forward at `speed` from the
// moment it appears, and ends its life after `lifetime` seconds or when it strikes
// something solid or something that moves (not the player who fired it). Its trigger
// collider, tagged "GunHIT", is what hurts enemies and sets off props on the way.
#include "engine/core/Object.h"

namespace nw {

class Projectile : public Component {
  NW_COMPONENT(Projectile)
 public:
  float speed = 30;
  float lifetime = 2;
  TemplateRef impactEffect;  // left where it strikes; may be empty
  float impactEffectLife = 1;

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void onTriggerEnter(Collider& other) override;
  void reflect(Reflector& r) override;

 private:
  bool spent = false;
};

}  // namespace nw
