#include "engine/graphics/Light.h"

#include "engine/core/Engine.h"

namespace nw {

LightKind Light::kind() const { return type == "ambient" ? LightKind::Ambient : LightKind::Directional; }

void Light::setUp() {
  if (type != "directional" && type != "ambient")
    engine().reportContentError(object().path() + ": Light.type: \"" + type + "\" is not directional or ambient");
}

void Light::reflect(Reflector& r) {
  r.pub("type", type);
  r.pub("color", color);
  r.pub("intensity", intensity);
}

}  // namespace nw
