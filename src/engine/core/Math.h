#pragma once
// Vector and rotation helpers shared by the engine and the game. Angles at this
// interface are degrees; Euler angles are applied Z, then X, then Y (roll, pitch,
// yaw), the usual order for a y-up first-person world.
#define GLM_FORCE_DEPTH_ZERO_TO_ONE
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace nw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

Quat quatFromEuler(Vec3 degrees);
Vec3 eulerFromQuat(Quat q);  // each angle in [0, 360)
Quat angleAxis(float degrees, Vec3 axis);

// Rotation whose forward (+z) points along `forward` with `up` as close to up as it can be.
// A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
// Spherical interpolation, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
// Linear interpolation of the components, normalised; t clamped to [0, 1].
Quat lerpRotation(Quat a, Quat b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
// Turns `current` toward `target` by at most `maxRadians`, and its length toward the
// target's by at most `maxLengthDelta`.
Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta);
float clamp01(float v);

}  // namespace nw
