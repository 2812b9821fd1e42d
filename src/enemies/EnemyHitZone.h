#pragma once
// A striking zone (a fist, a blade, a shot) that tells an enemy where it was struck:
// when one of the enemy's body-part colliders comes into this trigger (or slips out
// of it), the enemy's animator gets the head, middle or leg flag its hurt reaction
// picks from.
#include "engine/core/Object.h"

namespace nw {

class EnemyHitZone : public Component {
  NW_COMPONENT(EnemyHitZone)
 public:
  void setUp() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void reflect(Reflector& r) override;

 private:
  void feel(Object& zone);
  Ref<Object> target;
};

}  // namespace nw
