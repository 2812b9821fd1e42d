#pragma once
// A light the window client renders with: a directional light shines along its
// object's forward; an ambient light lights everything evenly. A DayNightCycle
// can drive one of each.
#include <string>

#include "engine/core/Object.h"

namespace nw {

enum class LightKind { Directional, Ambient };
NW_ENUM_NAMES(LightKind, "directional", "ambient")

class Light : public Component {
  NW_COMPONENT(Light)
 public:
  LightKind type = LightKind::Directional;
  Vec4 color{1, 1, 1, 1};
  float intensity = 1;

  LightKind kind() const { return type; }
  // The way the light travels (directional lights).
  Vec3 direction() const { return object().transform().forward(); }
  // Colour times intensity, what a shader multiplies by.
  Vec3 radiance() const { return Vec3(color) * intensity; }

  void reflect(Reflector& r) override;
};

}  // namespace nw
