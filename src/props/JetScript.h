#pragma once
// Marks the jets of the level's scenery. It does nothing: the jets are set dressing.
#include "engine/core/Object.h"

namespace nw {

class JetScript : public Component {
  NW_COMPONENT(JetScript)
};

}  // namespace nw
