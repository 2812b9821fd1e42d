/*
 * Picks a motion from an animator state's tag and name, then turns that motion and the time into
 * matrices, one for the whole body and one for each limb. Nothing is stored between calls, so
 * equal arguments give equal poses. Motions tied to the state, such as a punch or a fall, are
 * driven by stateTime, while gaits, breathing and mining run on clock and phase. The height from
 * bodyHeight feeds both limbOf and limbPoseOffset. Body and limb formulas repeat the same rates
 * for walking, running and mining, so a rate changed in one must change in the other.
 */
#include "engine/render/BodyPose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace nw {

namespace {

constexpr float kTwoPi = 6.28318530718f;

std::string lower(const std::string& s) {
  std::string out = s;
  // The cast matters because std::tolower is undefined for negative values, which a plain char can
  // hold.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Matches anywhere in the text, so a short word is also found inside a longer one. The text must
// already be lower case.
bool hasAny(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (text.find(w) != std::string::npos) return true;
  return false;
}

// Holds at 1 after the state's end, whereas loop starts over: at stateTime 2.25 this gives 1 and
// loop gives 0.25.
float once(float stateTime) { return std::clamp(stateTime, 0.0f, 1.0f); }
float loop(float stateTime) { return stateTime - std::floor(stateTime); }
// Up and back down over the state: 0 at its ends, 1 in the middle.
float arc(float t) { return std::sin(t * kTwoPi * 0.5f); }

glm::mat4 move(Vec3 offset) { return glm::translate(glm::mat4(1), offset); }
glm::mat4 turn(float degrees, Vec3 axis) { return glm::rotate(glm::mat4(1), glm::radians(degrees), axis); }
// Turns about a point above the body's origin (its middle rather than its feet).
glm::mat4 turnAbout(float degrees, Vec3 axis, Vec3 pivot) { return move(pivot) * turn(degrees, axis) * move(-pivot); }

glm::mat4 gait(float clock, float phase, float rate, float bounce, float sway, float lean) {
  // Phase is added in whole cycles before the conversion to radians, so 0.5 puts a body half a
  // stride away. The absolute sine lifts the body twice per cycle, once per footfall, while the
  // sway goes left and right once.
  float step = (clock * rate + phase) * kTwoPi;
  return move({0, bounce * std::abs(std::sin(step)), 0}) * turn(sway * std::sin(step), kForward) *
         turn(lean, kRight);
}

}  // namespace

const char* bodyMotionName(BodyMotion m) {
  // Indexed by the enum's value, so the order must follow BodyMotion exactly.
  static const char* names[] = {"none", "idle", "walk", "run",  "punch", "kick",
                                "shoot", "jump", "roll", "hurt", "death", "mine", "aim", "aim-run"};
  return names[int(m)];
}

// The first match wins, so the order of the tests is the priority. "GunIdle" must meet the gun
// test before the idle one to become Aim, and "GunShoot" is kept out of it by "shoot" and ends as
// Shoot. The broad tags at the end count only when no word matched: "ATTACK" with "Kick2" is a
// Kick.
BodyMotion classifyState(const std::string& tag, const std::string& name) {
  const std::string t = lower(tag), n = lower(name);
  if (t == "death" || t == "dead") return BodyMotion::Death;
  if (t == "hurt") return BodyMotion::Hurt;
  if (t == "roll") return BodyMotion::Roll;
  if (t == "jump") return BodyMotion::Jump;
  if (hasAny(n, {"death", "dying", "die", "dead"})) return BodyMotion::Death;
  if (hasAny(n, {"hurt", "hit", "damage"})) return BodyMotion::Hurt;
  if (hasAny(n, {"roll"})) return BodyMotion::Roll;
  if (hasAny(n, {"jump"})) return BodyMotion::Jump;
  // A gun held ready: the hands stay out in front, where the gun is, while standing or running.
  if (hasAny(n, {"gun", "armed"}) && !hasAny(n, {"shoot", "fire", "shot"}))
    return hasAny(n, {"run", "walk"}) ? BodyMotion::AimRun : BodyMotion::Aim;
  if (hasAny(n, {"idle"})) return BodyMotion::Idle;
  if (hasAny(n, {"kick"})) return BodyMotion::Kick;
  if (hasAny(n, {"punch", "jab", "hook", "uppercut", "melee", "sword", "slash", "swing"})) return BodyMotion::Punch;
  if (hasAny(n, {"shoot", "gun", "fire", "laser", "shot"})) return BodyMotion::Shoot;
  if (hasAny(n, {"mining", "mine", "dig", "pickaxe"})) return BodyMotion::Mine;
  if (hasAny(n, {"run", "sprint", "chase"})) return BodyMotion::Run;
  if (hasAny(n, {"walk"})) return BodyMotion::Walk;
  if (t == "attack") return BodyMotion::Punch;
  if (t == "run") return BodyMotion::Run;
  if (t == "walk") return BodyMotion::Walk;
  if (t == "idle" || t == "gunidle") return BodyMotion::Idle;
  return BodyMotion::None;
}

glm::mat4 bodyPoseOffset(BodyMotion m, float stateTime, float clock, float phase) {
  const Vec3 middle{0, 0.5f, 0};
  switch (m) {
    case BodyMotion::None: return glm::mat4(1);
    case BodyMotion::Idle:
    case BodyMotion::Aim: return move({0, 0.025f * std::sin((clock * 0.6f + phase) * kTwoPi), 0});
    case BodyMotion::AimRun: return gait(clock, phase, 2.6f, 0.08f, 2, 6);
    case BodyMotion::Walk: return gait(clock, phase, 1.6f, 0.06f, 3, 2);
    case BodyMotion::Run: return gait(clock, phase, 2.6f, 0.12f, 4, 10);
    case BodyMotion::Punch: {
      float a = arc(loop(stateTime));
      return move({0, 0, 0.25f * a}) * turn(25 * a, kUp);
    }
    case BodyMotion::Kick: {
      float a = arc(loop(stateTime));
      return move({0, 0.1f * a, 0}) * turnAbout(-18 * a, kRight, middle);
    }
    case BodyMotion::Shoot: {
      float t = loop(stateTime);
      // The recoil is strongest at the start of each loop and fades quadratically: at t = 0.5 a
      // quarter is left, 0.025 back and 1.5 degrees.
      float kick = (1 - t) * (1 - t);
      return move({0, 0, -0.1f * kick}) * turnAbout(-6 * kick, kRight, middle);
    }
    case BodyMotion::Jump: return move({0, 0.6f * arc(once(stateTime)), 0});
    // A full 360 degrees ends in the upright pose, so holding at 1 leaves no visible offset.
    case BodyMotion::Roll: return turnAbout(360 * glm::smoothstep(0.0f, 1.0f, once(stateTime)), kRight, middle);
    case BodyMotion::Hurt: {
      float a = arc(once(stateTime));
      // Scaled by the arc, so the shake starts and ends at zero with the rest of the flinch.
      float shake = 0.04f * a * std::sin(clock * 50);
      return move({shake, 0, -0.15f * a}) * turnAbout(-14 * a, kRight, middle);
    }
    case BodyMotion::Death: {
      // Falls on its back and stays there: the state holds at its end.
      float fall = glm::smoothstep(0.0f, 1.0f, std::clamp(stateTime * 1.5f, 0.0f, 1.0f));
      // Turns about the origin at the feet, not the middle, and is complete at two thirds of the
      // state.
      return turn(-90 * fall, kRight);
    }
    case BodyMotion::Mine: return turnAbout(22 * (0.5f + 0.5f * std::sin((clock * 1.4f + phase) * kTwoPi)), kRight, middle);
  }
  return glm::mat4(1);
}

// Highest top of any part, taking position.y as its centre and scale.y as its full height; abs
// covers negative scales. A mesh without parts gives 0, for which limbOf finds no limbs.
float bodyHeight(const Mesh& mesh) {
  float top = 0;
  for (const MeshPart& p : mesh.parts) top = std::max(top, p.position.y + 0.5f * std::abs(p.scale.y));
  return top;
}

Limb limbOf(const MeshPart& p, float height) {
  if (height <= 0) return Limb::None;
  const float y = p.position.y / height, x = p.position.x / height;
  // The leg test comes first and so wins where the height ranges overlap. With height 2, a part at
  // x 0.4, y 1.2 has ratios 0.2 and 0.6 and is a right arm; at y 0.8 it would be a right leg.
  if (y < 0.45f && std::abs(x) > 0.02f) return x > 0 ? Limb::RightLeg : Limb::LeftLeg;
  if (y > 0.3f && y < 0.76f && std::abs(x) > 0.12f) return x > 0 ? Limb::RightArm : Limb::LeftArm;
  return Limb::None;
}

// Must list every motion that has a case in limbPoseOffset.
bool movesLimbs(BodyMotion m) {
  switch (m) {
    case BodyMotion::Walk:
    case BodyMotion::Run:
    case BodyMotion::Punch:
    case BodyMotion::Kick:
    case BodyMotion::Shoot:
    case BodyMotion::Mine:
    case BodyMotion::Aim:
    case BodyMotion::AimRun: return true;
    default: return false;
  }
}

glm::mat4 limbPoseOffset(BodyMotion m, Limb limb, float height, float stateTime, float clock, float phase) {
  if (limb == Limb::None) return glm::mat4(1);
  const bool arm = limb == Limb::LeftArm || limb == Limb::RightArm;
  const bool right = limb == Limb::RightArm || limb == Limb::RightLeg;
  // The pivot can stay at x = 0 for both sides because the turn is about the x axis, where a
  // sideways shift changes nothing.
  const Vec3 pivot(0, height * (arm ? 0.75f : 0.47f), 0);
  // A turn about x by a negative angle brings a hanging limb forward (+z).
  float forward = 0;
  const float stride = std::sin((clock * (m == BodyMotion::Run || m == BodyMotion::AimRun ? 2.6f : 1.6f) + phase) * kTwoPi);
  const float side = right ? 1.0f : -1.0f;
  switch (m) {
    // Opposite signs make each arm swing against the leg on its side: at stride 1 the right leg is
    // 25 degrees forward and the right arm 22 back, with the left side reversed.
    case BodyMotion::Walk: forward = (arm ? -22.0f : 25.0f) * stride * side; break;
    case BodyMotion::Run: forward = (arm ? -40.0f : 45.0f) * stride * side; break;
    case BodyMotion::Punch: forward = arm && right ? 85 * arc(loop(stateTime)) : 0; break;
    case BodyMotion::Kick: forward = !arm && right ? 75 * arc(loop(stateTime)) : 0; break;
    case BodyMotion::Shoot: forward = arm ? 80.0f : 0; break;
    case BodyMotion::Aim: forward = arm ? 80.0f : 0; break;
    case BodyMotion::AimRun: forward = arm ? 80.0f : 45.0f * stride * side; break;
    case BodyMotion::Mine:
      // Swings the arms between 40 and 100 degrees, in time with the body's own bend.
      forward = arm ? 40 + 60 * (0.5f + 0.5f * std::sin((clock * 1.4f + phase) * kTwoPi)) : 0;
      break;
    default: break;
  }
  return forward == 0 ? glm::mat4(1) : turnAbout(-forward, kRight, pivot);
}

}  // namespace nw
