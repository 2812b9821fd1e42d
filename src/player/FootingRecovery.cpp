/*
 * Each frame tests the object's position against the level. A good frame clears the lost timer
 * and, if the controller is grounded, saves the spot; a bad frame adds to the timer until the
 * object is put back on the saved spot. Set-up saves the starting position first, so there is a
 * place to return to even before the first landing.
 */
#include "player/FootingRecovery.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace nw {

namespace {

// How far down a ray looks for ground: the deepest drop of the level is a tile's 16 m.
constexpr float kGroundSearch = 200;

}  // namespace

void FootingRecovery::reflect(Reflector& r) {
  r.pub("patience", patience);
  r.priv("lastStood", lastStood);
  r.priv("hasStood", hasStood);
  r.priv("lostFor", lostFor);
  r.priv("broughtBack", broughtBack);
}

void FootingRecovery::setUp() {
  lastStood = object().transform().position();
  hasStood = true;
}

bool FootingRecovery::insideLevel(Vec3 at) const {
  for (const char* tag : {"ThePlane", "theGround"})
    for (Object* ground : findAllWithTag(tag))
      if (auto* box = ground->get<BoxCollider>(); box && !box->isTrigger && box->spans(at)) return true;
  return false;
}

bool FootingRecovery::groundBelow(Vec3 at) const {
  auto* physics = engine().service<PhysicsWorld>();
  RaycastHit hit;
  // Without a physics service this passes, which leaves the footprint test alone to decide.
  return !physics || physics->raycast(at, Vec3(0, -1, 0), kGroundSearch, hit);
}

void FootingRecovery::update() {
  const Vec3 at = object().transform().position();
  const bool inside = insideLevel(at);
  if (inside && groundBelow(at)) {
    lostFor = 0;
    auto* cc = object().get<CharacterController>();
    // A jump over the level clears the timer but leaves the saved spot alone, so the return never
    // ends in mid-air.
    if (cc && cc->isGrounded()) {
      lastStood = at;
      hasStood = true;
    }
    return;
  }
  lostFor += time().deltaTime;
  if (lostFor >= patience && hasStood) bringBack();
}

void FootingRecovery::bringBack() {
  const Vec3 from = object().transform().position();
  object().transform().setPosition(lastStood);
  // Restarting the count gives a full `patience` before another return.
  lostFor = 0;
  ++broughtBack;
  char line[160];
  std::snprintf(line, sizeof line, "Off the level at (%.1f, %.1f, %.1f): back at (%.1f, %.1f, %.1f)", from.x, from.y,
                from.z, lastStood.x, lastStood.y, lastStood.z);
  warn(line);  // a fault of the level or the controller, worth a look in any run
}

}  // namespace nw
