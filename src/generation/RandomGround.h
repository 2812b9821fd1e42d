#pragma once
// Scatters a little life around its object once, at set-up: two trees, two plants,
// a cluster of traps, a skull, a food pickup, a weapon pickup and a farm. A tile
// template that carries it gets its own set on every tile laid.
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class RandomGround : public Component {
  NW_COMPONENT(RandomGround)
 public:
  static constexpr int32_t kSpread = 10;
  // Where the traps gather, from the object's origin.
  static constexpr Vec3 kTrapSpot{5, 3, 0};

  TemplateRef Enemy;
  std::vector<TemplateRef> Trees;
  std::vector<TemplateRef> Plants;
  std::vector<TemplateRef> Skulls;
  TemplateRef Food;
  TemplateRef FARM;
  TemplateRef Weapon;
  std::vector<TemplateRef> Trap;
  std::vector<TemplateRef> TheBox;

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void reflect(Reflector& r) override;

 private:
  Ref<Object> DummyObject;

  void placeTrap();
};

}  // namespace nw
