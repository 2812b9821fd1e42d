// The player's fists, melee weapons and gun: the fire button, the shots that the
// attack animations call by name, arming, the zoom onto marked objects and the
// player's side of bullet time.
#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/FirstPersonExample.h"

namespace nw {

namespace {

constexpr float kBulletTimeLength = 1.5f;
constexpr float kNormalSpeed = 7.0f;

// How many projectiles one shot throws grows with the mineral stock: one more for
// every kMineralsPerProjectile minerals, up to five. Farmers mine a mineral every 3 s
// each (some 220 minerals after five minutes of a level, 420 after ten), so a second
// projectile is earned over a long level, not in its first minutes.
constexpr int32_t kMineralsPerProjectile = 400;
constexpr size_t kMostProjectiles = 5;

std::vector<Vec3> volleyOffsets(int32_t minerals, Vec3 f, Vec3 r, Vec3 u) {
  if (minerals <= 0) return {};
  std::vector<Vec3> all{f, f + r, f - r, f + u, f - u};
  size_t count = std::min(kMostProjectiles, size_t(minerals / kMineralsPerProjectile) + 1);
  all.resize(count);
  return all;
}

}  // namespace

void FirstPersonExample::fireButton() {
  if (fireBtn_.held()) PlayerFiring();
}

void FirstPersonExample::PlayerFiring() {
  setAnimBool("ATTACK", true);
  randomizeKarate = random().range(0, 4);
  if (anim) anim->setInteger("RANDPUNCH", randomizeKarate);
}

void FirstPersonExample::armOrDisarm() {
  if (!altBtn_.down()) return;
  // The state cannot change within the frame, so one press either arms or disarms.
  if (!animBool("GUNARMED") && stateIs("IDLE")) setAnimBool("GUNARMED", true);
  if (animBool("GUNARMED") && stateIs("GUNIDLE")) setAnimBool("GUNARMED", false);
}

void FirstPersonExample::aimGun() {
  Object* gun = theGun.get();
  Object* cam = theMainCamera.get();
  if (gun && cam) gun->transform().setRotation(cam->transform().rotation());
}

void FirstPersonExample::ShootBullet() {
  GunCameraShakeEffect();
  ShootBulletMineral();
}

// The extra shots of an attack only come to a player with a lot of life.
void FirstPersonExample::ShootBullet2() {
  if (PlayerLife >= 250) ShootBulletMineral();
}

void FirstPersonExample::ShootBullet3() {
  if (PlayerLife >= 500) ShootBulletMineral();
}

void FirstPersonExample::ShootBulletMineral() {
  if (Mineral <= 0) return;
  Object* gun = theGun.get();
  TemplateRef* bullet = at(Bullets, chosenProjectile, "Bullets");
  if (!gun || !bullet) return;
  Transform& g = gun->transform();
  Quat q = g.rotation() * quatFromEuler(Vec3(0, -1, 0));
  Vec3 p = g.position();
  for (Vec3 offset : volleyOffsets(Mineral, g.forward(), g.right(), g.up())) DummyObject = instantiate(*bullet, p + offset, q);
  // Only the last of a volley is timed here; the projectiles end their own flights.
  destroy(DummyObject.get(), 2);
  changeMinerals(-(1 + (Mineral - 1) / 50));
}

void FirstPersonExample::GunCameraShakeEffect() {
  Object* cam = theMainCamera.get();
  if (!cam) return;
  float a = random().range(-0.2f, 0.2f);
  float b = random().range(-0.1f, 0.1f);
  float c = random().range(-0.2f, 0.2f);
  cam->transform().translate(Vec3(a, b, c));
}

void FirstPersonExample::PlayerLaserShootingSound() {
  AudioSource* source = PlayerBodySound.get();
  if (!source || source->isPlaying()) return;
  source->setClip(LaserSound);
  source->play();
}

void FirstPersonExample::zoom() {
  auto* physics = engine().service<PhysicsWorld>();
  if (!physics) return;
  Vec3 from = position();
  Vec3 ahead = object().transform().forward();
  RaycastHit hit;
  if (!physics->raycast(from, ahead, std::numeric_limits<float>::infinity(), hit) || !hit.object) return;
  if (hit.object->tag() != "ZoomObject") {
    Zooming = false;
    return;
  }
  if (!stateIs("GUNIDLE")) return;
  Zooming = true;
  float d = glm::length(hit.object->transform().position() - from);
  if (d < 11) return;
  std::ostringstream line;
  line << d;
  log(line.str());
  if (Object* cam = cameraTransform.get()) cam->transform().setPosition(from + (d / 1.5f) * ahead);
}

void FirstPersonExample::TimeBackToNormalInvoke() { invoke("TimeBackToNormal", kBulletTimeLength); }

void FirstPersonExample::TimeBackToNormal() {
  IsBulletTime = false;
  engine().setTimeScale(1);
  if (anim) anim->speed = 1;
  MovementSpeed = kNormalSpeed;
}

void FirstPersonExample::bulletTimeCamera() {
  if (!IsBulletTime) return;
  // Six outside views of the slow motion; an unexpected choice takes the last one.
  int index = BulletTimeCam >= 1 && BulletTimeCam <= 5 ? 10 - BulletTimeCam : 10;
  camRotation(anchor(index));
}

}  // namespace nw
