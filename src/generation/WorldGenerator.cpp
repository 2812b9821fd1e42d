/*
 * Builds a level's scenery in one set-up pass, taking places, kinds, sizes and materials from one
 * stream of random draws, so the order of the steps is part of what a seed produces. Draws that
 * pick a list entry end in a pointer that may be null, and the spawning and painting helpers let
 * null through quietly, so an empty list costs its own objects and not the rest of the level. Rock
 * materials go onto the templates before copies are made from them, while the mountains already
 * stand in the level and are painted directly.
 */
#include "generation/WorldGenerator.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/settings/SettingsStore.h"
#include "generation/Decoration.h"
#include "progression/CampaignRecord.h"

namespace nw {

void WorldGenerator::reflect(Reflector& r) {
  r.priv("PlantAmount", PlantAmount);
  r.pub("Plant", Plant);
  r.pub("deathAnim", deathAnim);
  r.priv("TreeAmount", TreeAmount);
  r.pub("Tree", Tree);
  r.pub("EnemyBoss", EnemyBoss);
  r.pub("chosenEnemyBoss", chosenEnemyBoss);
  r.priv("ObjectsAmount", ObjectsAmount);
  r.pub("Objects", Objects);
  r.priv("smallBuildingsAmount", smallBuildingsAmount);
  r.pub("smallBuildings", smallBuildings);
  r.priv("CloudsAmount", CloudsAmount);
  r.pub("Clouds", Clouds);
  r.priv("WeatherAmount", WeatherAmount);
  r.pub("Weather", Weather);
  r.pub("PlaneMat", PlaneMat);
  r.priv("thePlane", thePlane);
  r.pub("HugeMountains", HugeMountains);
  r.priv("xRange", xRange);
  r.priv("yRange", yRange);
  r.priv("TreeVariant", TreeVariant);
  r.priv("PlantVariant", PlantVariant);
  r.priv("TreeSpaceVariant", TreeSpaceVariant);
  r.priv("xyToggle", xyToggle);
  r.pub("deathScene", deathScene);
  r.priv("xyPlantToggle", xyPlantToggle);
  r.priv("theTevelReached", theTevelReached);
  r.pub("RockMat", RockMat);
  r.pub("m_MainTexture", m_MainTexture);
  r.priv("m_Renderer", m_Renderer);
  r.pub("clone", clone_);
  r.priv("target", target);
  r.pub("ThechosenEnemyBoss", ThechosenEnemyBoss);
  r.pub("chosenBossFinal", chosenBossFinal);
}

void WorldGenerator::checkRules(RuleReport& r) const {
  using rules::needs;
  needs(r, "PlaneMat", PlaneMat, 1);
  needs(r, "RockMat", RockMat, 1);
  needs(r, "EnemyBoss", EnemyBoss, size_t(campaign::kBossCount));  // one a campaign step
  needs(r, "Clouds", Clouds, 1, CloudsAmount > 0);
  needs(r, "smallBuildings", smallBuildings, 1, smallBuildingsAmount > 0);
  needs(r, "Weather", Weather, 1, WeatherAmount > 0);
  needs(r, "Tree", Tree, 9, TreeAmount > 0);  // a grove draws from the first nine
  // Plants are put down only by the groves, so the number of groves, not PlantAmount, decides
  // whether the list is needed.
  needs(r, "Plant", Plant, 1, TreeAmount > 0);
  needs(r, "Objects", Objects, 1, ObjectsAmount > 0);
}

void WorldGenerator::setUp() {
  paintGround();
  // One rock material per kind of scenery, all drawn before anything is placed.
  int32_t rocks = int32_t(RockMat.size());
  int32_t objectsRock = random().range(0, rocks);
  int32_t treesRock = random().range(0, rocks);
  int32_t plantsRock = random().range(0, rocks);
  int32_t mountainsRock = random().range(0, rocks);
  placeBoss();
  // Recolouring a template recolours every copy made from it afterwards.
  paintTemplates(Objects, objectsRock, "Objects");
  scatter(Clouds, CloudsAmount, kCloudHeight, "Clouds", std::nullopt);
  scatter(smallBuildings, smallBuildingsAmount, kBuildingDepth, "smallBuildings", kBuildingScale);
  scatter(Weather, WeatherAmount, 0, "Weather", std::nullopt);
  // Trees and plants have to be painted before the groves below copy them, just as Objects is
  // painted before the corner passes.
  paintTemplates(Tree, treesRock, "Tree");
  paintMountains(mountainsRock);
  paintTemplates(Plant, plantsRock, "Plant");
  for (int32_t i = 0; i < TreeAmount; ++i) grove();
  for (int32_t i = 0; i < ObjectsAmount; ++i) cornerPass();
}

void WorldGenerator::paintGround() {
  thePlane = findWithTag("ThePlane");
  if (!thePlane) reportMissing("thePlane", -1, "no object tagged \"ThePlane\"");
  // Drawn even when there is no plane to paint, so the draws after it stay the same.
  int32_t pick = random().range(0, int32_t(PlaneMat.size()));
  paint(thePlane, at(PlaneMat, pick, "PlaneMat"), "thePlane");
}

void WorldGenerator::placeBoss() {
  ThechosenEnemyBoss = engine().settings().getInt(campaign::kCurrentBoss);
  const TemplateRef* boss = at(EnemyBoss, campaignStep(ThechosenEnemyBoss), "EnemyBoss");
  // A death scene needs no random place and returns before the two position draws, so the scenery
  // that follows starts two draws earlier than it does in a playable level.
  if (deathScene) {
    chosenBossFinal = spawnBoss(boss, object().transform().position());
    deathAnim = componentOn<Animator>(chosenBossFinal, "deathAnim");
    if (deathAnim) deathAnim->setBool("Dead", true);
    return;
  }
  float x = float(random().range(-kMapEdge, kMapEdge));
  float z = float(random().range(-kMapEdge, kMapEdge));
  chosenBossFinal = spawnBoss(boss, {x, kBossHeight, z});
}

// A record changed from outside can name a step the campaign does not have; the
// nearest step's boss stands in rather than none (the content is not at fault).
int32_t WorldGenerator::campaignStep(int32_t stored) {
  int32_t step = campaign::stepOf(stored);
  if (step != stored)
    warn("CurrentBoss " + std::to_string(stored) + " is outside the campaign; boss " + std::to_string(step) + " stands in");
  return step;
}

void WorldGenerator::scatter(std::vector<TemplateRef>& list, int32_t count, float height, const char* field,
                             std::optional<float> scale) {
  for (int32_t i = 0; i < count; ++i) {
    // All three draws are made before spawn can refuse the place. A copy turned away from the
    // player's start is not tried elsewhere, so fewer than `count` may appear, but the later draws
    // do not shift.
    TemplateRef* t = drawFrom(list, field);
    float x = float(random().range(-kMapEdge, kMapEdge));
    float z = float(random().range(-kMapEdge, kMapEdge));
    Object* o = spawn(t, {x, height, z});
    if (o && scale) o->transform().setLocalScale(Vec3(*scale));
  }
}

// One entry of RockMat serves the whole list. When the index finds no material, paint leaves the
// templates as they were.
void WorldGenerator::paintTemplates(std::vector<TemplateRef>& list, int32_t material, const char* field) {
  const AssetRef<Material>* m = at(RockMat, material, "RockMat");
  for (TemplateRef& t : list) paint(t.get(), m, field);
}

void WorldGenerator::paintMountains(int32_t material) {
  // The list is rebuilt from the tag each time, so entries set in content are replaced and a
  // second call would add no duplicates.
  HugeMountains.clear();
  for (Object* o : findAllWithTag("HugeMountains")) HugeMountains.emplace_back(o);
  const AssetRef<Material>* m = at(RockMat, material, "RockMat");
  for (Ref<Object>& mountain : HugeMountains) paint(mountain, m, "HugeMountains");
}

// Draws a grove's corner, orientation and size. The upper bound of a draw is left out, so xyToggle
// is 1 or 2 and TreeVariant 2 or 3, which makes 4 or 9 attempts at a tree. The corner lies between
// -40 and 39 on both axes.
void WorldGenerator::grove() {
  xRange = random().range(-40, 40);
  yRange = random().range(-40, 40);
  xyToggle = random().range(1, 3);
  TreeVariant = random().range(2, 4);
  if (xyToggle == 2) {
    groveAlongX(TreeVariant);
  } else {
    groveAlongZ(TreeVariant);
  }
}

// Orientation 2: one tree kind for the whole grove (never the list's last), rows along x.
void WorldGenerator::groveAlongX(int32_t n) {
  const TemplateRef* kind = at(Tree, random().range(0, int32_t(Tree.size()) - 1), "Tree");
  for (int32_t j = 0; j < n; ++j) {
    // Drawn afresh for each row as 4 or 5, and used both between the trees of the row and for the
    // row's distance from the first one: row 1 with a 4 lies 4 units away, row 2 with a 5 lies 10
    // away.
    TreeSpaceVariant = random().range(4, 6);
    for (int32_t k = 0; k < n; ++k) {
      float scale = float(random().range(1, 4));
      spawnScaled(kind, {float(xRange + k * TreeSpaceVariant), 0, float(yRange + j * TreeSpaceVariant)}, scale);
    }
  }
  // The plants start from the same corner as the trees but reach much further: ten plants 5 apart
  // end 45 units out, where three trees 5 apart end at 10.
  for (int32_t k = 0; k < n; ++k) {
    PlantVariant = random().range(4, 6);
    for (int32_t l = 0; l < PlantAmount; ++l)
      spawn(drawFrom(Plant, "Plant"), {float(xRange + l * PlantVariant), 0, float(yRange + k * PlantVariant)});
  }
}

// Orientation 1: a fresh kind per tree, from the first nine kinds, rows along z.
void WorldGenerator::groveAlongZ(int32_t n) {
  for (int32_t j = 0; j < n; ++j) {
    TreeSpaceVariant = random().range(4, 6);
    for (int32_t k = 0; k < n; ++k) {
      // Sizes are 1 or 2 here, against 1 to 3 in the other orientation. The size is drawn before
      // the kind, and swapping the two would change the level a seed gives.
      float scale = float(random().range(1, 3));
      const TemplateRef* kind = at(Tree, random().range(0, 9), "Tree");
      spawnScaled(kind, {float(xRange + j * TreeSpaceVariant), 0, float(yRange + k * TreeSpaceVariant)}, scale);
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    PlantVariant = random().range(4, 6);
    for (int32_t l = 0; l < PlantAmount; ++l)
      spawn(drawFrom(Plant, "Plant"), {float(xRange + k * PlantVariant), 0, float(yRange + l * PlantVariant)});
  }
}

// Four objects, one per corner square; the z bounds are given far side first, which
// the engine's reversed draw turns into (second, first].
void WorldGenerator::cornerPass() {
  // In this square x runs from -45 to -11 and z from 11 to 45. Together the four squares leave a
  // band about twenty units wide free of these objects along both axes.
  cornerObject(-45, -10, 45, 10);
  cornerObject(10, 45, 45, 10);
  cornerObject(-45, -10, -10, -45);
  cornerObject(10, 45, -10, -45);
}

void WorldGenerator::cornerObject(int32_t xFrom, int32_t xTo, int32_t zFirst, int32_t zSecond) {
  TemplateRef* t = drawFrom(Objects, "Objects");
  float x = float(random().range(xFrom, xTo));
  float z = float(random().range(zFirst, zSecond));
  spawn(t, {x, 0, z});
}

TemplateRef* WorldGenerator::drawFrom(std::vector<TemplateRef>& list, const char* field) {
  return at(list, random().range(0, int32_t(list.size())), field);
}

// Scenery: none where it would stand in the player's start.
Object* WorldGenerator::spawn(const TemplateRef* t, Vec3 position) {
  // Null means either no template or a refused place, and callers that go on to use the copy have
  // to check for it.
  if (!t || decoration::onTheStart(*this, t, position)) return nullptr;
  return instantiate(*t, position, object().transform().rotation());
}

// The boss comes wherever it was drawn.
Object* WorldGenerator::spawnBoss(const TemplateRef* t, Vec3 position) {
  Object* o = t ? instantiate(*t, position, object().transform().rotation()) : nullptr;
  if (o) o->transform().setLocalScale(Vec3(kBossScale));
  return o;
}

Object* WorldGenerator::spawnScaled(const TemplateRef* t, Vec3 position, float scale) {
  Object* o = spawn(t, position);
  if (o) o->transform().setLocalScale(Vec3(scale));
  return o;
}

void WorldGenerator::paint(Object* o, const AssetRef<Material>* material, const char* what) {
  // Nothing to paint, or nothing to paint it with, is passed over, so callers hand in their
  // lookups unchecked.
  if (!o || !material) return;
  if (auto* renderer = componentOn<MeshRenderer>(o, what)) renderer->setSharedMaterial(*material);
}

}  // namespace nw
