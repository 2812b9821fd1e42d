#pragma once
// A striking zone (a fist, a blade) that tells an enemy where it was struck: when one
// of the enemy's body-part colliders slips out of this trigger, the enemy's animator
// gets the head, middle or leg flag its hurt reaction picks from.
#include "engine/core/Object.h"

namespace nw {

class EnemyHitZone : public Component {
  NW_COMPONENT(EnemyHitZone)
 public:
  void setUp() override;
  void onTriggerExit(Collider& other) override;
  void reflect(Reflector& r) override;

 private:
  Ref<Object> target;
};

}  // namespace nw
