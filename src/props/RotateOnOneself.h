#pragma once
// Props that tumble fast about their own sideways axis: 100 degrees per second.
#include "engine/core/Object.h"

namespace nw {

class RotateOnOneself : public Component {
  NW_COMPONENT(RotateOnOneself)
 public:
  void update() override;
};

}  // namespace nw
