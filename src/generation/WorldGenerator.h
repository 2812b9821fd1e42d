#pragma once
// Fills a level at load: the ground plane's material, the campaign's boss, one rock
// material per kind of scenery, clouds, small buildings, weather, groves of trees
// with rows of plants, and the four corner regions of the map. Everything is
// spawned in set-up with the generator's own rotation and then left to run on its
// own; a reload draws a new level. In a death scene (the victory scene) the boss
// stands at the generator's position, playing dead.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class Animator;
class MeshRenderer;

class WorldGenerator : public Component {
  NW_COMPONENT(WorldGenerator)
 public:
  std::vector<TemplateRef> Plant;
  Ref<Animator> deathAnim;
  std::vector<TemplateRef> Tree;
  std::vector<TemplateRef> EnemyBoss;
  int32_t chosenEnemyBoss = 0;
  std::vector<TemplateRef> Objects;
  std::vector<TemplateRef> smallBuildings;
  std::vector<TemplateRef> Clouds;
  std::vector<TemplateRef> Weather;
  std::vector<AssetRef<Material>> PlaneMat;
  std::vector<Ref<Object>> HugeMountains;
  bool deathScene = false;
  std::vector<AssetRef<Material>> RockMat;
  std::vector<AssetRef<Texture>> m_MainTexture;
  Ref<Object> clone_;  // "clone" in content; the name is taken by Component::clone()
  int32_t ThechosenEnemyBoss = 0;
  Ref<Object> chosenBossFinal;

  // The map the scattering covers: x and z from -kMapEdge to kMapEdge - 1.
  static constexpr int32_t kMapEdge = 45;
  static constexpr float kBossHeight = 6;
  static constexpr float kBossScale = 1.2f;
  static constexpr float kCloudHeight = 8;
  static constexpr float kBuildingDepth = -0.1f;  // buildings sink a little into the plane
  static constexpr float kBuildingScale = 1.2f;

  void setUp() override;
  void reflect(Reflector& r) override;
  void checkRules(RuleReport& r) const override;

 private:
  int32_t PlantAmount = 10;
  int32_t TreeAmount = 15;
  int32_t ObjectsAmount = 20;
  int32_t smallBuildingsAmount = 3;
  int32_t CloudsAmount = 5;
  int32_t WeatherAmount = 5;
  Ref<Object> thePlane;
  int32_t xRange = 0;
  int32_t yRange = 0;
  int32_t TreeVariant = 0;
  int32_t PlantVariant = 0;
  int32_t TreeSpaceVariant = 0;
  int32_t xyToggle = 0;
  int32_t xyPlantToggle = 0;
  int32_t theTevelReached = 0;
  Ref<MeshRenderer> m_Renderer;
  Ref<Object> target;

  void paintGround();
  void placeBoss();
  int32_t campaignStep(int32_t stored);
  // Copies keep their template's scale unless `scale` is given.
  void scatter(std::vector<TemplateRef>& list, int32_t count, float height, const char* field,
               std::optional<float> scale);
  void paintTemplates(std::vector<TemplateRef>& list, int32_t material, const char* field);
  void paintMountains(int32_t material);
  void grove();
  void groveAlongX(int32_t n);
  void groveAlongZ(int32_t n);
  void cornerPass();
  void cornerObject(int32_t xFrom, int32_t xTo, int32_t zFirst, int32_t zSecond);

  // An entry of `list` drawn from all of it; null (reported) when the list is empty.
  TemplateRef* drawFrom(std::vector<TemplateRef>& list, const char* field);
  Object* spawn(const TemplateRef* t, Vec3 position);
  Object* spawnScaled(const TemplateRef* t, Vec3 position, float scale);
  Object* spawnBoss(const TemplateRef* t, Vec3 position);
  void paint(Object* o, const AssetRef<Material>* material, const char* what);
};

}  // namespace nw
