/*
 * Boils a scene down to one frame's lighting and view. Lighting begins at FrameLighting's
 * defaults, overwritten by the first live day-night cycle or, without one, by live lights. The
 * view is read from the main camera or falls back to a fixed eye.
 */
#include "engine/render/FrameSetup.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DayNightCycle.h"
#include "engine/graphics/Light.h"

namespace nw {

namespace {

template <class T>
T* firstLive(const Scene& scene, bool (*accept)(const T&)) {
  for (Component* c : scene.components()) {
    auto* t = dynamic_cast<T*>(c);
    if (t && t->isActiveAndEnabled() && accept(*t)) return t;
  }
  return nullptr;
}

// Either light may be absent; its defaults then stay.
void fromLights(const Scene& scene, FrameLighting& out) {
  if (Light* sun = firstLive<Light>(scene, [](const Light& l) { return l.kind() == LightKind::Directional; })) {
    out.sunDirection = sun->direction();
    out.sunColor = sun->radiance();
  }
  if (Light* amb = firstLive<Light>(scene, [](const Light& l) { return l.kind() == LightKind::Ambient; }))
    out.ambient = amb->radiance();
}

}  // namespace

FrameLighting lightingOf(const Scene& scene) {
  FrameLighting out;
  if (DayNightCycle* cycle = firstLive<DayNightCycle>(scene, [](const DayNightCycle&) { return true; })) {
    const SkyState& s = cycle->sky;
    out.sunDirection = s.sunDirection;
    out.sunColor = Vec3(s.sunColor) * s.sunIntensity;
    out.ambient = Vec3(s.ambientColor);
    out.sky = Vec3(s.skyColor);
    out.fog = Vec3(s.fogColor);
  } else {
    fromLights(scene, out);
    // Replaces the default fog colour, so fog matches sky.
    out.fog = out.sky;
  }
  // Normalizing a zero vector would yield NaN, so it points straight down instead.
  if (glm::length(out.sunDirection) < 1e-6f) out.sunDirection = {0, -1, 0};
  out.sunDirection = glm::normalize(out.sunDirection);
  return out;
}

FrameView viewOf(const Scene& scene, float aspect) {
  FrameView v;
  if (Camera* cam = Camera::main(scene)) {
    // Set before the matrices are read, so the projection can use it; the camera keeps it.
    cam->aspect = aspect;
    v.view = cam->viewMatrix();
    v.projection = cam->projectionMatrix();
    v.eye = cam->position();
    v.farClip = cam->farClip;
    v.keepInSight = cam->keepInSight;
    v.hasCamera = true;
    return v;
  }
  // The same mirrored eye space as Camera's: forward +z maps to -z.
  v.eye = {0, 2, -10};
  // Looking toward +z, lookAtRH puts world x = 1 at eye x = -1; the mirror makes it +1.
  v.view = glm::scale(glm::mat4(1), {-1, 1, 1}) * glm::lookAtRH(v.eye, {0, 1, 0}, kUp);
  v.projection = glm::perspectiveRH_NO(glm::radians(60.0f), aspect, 0.1f, v.farClip);
  return v;
}

}  // namespace nw
