/*
 * Gives this object's renderer the entry of Materials that the player's chosenMat selects. setUp
 * makes the first attempt, and update repeats it each frame until paint returns true.
 */
#include "props/ChangeMaterial.h"

#include "engine/core/RuleChecks.h"
#include "engine/graphics/MeshRenderer.h"
#include "player/FirstPersonExample.h"

namespace nw {

void ChangeMaterial::reflect(Reflector& r) {
  r.pub("Materials", Materials);
  r.pub("target", target);
  r.priv("painted", painted);
}

// One material for each of the player's choices.
void ChangeMaterial::checkRules(RuleReport& r) const {
  rules::needsOnObject<MeshRenderer>(r, *this);
  rules::needs(r, "Materials", Materials, size_t(FirstPersonExample::kMaterialChoices));
}

void ChangeMaterial::setUp() {
  target = findWithTag("Player");
  painted = paint();
}

void ChangeMaterial::update() {
  if (!painted) painted = paint();
}

bool ChangeMaterial::paint() {
  if (!target) {
    reportMissing("target", -1, "no object tagged \"Player\"");
    // True here means giving up, so the missing player is reported once rather than every frame.
    return true;
  }
  auto* player = componentOn<FirstPersonExample>(target.get(), "target");
  if (!player) return true;
  if (!player->hasStarted()) return false;  // its choice is not drawn yet
  auto* renderer = componentOn<MeshRenderer>(&object(), "renderer");
  const AssetRef<Material>* material = at(Materials, player->chosenMat, "Materials");
  // Without a renderer or a matching entry nothing is painted, yet the result is still true and
  // update stops trying.
  if (renderer && material) renderer->setSharedMaterial(*material);
  return true;
}

}  // namespace nw
