#pragma once
// The titan: once it has been hurt it settles into its idle (the controller reads
// "TitanIdle") for good.
#include "engine/core/Object.h"

namespace nw {

class Animator;
class NavMeshAgent;

class TitanScript : public Component {
  NW_COMPONENT(TitanScript)
 public:
  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;

 private:
  Ref<NavMeshAgent> myNavAgent;
  Ref<Animator> anim;
};

}  // namespace nw
