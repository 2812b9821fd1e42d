#pragma once
// Hides the renderer on its object while the main camera stands within `range` of
// the object's upright axis. A tall see-through beam of light marks a pickup from
// afar; from a step away it would only be a pale column across the screen.
#include "engine/core/Object.h"

namespace nw {

class HideWhenClose : public Component {
  NW_COMPONENT(HideWhenClose)
 public:
  float range = 3;

  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;

 private:
  Ref<Object> viewer;  // the main camera
};

}  // namespace nw
