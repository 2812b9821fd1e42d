#pragma once
// Scatters copies of one prop: each starts at its own heading, a whole number of
// degrees below 180, and stays there.
#include <cstdint>

#include "engine/core/Object.h"

namespace nw {

class PingPongDeath : public Component {
  NW_COMPONENT(PingPongDeath)
 public:
  int32_t hight = 10;
  float yCenter = 0.0f;

  void setUp() override;
  void reflect(Reflector& r) override;

 private:
  Ref<Object> attacher;
};

}  // namespace nw
