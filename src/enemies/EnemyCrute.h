#pragma once
// Marks an enemy that only stands about in the level (scenery with a threat in it).
// It has no behaviour; spawners and tools find such enemies by it.
#include "engine/core/Object.h"

namespace nw {

class EnemyCrute : public Component {
  NW_COMPONENT(EnemyCrute)
};

}  // namespace nw
