#include "player/RaycastGun.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/physics/PhysicsWorld.h"

namespace nw {

void RaycastGun::reflect(Reflector& r) {
  r.pub("playerCamera", playerCamera);
  r.pub("laserOrigin", laserOrigin);
  r.pub("gunRange", gunRange);
  r.pub("fireRate", fireRate);
  r.pub("laserDuration", laserDuration);
  r.priv("laserLine", laserLine);
  r.priv("fireTimer", fireTimer);
}

void RaycastGun::onCreate() { laserLine = object().get<LineRenderer>(); }

// The beam is the gun's own line, drawn from its muzzle.
void RaycastGun::checkRules(RuleReport& r) const {
  rules::needsOnObject<LineRenderer>(r, *this);
  if (!laserOrigin) r.broken("laserOrigin", "is not set: the beam has no muzzle to start from");
}

void RaycastGun::setUp() {
  fireButton = ButtonControl(*this, "fireBtn");
  if (!playerCamera) playerCamera = Camera::main(scene());
  if (!laserLine) reportMissing("laserLine", -1, "no LineRenderer on the gun");
  if (!laserOrigin) reportMissing("laserOrigin", -1, "no muzzle; the beam starts at the gun");
}

void RaycastGun::update() {
  // The timer runs whether or not the button is held, so the first held frame after
  // a pause fires at once.
  fireTimer += time().deltaTime;
  if (fireButton.held() && fireTimer > fireRate) Shoot();
}

void RaycastGun::Shoot() {
  fireTimer = 0.0f;
  if (!playerCamera) {
    reportMissing("playerCamera", -1, "no camera to aim with");
    return;
  }
  if (!laserLine) return;
  Object* muzzle = laserOrigin ? laserOrigin.get() : &object();
  laserLine->setPosition(0, muzzle->transform().position());
  laserLine->setPosition(1, beamEnd(*playerCamera));
  startRoutine(ShootLaser());
}

Vec3 RaycastGun::beamEnd(const Camera& camera) const {
  const Vec3 origin = camera.viewportToWorldPoint(Vec3(0.5f, 0.5f, 0.0f));
  const Vec3 direction = camera.forward();
  RaycastHit hit;
  PhysicsWorld* physics = service<PhysicsWorld>();
  if (physics && physics->raycast(origin, direction, gunRange, hit)) return hit.point;
  return origin + direction * gunRange;
}

Routine RaycastGun::ShootLaser() {
  // Runs are never cancelled: a long beam of an earlier shot may hide a later one early.
  laserLine->setEnabled(true);
  // A negative wait would end the routine on the spot and leave the beam on for good.
  co_await Wait{std::max(0.0f, laserDuration)};
  if (laserLine) laserLine->setEnabled(false);
}

void RaycastGun::onDisable() {
  // A routine stops with its object, so a beam showing when the gun is put away would
  // otherwise come back with the gun.
  if (laserLine) laserLine->setEnabled(false);
}

}  // namespace nw
