#pragma once
// What one frame is drawn with, read from the scene: the main camera's view and the
// light, sky and fog. A scene with a DayNightCycle takes its sky from it; otherwise
// its first directional and ambient Light components light it, and a scene with
// neither still gets a plain daylight so nothing renders black.
#include <optional>

#include "engine/core/Math.h"

namespace nw {

class Scene;
class Camera;

struct FrameLighting {
  Vec3 sunDirection{0.3f, -0.8f, 0.5f};  // the way the light travels
  Vec3 sunColor{1.0f, 0.96f, 0.9f};      // colour times intensity
  Vec3 ambient{0.42f, 0.45f, 0.5f};
  Vec3 sky{0.45f, 0.64f, 0.9f};
  Vec3 fog{0.68f, 0.76f, 0.86f};
  float fogStart = 60;  // metres from the eye where fog begins
  // and where it hides everything, and the view ends: the generated level's groves
  // and houses stand close enough that little past this shows between them, and
  // what does is small on screen yet costs every one of its triangles.
  float fogEnd = 150;
};

struct FrameView {
  glm::mat4 view{1};
  glm::mat4 projection{1};
  Vec3 eye{0};
  float farClip = 1000;
  bool hasCamera = false;
  std::optional<Vec3> keepInSight;  // the camera's, when something sets it
};

FrameLighting lightingOf(const Scene& scene);
// The main camera with its aspect set to the drawable's; a scene without one looks
// from a little above the origin toward +z, so a broken scene still shows something.
FrameView viewOf(const Scene& scene, float aspect);

}  // namespace nw
