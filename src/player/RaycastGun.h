#pragma once
// The laser sight of the gun: while the fire button is held it draws a short-lived
// beam from the muzzle to whatever the centre of the view is aimed at, at most one
// beam per `fireRate` seconds. The beam is only a picture: nothing is told what it
// hit (the gun's projectiles do the damage).
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/input/TouchControls.h"

namespace nw {

class Camera;
class LineRenderer;

class RaycastGun : public Component {
  NW_COMPONENT(RaycastGun)
 public:
  // The camera whose view centre aims the beam. A gun copied from a template cannot
  // point at the scene's camera, so an empty field means the main camera.
  Ref<Camera> playerCamera;
  Ref<Object> laserOrigin;  // the muzzle
  float gunRange = 50.0f;
  float fireRate = 0.2f;  // seconds that must be exceeded between two shots
  float laserDuration = 0.05f;

  void onCreate() override;
  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void update() override;
  void onDisable() override;
  void reflect(Reflector& r) override;

 private:
  Ref<LineRenderer> laserLine;
  float fireTimer = 0.0f;
  ButtonControl fireButton;  // "fireBtn", held
  void Shoot();
  Vec3 beamEnd(const Camera& camera) const;
  Routine ShootLaser();
};

}  // namespace nw
