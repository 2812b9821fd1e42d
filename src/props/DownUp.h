#pragma once
// A marker bobbing up and down above its parent, 0 to 4 units and back every 8 s, in
// step with every other bobbing marker (it follows the game clock).
#include "engine/core/Object.h"

namespace nw {

class DownUp : public Component {
  NW_COMPONENT(DownUp)
 public:
  void update() override;
};

}  // namespace nw
