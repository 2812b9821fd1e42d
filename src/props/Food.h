#pragma once
// Food lying in the level, turning slowly in place; the player eats it on contact
// (its tag "Food" tells the player so). It shows one of its nine food models,
// drawn once: the object's direct children are the models.
#include <cstdint>

#include "engine/core/Object.h"

namespace nw {

class Food : public Component {
  NW_COMPONENT(Food)
 public:
  static constexpr int32_t kFoodCount = 9;

  void setUp() override;
  void update() override;
};

}  // namespace nw
