/*
 * Adds the graphics component classes to the shared registry, so it has to run before content that
 * names them is loaded.
 */
#include "engine/graphics/Register.h"

#include "engine/core/Registry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DayNightCycle.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/MeshRenderer.h"

namespace nw {

void registerGraphicsComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<MeshRenderer>();
  r.add<Camera>();
  r.add<LineRenderer>();
  r.add<Light>();
  r.add<DayNightCycle>();
}

}  // namespace nw
