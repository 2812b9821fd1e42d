/*
 * Names the light's type, colour and intensity for a Reflector.
 */
#include "engine/graphics/Light.h"

namespace nw {

void Light::reflect(Reflector& r) {
  r.pub("type", type);
  r.pub("color", color);
  r.pub("intensity", intensity);
}

}  // namespace nw
