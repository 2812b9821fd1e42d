#pragma once
// Dresses the ground around its object once, at set-up, in the look the player
// drew for this level: first every tree and plant template takes the terrain
// material the player's chosenMat names (so every later copy wears it too), then a
// skull, a box, a mineral, a weapon and a food pickup, ten trees and ten plants go
// down around the object.
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class MainTerrain : public Component {
  NW_COMPONENT(MainTerrain)
 public:
  static constexpr int32_t kSpread = 20;
  static constexpr int32_t kWideSpread = 30;  // skulls and plants lie further out
  static constexpr int kTrees = 10;
  static constexpr int kPlants = 10;

  std::vector<TemplateRef> Skulls;
  std::vector<TemplateRef> Trees;
  std::vector<TemplateRef> Plants;
  std::vector<TemplateRef> Boxes;
  TemplateRef MINERAL;
  Ref<Object> target;
  TemplateRef Food;
  TemplateRef Weapon;
  std::vector<AssetRef<Material>> Materials;

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void reflect(Reflector& r) override;

 private:
  Ref<Object> DummyObject;

  void paintFoliage();
  void placeScaled(std::vector<TemplateRef>& list, const char* field, float smallest, float largest, int32_t spread);
};

}  // namespace nw
