#pragma once
// The view into the world. The camera looks along its object's forward (+z,
// Math.h), with the object's up as screen up and the object's right (+x) as
// screen right, the way the game's content and movement code think of right.
//
// Matrices are for OpenGL: the view matrix maps the world into a right-handed eye
// space looking down -z (forward -> -z, right -> +x, up -> +y); since the world's
// right is up x forward, that map contains a mirror, so a renderer culls with the
// front-face winding flipped. The projection is glm's right-handed perspective
// with depth -1..1 (OpenGL's default clip space).
#include <optional>

#include "engine/core/Object.h"

namespace nw {

class Camera : public Component {
  NW_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 1000;
  // Width / height of the screen it draws on, set by the window at every frame. Not a
  // field of the game's state (not authored, not dumped): a window the player turns
  // or resizes decides it, and a replay of that run, headless, has no window.
  float aspect = 16.0f / 9.0f;
  // On a screen narrower than this aspect (a phone held upright) the view widens
  // upward and downward, so that as much shows across as at this aspect: what is
  // framed for a wide screen stays in the picture. 0: fieldOfView everywhere.
  float narrowestAspect = 0;
  // A point the picture keeps in sight (a camera rig's hero): what stands across the
  // line to it is left undrawn. Set by the game each frame; not part of its state.
  std::optional<Vec3> keepInSight;

  // fieldOfView, widened on a screen narrower than narrowestAspect.
  float verticalFieldOfView() const;

  // The camera of the first active object tagged "MainCamera" that has an enabled one.
  static Camera* main(const Scene& scene);

  Vec3 position() const;
  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;

  // x, y in 0..1 across the view ((0, 0) bottom left), z = distance in front of
  // the camera along its forward: z = 0 gives the camera's position.
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  // The inverse: x, y in 0..1 where the point shows, z its distance along forward
  // (negative behind the camera). World-space labels are placed with it.
  Vec3 worldToViewportPoint(Vec3 world) const;

  void setUp() override;
  void checkRules(RuleReport& r) const override;
  void reflect(Reflector& r) override;
};

}  // namespace nw
