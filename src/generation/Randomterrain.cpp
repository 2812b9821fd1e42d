#include "generation/Randomterrain.h"

#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "progression/Locations.h"
#include "generation/RaisedGround.h"

namespace nw {

void Randomterrain::reflect(Reflector& r) {
  r.pub("GroundFloor", GroundFloor);
  r.pub("DummyObject", DummyObject);
  r.pub("DummyObject2", DummyObject2);
  r.priv("target", target);
  r.pub("GroundFloorSmall", GroundFloorSmall);
  r.priv("theTerrains", theTerrains);
  r.pub("Farmer", Farmer);
  r.pub("PlayerHurtAudioClips", PlayerHurtAudioClips);
  r.pub("XTerrain", XTerrain);
  r.pub("ZTerrain", ZTerrain);
  r.pub("YTerrain", YTerrain);
  r.pub("YTerrain2", YTerrain2);
  r.pub("XZ", XZ);
  r.pub("ATerrain", ATerrain);
  r.pub("BTerrain", BTerrain);
  r.pub("TheChoice", TheChoice);
  r.pub("ScaleTerrain", ScaleTerrain);
  r.pub("ScaleTerrainA", ScaleTerrainA);
  r.pub("HeightTerrain", HeightTerrain);
  r.priv("AmountTerrain", AmountTerrain);
  r.pub("LocationText", LocationText);
  r.pub("Location", Location);
}

void Randomterrain::setUp() {
  for (const char* name : campaign::kLocations) Location.emplace_back(name);
  DummyObject = layTile(0, Vec3(0), object().transform().rotation(), 0);
  XTerrain = kTileStep;
  ZTerrain = kTileStep;
  for (int32_t s = 0, i = 2; s < AmountTerrain; ++s, i += 2) step(i);
  // The world generator's scenery went down before the tiles.
  raisedground::standOnRaisedTiles(scene(), findAllWithTag("theGround"));
  placeFarmers();
}

// One step of the chain: a tile 65 further along x or z, then one beside it on the
// other axis, back toward the negative side. The first tile turns a quarter further
// than the tile before it and the second sits square, both keeping the tilt of the
// tile they follow: read from its angles, so tiles stay square with each other and
// their edges meet.
void Randomterrain::step(int32_t i) {
  YTerrain += 2;
  YTerrain2 += 1;
  XZ = random().range(0, 2);
  XTerrain = XZ == 0 ? kTileStep : 0;
  ZTerrain = XZ == 0 ? 0 : kTileStep;
  if (!DummyObject) return;
  Vec3 p = DummyObject->transform().position();
  Vec3 e = DummyObject->transform().euler();
  DummyObject = layTile(0, {p.x + XTerrain, YTerrain, p.z + ZTerrain}, quatFromEuler({e.x, e.y + 90, e.z}), i - 1);
  if (!DummyObject) return;
  p = DummyObject->transform().position();
  e = DummyObject->transform().euler();
  DummyObject2 = layTile(1, {p.x - ZTerrain, YTerrain2, p.z - XTerrain}, quatFromEuler({e.x, 0, e.z}), i);
}

void Randomterrain::checkRules(RuleReport& r) const {
  // Two tiles a step, the second from the second entry.
  if (GroundFloor.size() < 2) r.broken("GroundFloor", "needs 2 tile templates, has " + std::to_string(GroundFloor.size()));
  for (size_t i = 0; i < GroundFloor.size(); ++i)
    if (!GroundFloor[i]) r.broken("GroundFloor", "entry " + std::to_string(i) + " is null");
}

Object* Randomterrain::layTile(int entry, Vec3 position, Quat rotation, int32_t location) {
  const TemplateRef* t = at(GroundFloor, entry, "GroundFloor");
  Object* tile = t ? instantiate(*t, position, rotation) : nullptr;
  if (!tile) return nullptr;
  auto* label = componentOn<Text>(childOf(tile, kLabelChild, "location label"), "location label");
  const std::string* name = at(Location, location, "Location");
  if (label && name) label->setText(*name);
  return tile;
}

// Every ground object gets one, tiles the scene held before as well as the new ones.
void Randomterrain::placeFarmers() {
  theTerrains.clear();
  for (Object* o : findAllWithTag("theGround")) theTerrains.emplace_back(o);
  for (Ref<Object>& ground : theTerrains) {
    log("This is theGround");
    Vec3 g = ground->transform().position();
    float a = float(random().range(-20, 20));
    float b = float(random().range(-20, 20));
    instantiate(Farmer, {g.x + a, g.y + 1, g.z + b}, object().transform().rotation());
  }
}

}  // namespace nw
