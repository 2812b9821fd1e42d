#pragma once
// Scenery that takes the level's material: every such prop wears the same entry of
// `Materials`, the one the player drew for this level run.
//
// The player draws its choice in its own set-up, and set-ups run in creation order,
// so a prop made before the player (listed above it in a scene, say) would read the
// choice before it exists. Such a prop waits: it paints itself in its first frame,
// by which time every set-up of the batch it came with, the player's included, has
// run. A prop made later paints itself at once.
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class ChangeMaterial : public Component {
  NW_COMPONENT(ChangeMaterial)
 public:
  std::vector<AssetRef<Material>> Materials;
  Ref<Object> target;

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;

 private:
  // Paints once the player has drawn its choice; true when done or hopeless.
  bool paint();

  bool painted = false;
};

}  // namespace nw
