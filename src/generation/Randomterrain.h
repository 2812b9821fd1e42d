#pragma once
// Lays the chain of eleven ground tiles that climbs away from the world origin, one
// location name on each, and puts a farmer near every ground object. The player's
// schedule finds the tiles by their "theGround" tag in the order laid here, which is
// the order of the names, so the boss arrives where the mission text says.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class Randomterrain : public Component {
  NW_COMPONENT(Randomterrain)
 public:
  // Tiles are this far apart, centre to centre, and this wide.
  static constexpr float kTileStep = 65;
  // The child of a tile that carries its name label.
  static constexpr int kLabelChild = 17;

  std::vector<TemplateRef> GroundFloor;
  Ref<Object> DummyObject;
  Ref<Object> DummyObject2;
  TemplateRef GroundFloorSmall;
  TemplateRef Farmer;
  std::vector<AssetRef<AudioClip>> PlayerHurtAudioClips;
  float XTerrain = 0;
  float ZTerrain = 0;
  float YTerrain = 0;
  float YTerrain2 = 0;
  int32_t XZ = 0;
  float ATerrain = 0;
  float BTerrain = 0;
  float TheChoice = 0;
  float ScaleTerrain = 0;
  float ScaleTerrainA = 0;
  float HeightTerrain = 0;
  Ref<Object> LocationText;
  std::vector<std::string> Location;

  void setUp() override;
  void reflect(Reflector& r) override;
  void checkRules(RuleReport& r) const override;

 private:
  Ref<Object> target;
  std::vector<Ref<Object>> theTerrains;
  int32_t AmountTerrain = 5;

  void step(int32_t i);
  Object* layTile(int entry, Vec3 position, Quat rotation, int32_t location);
  void placeFarmers();
};

}  // namespace nw
