#include "generation/TileRamps.h"

#include <cmath>

namespace nw {

void TileRamps::reflect(Reflector& r) {
  r.pub("Ramp", Ramp);
  r.pub("tileSide", tileSide);
  r.pub("tileTop", tileTop);
  r.pub("slope", slope);
  r.pub("width", width);
  r.pub("thickness", thickness);
  r.pub("minStep", minStep);
  r.priv("ramps", ramps);
}

void TileRamps::setUp() {
  std::vector<Object*> tiles = findAllWithTag("theGround");
  for (size_t i = 0; i < tiles.size(); ++i)
    for (size_t j = i + 1; j < tiles.size(); ++j) join(*tiles[i], *tiles[j]);
}

// Tiles touch when their centres are one tile apart along x or along z.
void TileRamps::join(Object& a, Object& b) {
  Vec3 pa = a.transform().position(), pb = b.transform().position();
  Vec3 d = pb - pa;
  const float tolerance = 1;
  bool alongX = std::abs(std::abs(d.x) - tileSide) < tolerance && std::abs(d.z) < tolerance;
  bool alongZ = std::abs(std::abs(d.z) - tileSide) < tolerance && std::abs(d.x) < tolerance;
  if (!alongX && !alongZ) return;
  float rise = std::abs(d.y);
  if (rise <= minStep) return;
  Vec3 low = d.y > 0 ? pa : pb;
  Vec3 uphill = alongX ? Vec3(d.x > 0 ? 1 : -1, 0, 0) : Vec3(0, 0, d.z > 0 ? 1 : -1);
  if (d.y < 0) uphill = -uphill;
  Vec3 edge = low + uphill * (tileSide / 2);
  edge.y += tileTop;
  lay(edge, uphill, rise);
}

// The ramp's top runs from `run` before the edge, on the lower tile's surface, up
// to the higher tile's surface at the edge; its body hangs below that line.
void TileRamps::lay(Vec3 lowEdge, Vec3 uphill, float rise) {
  float run = rise / std::tan(glm::radians(slope));
  float length = std::sqrt(run * run + rise * rise);
  float pitch = glm::degrees(std::atan2(rise, run));
  float yaw = glm::degrees(std::atan2(uphill.x, uphill.z));
  Quat rotation = quatFromEuler({-pitch, yaw, 0});
  Vec3 topMiddle = lowEdge - uphill * (run / 2) + Vec3(0, rise / 2, 0);
  Vec3 centre = topMiddle - rotation * kUp * (thickness / 2);
  Object* ramp = instantiate(Ramp, centre, rotation);
  if (!ramp) return;
  ramp->transform().setLocalScale({width, thickness, length});
  ++ramps;
}

}  // namespace nw
