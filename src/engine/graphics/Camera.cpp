/*
 * Turns the pose of the camera's object and its lens fields into view and projection matrices, and
 * converts points between viewport and world. The pose is read from the transform at each call and
 * nothing is cached, so a moved object or changed aspect counts at once. Projection and both
 * conversions share verticalFieldOfView, which keeps them in agreement.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/PortableMath.h"

namespace nw {

Camera* Camera::main(const Scene& scene) {
  for (Object* o : scene.findAllWithTag("MainCamera"))
    for (Camera* c : o->getAll<Camera>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

Vec3 Camera::position() const { return object().transform().position(); }
Vec3 Camera::forward() const { return object().transform().forward(); }
Vec3 Camera::right() const { return object().transform().right(); }
Vec3 Camera::up() const { return object().transform().up(); }

glm::mat4 Camera::viewMatrix() const {
  // Eye-space axes as rows: right -> +x, up -> +y, forward -> -z.
  Vec3 r = right(), u = up(), f = forward(), p = position();
  glm::mat4 v(1);
  for (int i = 0; i < 3; ++i) {
    // glm indexes column first, so v[i][0] over i fills the top row.
    v[i][0] = r[i];
    v[i][1] = u[i];
    v[i][2] = -f[i];
  }
  // Moves the camera's position to the eye-space origin; the third term is positive because its
  // row holds -f.
  v[3][0] = -glm::dot(r, p);
  v[3][1] = -glm::dot(u, p);
  v[3][2] = glm::dot(f, p);
  return v;
}

float Camera::verticalFieldOfView() const {
  if (!(aspect > 0) || aspect >= narrowestAspect) return fieldOfView;
  // Holds the horizontal extent constant: 90 degrees with narrowestAspect 1 and aspect 0.5 doubles
  // the half tangent from 1 to 2, giving about 127 degrees. At the 150 cap, less width shows.
  const float halfTan = pmath::tan(glm::radians(fieldOfView) * 0.5f) * narrowestAspect / aspect;
  return std::min(glm::degrees(2 * pmath::atan(halfTan)), 150.0f);
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveRH_NO(glm::radians(verticalFieldOfView()), aspect, nearClip, farClip);
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
  // With 90 degrees, aspect 2 and v.z 10, the half height is 10 and the half width 20, so v.x = 1
  // lies 20 to the right.
  float halfHeight = pmath::tan(glm::radians(verticalFieldOfView()) * 0.5f) * v.z;
  float halfWidth = halfHeight * aspect;
  return position() + forward() * v.z + right() * ((v.x * 2 - 1) * halfWidth) + up() * ((v.y * 2 - 1) * halfHeight);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Vec4 eye = viewMatrix() * Vec4(world, 1);
  Vec4 clip = projectionMatrix() * eye;
  float depth = -eye.z;
  // clip.w equals depth here, so a point level with the camera has no projection and gets the
  // centre instead of a division by zero.
  if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depth};
  Vec3 ndc = Vec3(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

void Camera::checkRules(RuleReport& r) const {
  // The negated comparisons make NaN break the rule too.
  if (!(fieldOfView > 0 && fieldOfView < 180)) r.broken("fieldOfView", "must be above 0 and below 180 degrees");
  if (!(nearClip > 0)) r.broken("nearClip", "must be above 0");
  if (!(farClip > nearClip)) r.broken("farClip", "must be beyond nearClip");
  if (!(aspect > 0)) r.broken("aspect", "must be above 0");
}

void Camera::setUp() {
  // Content was checked before it ran; a camera made in code is checked here.
  struct Say : RuleReport {
    const Camera& c;
    explicit Say(const Camera& cam) : c(cam) {}
    void broken(const std::string& field, const std::string& what) override {
      c.engine().reportContentError(c.object().path() + ": Camera." + field + " " + what);
    }
  } say(*this);
  // Broken rules are only reported; the field values stay as they are.
  checkRules(say);
}

void Camera::reflect(Reflector& r) {
  r.pub("fieldOfView", fieldOfView, 0.01, 179.99);
  r.pub("nearClip", nearClip, 1e-4, 1e6);
  r.pub("farClip", farClip, 1e-4, 1e7);
  // No range is given: at 0 or less, any positive aspect leaves fieldOfView unwidened.
  r.pub("narrowestAspect", narrowestAspect);
}

}  // namespace nw
