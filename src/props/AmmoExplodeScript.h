#pragma once
// A pushed round of ammunition: one shove forward as it appears, and a second later
// it bursts into one of its explosion effects and is gone.
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class RigidBody;

class AmmoExplodeScript : public Component {
  NW_COMPONENT(AmmoExplodeScript)
 public:
  std::vector<TemplateRef> Explosion;
  float m_Thrust = 20.0f;

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void reflect(Reflector& r) override;

  void ExplodeObject();

 private:
  Ref<RigidBody> m_Rigidbody;
};

}  // namespace nw
