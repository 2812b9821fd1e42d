#include "generation/TileRamps.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/PortableMath.h"

namespace nw {

void TileRamps::reflect(Reflector& r) {
  r.pub("Ramp", Ramp);
  // The search along an edge steps by three quarters of the width: a width too
  // small to advance the step would search for ever.
  r.pub("tileSide", tileSide, 1, 1000);
  r.pub("tileTop", tileTop);
  r.pub("slope", slope, 1, 80);
  r.pub("width", width, 1, 100);
  r.pub("thickness", thickness, 0, 100);
  r.pub("minStep", minStep, 0, 1000);
  r.pub("clearance", clearance, 0, 1000);
  r.pub("approach", approach, 0, 1000);
  r.priv("waited", waited);
  r.priv("ramps", ramps);
  r.priv("cleared", cleared);
}

void TileRamps::checkRules(RuleReport& r) const {
  if (!Ramp) r.broken("Ramp", "is null: every joint needs a ramp to copy");
}

// A copy of this component on an object of its own sets up in the next pass, after
// everything the tiles spawned in this one has set up and spread its decoration.
void TileRamps::setUp() {
  if (waited) {
    layAll();
    return;
  }
  auto later = std::make_shared<TileRamps>();
  later->Ramp = Ramp;
  later->tileSide = tileSide;
  later->tileTop = tileTop;
  later->slope = slope;
  later->width = width;
  later->thickness = thickness;
  later->minStep = minStep;
  later->clearance = clearance;
  later->approach = approach;
  later->waited = true;
  scene().createObject(object().name() + " ramps")->addComponent(later);
}

void TileRamps::layAll() {
  std::vector<Object*> tiles = findAllWithTag("theGround");
  std::vector<Object*> blocking = obstacles();
  for (size_t i = 0; i < tiles.size(); ++i)
    for (size_t j = i + 1; j < tiles.size(); ++j) {
      Joint joint;
      if (!jointBetween(*tiles[i], *tiles[j], joint)) continue;
      const float offset = bestOffset(joint, blocking);
      clearWay(joint, offset, blocking);
      lay(joint, offset);
    }
}

// Tiles touch when their centres are one tile apart along x or along z.
bool TileRamps::jointBetween(Object& a, Object& b, Joint& out) const {
  Vec3 pa = a.transform().position(), pb = b.transform().position();
  Vec3 d = pb - pa;
  const float tolerance = 1;
  bool alongX = std::abs(std::abs(d.x) - tileSide) < tolerance && std::abs(d.z) < tolerance;
  bool alongZ = std::abs(std::abs(d.z) - tileSide) < tolerance && std::abs(d.x) < tolerance;
  if (!alongX && !alongZ) return false;
  out.rise = std::abs(d.y);
  if (out.rise <= minStep) return false;
  Vec3 low = d.y > 0 ? pa : pb;
  out.uphill = alongX ? Vec3(d.x > 0 ? 1 : -1, 0, 0) : Vec3(0, 0, d.z > 0 ? 1 : -1);
  if (d.y < 0) out.uphill = -out.uphill;
  out.along = alongX ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
  out.edge = low + out.uphill * (tileSide / 2);
  out.edge.y += tileTop;
  return true;
}

// The middle of the edge if it is free, else the nearest free place; the least
// blocked one when none is (its way is cleared).
float TileRamps::bestOffset(const Joint& j, const std::vector<Object*>& obstacles) const {
  float best = 0;
  int fewest = -1;
  const float step = width * 0.75f;
  const float reach = tileSide / 2 - width;  // clear of the tile's corners
  for (int k = 0; step * float((k + 1) / 2) <= reach; ++k) {
    float offset = step * float((k + 1) / 2) * (k % 2 ? 1.0f : -1.0f);
    int n = int(inTheWay(j, offset, obstacles).size());
    if (fewest < 0 || n < fewest) {
      fewest = n;
      best = offset;
    }
    if (n == 0) break;
  }
  return best;
}

std::vector<Object*> TileRamps::inTheWay(const Joint& j, float offset, const std::vector<Object*>& obstacles) const {
  float run = j.rise / pmath::tan(glm::radians(slope));
  Vec3 centre = j.edge + j.along * offset;
  std::vector<Object*> out;
  for (Object* o : obstacles) {
    if (!o->activeInHierarchy()) continue;  // cleared for another ramp
    Vec3 d = o->transform().position() - centre;
    float up = glm::dot(d, j.uphill), side = glm::dot(d, j.along);
    // The ramp, the ground it starts from and a landing beyond the edge.
    bool inRun = up > -run - approach && up < approach;
    if (inRun && std::abs(side) < width / 2 + clearance) out.push_back(o);
  }
  return out;
}

// Whatever still stands in the chosen place is left out of the level, as the start is
// kept clear: scenery whole, a tile's own rim piece by itself (the tile keeps its
// children in their places).
void TileRamps::clearWay(const Joint& j, float offset, const std::vector<Object*>& obstacles) {
  for (Object* o : inTheWay(j, offset, obstacles)) {
    Object* piece = o;
    while (piece->parent() && piece->parent()->tag() != "theGround") piece = piece->parent();
    if (piece->activeSelf()) {
      piece->setActive(false);
      ++cleared;
    }
  }
}

// Where walkers cannot go: solid things and cut-outs of the navigation mesh, other
// than the tiles themselves, ramps and anything that moves.
std::vector<Object*> TileRamps::obstacles() const {
  std::vector<Object*> out;
  for (Object* o : scene().objects()) {
    if (!o->activeInHierarchy() || o->tag() == "theGround" || o->name() == "Ramp") continue;
    if (o->getInParent<NavMeshAgent>() || o->getInParent<CharacterController>() || o->getInParent<RigidBody>()) continue;
    auto* source = o->get<NavMeshSource>();
    bool cut = source && !source->walkable;
    bool solid = false;
    for (Collider* c : o->getAll<Collider>()) solid = solid || !c->isTrigger;
    if (cut || solid) out.push_back(o);
  }
  return out;
}

// The ramp's top runs from `run` before the edge, on the lower tile's surface, up
// to the higher tile's surface at the edge; its body hangs below that line.
void TileRamps::lay(const Joint& j, float offset) {
  float run = j.rise / pmath::tan(glm::radians(slope));
  float length = std::sqrt(run * run + j.rise * j.rise);
  float pitch = glm::degrees(pmath::atan2(j.rise, run));
  float yaw = glm::degrees(pmath::atan2(j.uphill.x, j.uphill.z));
  Quat rotation = quatFromEuler({-pitch, yaw, 0});
  Vec3 topMiddle = j.edge + j.along * offset - j.uphill * (run / 2) + Vec3(0, j.rise / 2, 0);
  Vec3 centre = topMiddle - rotation * kUp * (thickness / 2);
  Object* ramp = instantiate(Ramp, centre, rotation);
  if (!ramp) return;
  ramp->transform().setLocalScale({width, thickness, length});
  ++ramps;
}

}  // namespace nw
