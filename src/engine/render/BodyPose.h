#pragma once
// Procedural movement for bodies made of primitives. The authored animator decides
// which state a character is in; this turns the state's tag or name into a small
// offset of the whole body (a bob, a lunge, a fall) and a swing of its limbs that the
// renderer applies when it draws. The simulation never sees it: transforms,
// colliders and the camera stay where the game put them.
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace nw {

// Aim and AimRun hold the arms out in front (a gun in the hands) standing or running.
enum class BodyMotion { None, Idle, Walk, Run, Punch, Kick, Shoot, Jump, Roll, Hurt, Death, Mine, Aim, AimRun };

const char* bodyMotionName(BodyMotion m);

// Tags the game relies on ("DEATH", "HURT", "ROLL", "JUMP") win; then words in the
// state's name ("Kick2", "GunShoot", "GunIdle", "ArmedRun", "RunFast", "Mining"); then the broad tags
// ("ATTACK" punches, "IDLE" and "GUNIDLE" breathe). Case does not matter.
BodyMotion classifyState(const std::string& tag, const std::string& name);

// The offset in the body's own space (y up, z forward). `stateTime` is the state's
// normalised time (0 at entry, 1 after one length, counting on in loops); `clock`
// runs in seconds and `phase` (0..1) keeps a crowd from moving in step.
glm::mat4 bodyPoseOffset(BodyMotion motion, float stateTime, float clock, float phase);

// Limbs are found by where a part sits in a standing body (feet at y = 0, facing +z,
// its right at +x): legs low and off the middle, arms far out at the side between
// hip and shoulder. A mesh that is no body simply has no limbs to speak of.
enum class Limb { None, LeftArm, RightArm, LeftLeg, RightLeg };
float bodyHeight(const Mesh& mesh);
Limb limbOf(const MeshPart& part, float height);
// Whether the motion moves limbs at all (most frames of most bodies: no).
bool movesLimbs(BodyMotion motion);
// The turn of one limb about its hip or shoulder, in the mesh's own space.
glm::mat4 limbPoseOffset(BodyMotion motion, Limb limb, float height, float stateTime, float clock, float phase);

}  // namespace nw
