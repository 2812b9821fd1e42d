#pragma once
// A zombie lying on the ground: shows one of the bodies under child 0, picked at
// random, so a field of them never looks copied. Body 0 is the authoring pose and is
// never shown; neither is anything past body 47.
#include "engine/core/Object.h"

namespace nw {

class ZombieDownScript : public Component {
  NW_COMPONENT(ZombieDownScript)
 public:
  static constexpr int kFirstBody = 1;
  static constexpr int kLastBody = 47;

  void checkRules(RuleReport& r) const override;
  void setUp() override;
};

}  // namespace nw
