#pragma once
// Clouds turn very slowly about their own vertical axis, a degree per second.
#include "engine/core/Object.h"

namespace nw {

class RotateClouds : public Component {
  NW_COMPONENT(RotateClouds)
 public:
  void update() override;
};

}  // namespace nw
