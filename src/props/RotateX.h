#pragma once
// A bomb that turns slowly on its stand (about its vertical axis, whatever the name
// says) and goes off like a powder bag when a shot touches it.
#include "engine/core/Object.h"

namespace nw {

class RotateX : public Component {
  NW_COMPONENT(RotateX)
 public:
  TemplateRef ExplodeParticle;

  void update() override;
  void onTriggerEnter(Collider& other) override;
  void reflect(Reflector& r) override;

 private:
  Ref<Object> DummyObject;
};

}  // namespace nw
