#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableMath.h"

namespace nw {

namespace {

// glm's own calls the C library's sin and cos, which differ between processors.
Quat radiansAboutAxis(float radians, Vec3 unitAxis) {
  const float s = pmath::sin(radians * 0.5f);
  return Quat(pmath::cos(radians * 0.5f), unitAxis * s);
}

}  // namespace

Quat angleAxis(float degrees, Vec3 axis) { return radiansAboutAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat quatFromEuler(Vec3 d) {
  return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

static float wrapDegrees(float a) {
  // fmod keeps the sign, so -90 stays -90 and then becomes 270. Results within 1e-4 of 360 snap to
  // 0, so rounding noise just below zero does not show up as a full turn.
  float r = std::fmod(a, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}

Vec3 eulerFromQuat(Quat q) {
  // Inverse of Y * X * Z: read pitch from the rotated forward's height.
  q = glm::normalize(q);
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; forward = column 2, up = column 1, right = column 0.
  float sinPitch = -m[2][1];
  sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
  float pitch = pmath::asin(sinPitch);
  float yaw, roll;
  if (std::abs(sinPitch) < 0.9999f) {
    yaw = pmath::atan2(m[2][0], m[2][2]);
    roll = pmath::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: fold roll into yaw
    yaw = pmath::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)), wrapDegrees(glm::degrees(roll))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {  // forward parallel to up: pick any right
    // The helper axis must not be parallel to f: x serves while |f.x| is below 0.9, z otherwise.
    r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// As glm's (the short way round, linear where the two nearly agree), on our own acos and sin.
Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0) {
    b = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1 - glm::epsilon<float>()) return glm::normalize(Quat(glm::mix(a.w, b.w, t), glm::mix(a.x, b.x, t),
                                                                      glm::mix(a.y, b.y, t), glm::mix(a.z, b.z, t)));
  const float angle = pmath::acos(cosTheta);
  return glm::normalize((pmath::sin((1 - t) * angle) * a + pmath::sin(t * angle) * b) / pmath::sin(angle));
}

Quat lerpRotation(Quat a, Quat b, float t) {
  t = clamp01(t);
  if (glm::dot(a, b) < 0) b = -b;  // take the short way round
  Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return glm::normalize(r);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }

Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta) {
  float lc = glm::length(current), lt = glm::length(target);
  if (lc < 1e-6f || lt < 1e-6f) {
    Vec3 d = target - current;
    float l = glm::length(d);
    return l <= maxLengthDelta || l < 1e-6f ? target : current + d / l * maxLengthDelta;
  }
  Vec3 a = current / lc, b = target / lt;
  float angle = pmath::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  Vec3 dir;
  if (angle <= maxRadians || angle < 1e-6f) {
    dir = b;
  } else {
    Vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) axis = std::abs(a.y) < 0.9f ? kUp : kRight;
    dir = glm::normalize(radiansAboutAxis(maxRadians, glm::normalize(axis)) * a);
  }
  float len = lc + std::clamp(lt - lc, -maxLengthDelta, maxLengthDelta);
  return dir * len;
}

}  // namespace nw
