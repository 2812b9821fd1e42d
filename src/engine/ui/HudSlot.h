#pragma once
// The place of a heads-up label in the level's HUD layout ("life", "mission",
// "firePower", ...): on every screen the window lays the HUD out for its shape and
// puts this object's label in the box of that slot, wrapped or shrunk to fit it,
// instead of at the label's own anchor. A name the window does not know leaves the
// label at its anchor.
#include <string>

#include "engine/core/Object.h"

namespace nw {

class HudSlot : public Component {
  NW_COMPONENT(HudSlot)
 public:
  std::string slot;

  void reflect(Reflector& r) override { r.pub("slot", slot); }
};

}  // namespace nw
