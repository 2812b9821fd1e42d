#pragma once
// Shows the text label on its object only while the main camera is within `range`,
// so a tile's name reads from its own ground and its neighbours' without the names
// of the whole chain crowding the view from afar.
#include "engine/core/Object.h"

namespace nw {

class TextElement;

class ShowWhenNear : public Component {
  NW_COMPONENT(ShowWhenNear)
 public:
  float range = 70;

  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;

 private:
  Ref<Object> viewer;  // the main camera
};

}  // namespace nw
