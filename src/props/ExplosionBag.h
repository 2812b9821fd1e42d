#pragma once
// A bag of powder lying about the level: a shot that touches it sets it off.
#include "engine/core/Object.h"

namespace nw {

class ExplosionBag : public Component {
  NW_COMPONENT(ExplosionBag)
 public:
  TemplateRef ExplodeParticle;

  void onTriggerEnter(Collider& other) override;
  void reflect(Reflector& r) override;

 private:
  Ref<Object> DummyObject;
};

}  // namespace nw
