#pragma once
// A marker sliding back and forth along its parent's X axis, 0 to 15 units and back
// every 30 s. The slide follows the game clock, so every such marker moves in step
// and the whole local position is its own: place it through its parent.
#include "engine/core/Object.h"

namespace nw {

class UpDown : public Component {
  NW_COMPONENT(UpDown)
 public:
  void update() override;
  void reflect(Reflector& r) override;

 private:
  float countDown = 5.0f;
};

}  // namespace nw
