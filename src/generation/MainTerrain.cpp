/*
 * Dresses the ground in one pass at set-up: finds the player, repaints the foliage templates, then
 * places copies through the shared decoration helpers. Painting comes first because a copy takes
 * its look from its template as it is made. The placing calls draw random numbers as they go, so
 * changing their order or counts changes the level a seed gives.
 */
#include "generation/MainTerrain.h"

#include "engine/core/Random.h"
#include "engine/core/RuleChecks.h"
#include "engine/graphics/MeshRenderer.h"
#include "generation/Decoration.h"
#include "player/FirstPersonExample.h"

namespace nw {

using decoration::near;
using decoration::nearFrom;
using decoration::Pick;

void MainTerrain::reflect(Reflector& r) {
  r.pub("Skulls", Skulls);
  r.pub("Trees", Trees);
  r.pub("Plants", Plants);
  r.pub("Boxes", Boxes);
  r.priv("DummyObject", DummyObject);
  r.pub("MINERAL", MINERAL);
  r.pub("target", target);
  r.pub("Food", Food);
  r.pub("Weapon", Weapon);
  r.pub("Materials", Materials);
}

void MainTerrain::checkRules(RuleReport& r) const {
  rules::needs(r, "Skulls", Skulls, 1);
  rules::needs(r, "Boxes", Boxes, 1);
  rules::needs(r, "Trees", Trees, 1);
  rules::needs(r, "Plants", Plants, 1);
  // One material for each of the player's choices: the foliage wears the chosen one.
  rules::needs(r, "Materials", Materials, size_t(FirstPersonExample::kMaterialChoices));
}

void MainTerrain::setUp() {
  target = findWithTag("Player");
  paintFoliage();
  nearFrom(*this, Skulls, "Skulls", Pick::All, 1, kWideSpread);
  placeScaled(Boxes, "Boxes", 1, 2, kSpread);
  near(*this, &MINERAL, 1, kSpread);
  near(*this, &Weapon, 1, kSpread);
  near(*this, &Food, 1, kSpread);
  for (int i = 0; i < kTrees; ++i) placeScaled(Trees, "Trees", 1, 4, kSpread);
  for (int i = 0; i < kPlants; ++i) placeScaled(Plants, "Plants", 3, 6, kWideSpread);
}

// The choice is read as it stands now: the player draws it in its own set-up.
void MainTerrain::paintFoliage() {
  // Without a player the templates keep their own materials and the placing still goes ahead.
  if (!target) {
    reportMissing("target", -1, "no object tagged \"Player\"");
    return;
  }
  auto* player = componentOn<FirstPersonExample>(target, "target");
  const AssetRef<Material>* material = player ? at(Materials, player->chosenMat, "Materials") : nullptr;
  if (!material) return;
  for (auto* list : {&Trees, &Plants})
    for (TemplateRef& t : *list)
      if (auto* renderer = componentOn<MeshRenderer>(t.get(), "foliage template")) renderer->setSharedMaterial(*material);
}

// The scale is drawn before the template.
void MainTerrain::placeScaled(std::vector<TemplateRef>& list, const char* field, float smallest, float largest,
                              int32_t spread) {
  // Drawn even if no copy follows, so a skipped spot leaves later draws as they were.
  float s = random().range(smallest, largest);
  DummyObject = nearFrom(*this, list, field, Pick::All, 1, spread);
  // Null when the copy would have stood on the player's start. The scale replaces the template's
  // own, equal on all three axes.
  if (DummyObject) DummyObject->transform().setLocalScale(Vec3(s));
}

}  // namespace nw
