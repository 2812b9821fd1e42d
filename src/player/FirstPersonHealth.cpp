// What the player touches (food, enemy blows, portals, time crystals, weapon
// pickups), the hurt with its every-fourth-hurt weapon break, death, the restart of
// the level and the player's sounds.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/HudFeed.h"
#include "player/FirstPersonExample.h"
#include "props/CollectWeapon.h"

namespace nw {

namespace {

// Turns the player's trigger contacts into life, mineral, weapon and speed changes, and carries
// hurt and death through to the reload of the scene. A contact is sorted by the other object's tag
// and handed to one handler. Hurt and death work in two steps: an animator flag is raised first,
// and the matching reaction acts once the animator has reached that state. The hurt reaction then
// lowers HURT, which lets the next blow count. Timed endings, for the speed boost and the restart,
// are scheduled by method name, so those strings must match the methods.
constexpr float kEffectLifetime = 2;
constexpr float kBloodLifetime = 15;
constexpr float kSpeedBoostLength = 15;
constexpr float kRestartDelay = 2;
constexpr int32_t kFoodLife = 5;
constexpr int32_t kPortalPrice = 10;
constexpr double kPortalRest = 2;
// A height in the world: at or below it the player dies whatever life is left.
constexpr float kDeathHeight = -10;

}  // namespace

void FirstPersonExample::onTriggerEnter(Collider& other) {
  Object& o = other.object();
  const std::string& tag = o.tag();
  if (tag == "Food") {
    eatFood(o);
  } else if (tag == "EnemyHit") {
    // One blow per hurt animation: the flag stays up until the hurt state has begun.
    if (!animBool("HURT")) {
      PlayerIsHurt();
      if (auto* feed = engine().service<HudFeed>()) feed->hurt(o.transform().position());
    }
  } else if (tag == "Portal") {
    // The rest is measured in game time, so a portal entered less than 2 s after the last trip
    // does nothing.
    if (!enTeredPortal && time().gameTime >= portalRestUntil_) enterPortal();
  } else if (tag == "TimeCrystalSpeed") {
    takeTimeCrystal(o);
  } else if (tag == "WeaponCollect") {
    collectWeapon(o);
  }
}

void FirstPersonExample::eatFood(Object& food) {
  ItemCollectSound();
  spawnEffect(CollectingFoodParticle, position(), rotationOfPlayer(), kEffectLifetime);
  // There is no ceiling here: eating at 100 life gives 105.
  PlayerLife += kFoodLife;
  tell("Food: +" + std::to_string(kFoodLife) + " life");
  destroy(&food);
}

void FirstPersonExample::enterPortal() {
  log("I Hit a Portal");
  thePortals.clear();
  // The list is rebuilt on every entry, so portals added or removed since the last trip are taken
  // into account. With fewer than two, the trip ends before anything is paid.
  for (Object* p : findAllWithTag("Portal")) thePortals.emplace_back(p);
  if (thePortals.size() < 2) return;
  // A trip is paid before it is made; a player who cannot pay stays where it stands.
  if (!payMinerals(kPortalPrice)) return;
  enTeredPortal = true;
  int32_t i = random().range(0, int32_t(thePortals.size()));
  log("More Than Two Portals" + std::to_string(i));
  // Out in front of the portal drawn, which may be the one just entered.
  if (Object* exit = thePortals[size_t(i)].get())
    object().transform().setPosition(exit->transform().position() + 2.0f * object().transform().forward());
  enTeredPortal = false;
  tell("Through a portal: -" + std::to_string(kPortalPrice) + " minerals");
  portalRestUntil_ = time().gameTime + kPortalRest;
}

void FirstPersonExample::changeMinerals(int32_t by) {
  // The sum is made in 64 bits so that a large gain cannot overflow before the clamp. A stock of 5
  // changed by -10 ends at 0.
  const int64_t next = int64_t(std::max(Mineral, 0)) + by;
  Mineral = int32_t(std::clamp<int64_t>(next, 0, std::numeric_limits<int32_t>::max()));
}

bool FirstPersonExample::payMinerals(int32_t price) {
  // The stock is checked first because changeMinerals would clamp a short payment to 0 and still
  // let it through. With 9 minerals and a price of 10, nothing is taken.
  if (Mineral < price) return false;
  changeMinerals(-price);
  return true;
}

void FirstPersonExample::takeTimeCrystal(Object& crystal) {
  spawnEffect(WeaponExplodeParticle, crystal.transform().position() + Vec3(0, 1, 0), rotationOfPlayer(),
              kEffectLifetime);
  IncreasePlayerSpeed();
  tell("Time crystal: faster for " + std::to_string(int(kSpeedBoostLength)) + " s");
  destroy(&crystal);
}

void FirstPersonExample::collectWeapon(Object& pickup) {
  log("Hitting Weapon Select");
  WeaponCollectSound();
  // Without the component the pickup stays in the world and the weapon in hand is unchanged; just
  // the sound has played.
  auto* weapon = componentOn<CollectWeapon>(&pickup, "WeaponCollect");
  if (!weapon) return;
  chosenWeapon = weapon->WeaponLevel;
  setAnimBool("CHANGEWEAPON", true);
  spawnEffect(WeaponExplodeParticle, position() + Vec3(0, 1, 0), rotationOfPlayer(), kEffectLifetime);
  setActive(SwordHolder, true);
  setActive(theGun, false);
  Object* models = childOf(SwordHolder.get(), 0, "melee weapon models");
  // Every model is hidden first, so that the one shown below does not overlap the previous weapon.
  if (models)
    for (size_t i = 0; i < models->childCount(); ++i) models->child(i)->setActive(false);
  // The same number selects the animator's weapon and the child index of the model, so the order
  // of the models must follow the WeaponLevel values.
  if (anim) anim->setInteger("CHOSENWEAPON", chosenWeapon);
  Object* model = models ? childOf(models, chosenWeapon, "melee weapon model") : nullptr;
  setActive(model, true);
  tell(model ? "Picked up: " + model->name() : std::string("Picked up a weapon"));
  destroy(&pickup);
}

void FirstPersonExample::PlayerIsHurt() {
  setAnimBool("HURT", true);
  // A blow costs more as days pass: on day 3 it takes 1 + 3 = 4 life.
  PlayerLife = PlayerLife - 1 - currentDay();
  log("Player was Hit");
  // The count runs with or without a weapon in hand, and picking one up does not reset it: after
  // three unarmed blows, the next one breaks a new weapon.
  if (++playerIsHurt < 4) return;
  playerIsHurt = 0;
  if (animBool("CHANGEWEAPON")) {
    // Every fourth blow breaks the melee weapon in hand.
    spawnEffect(WeaponExplodeParticle, position(), rotationOfPlayer(), kEffectLifetime);
    setActive(SwordHolder, false);
    setAnimBool("CHANGEWEAPON", false);
  } else {
    spawnEffect(PlayerHurtParticle, position(), rotationOfPlayer(), kEffectLifetime);
  }
}

void FirstPersonExample::hurtStateReaction() {
  if (!stateIs("HURT")) return;
  PlayerCollidersOff();
  PlayerIsHurtSound();
  setAnimBool("ATTACK", false);
  setAnimBool("HURT", false);
}

void FirstPersonExample::PlayerIsHurtSound() {
  AudioSource* voice = PlayerVoiceSound.get();
  // A busy voice also holds back the blood mark, so a hurt state lasting several frames does not
  // spawn one per frame.
  if (!voice || voice->isPlaying()) return;
  StartCameraShakeEffect();
  playFrom(voice, PlayerHurtAudioClips, "PlayerHurtAudioClips");
}

// The hurt leaves a blood mark on the ground around the player's feet.
void FirstPersonExample::StartCameraShakeEffect() {
  float a = random().range(-1.0f, 1.0f);
  float b = random().range(-1.0f, 1.0f);
  spawnEffect(bloodSpill, position() + Vec3(a, -0.99f, b), rotationOfPlayer(), kBloodLifetime);
}

void FirstPersonExample::ItemCollectSound() {
  playFrom(PlayerEnvSound.get(), PlayerCollectibleAudioClips, "PlayerCollectibleAudioClips");
}

void FirstPersonExample::WeaponCollectSound() {
  playFrom(PlayerEnvSound.get(), PlayerNarationAudioClips, "PlayerNarationAudioClips");
}

void FirstPersonExample::PlayerFoodStepSound() {
  playFrom(PlayerBodySound.get(), PlayerFootStepsAudioClips, "PlayerFootStepsAudioClips");
}

void FirstPersonExample::FootStep() {
  PlayerFoodStepSound();
  spawnEffect(JumpingDustParticle, position() - Vec3(0, 1, 0), rotationOfPlayer(), kEffectLifetime);
}

// The boost lasts its 15 s from the last crystal taken: the end a crystal taken
// earlier scheduled is dropped, or it would cut the new one short.
void FirstPersonExample::IncreasePlayerSpeed() {
  if (anim) anim->speed = 1.5f;
  cancelInvoke("DefaultAnimeSpeed");
  invoke("DefaultAnimeSpeed", kSpeedBoostLength);
  MovementSpeed = 11;
}

void FirstPersonExample::DefaultAnimeSpeed() {
  // Goes back to fixed values, not to those before the boost; 7 must stay equal to the starting
  // MovementSpeed in the class.
  if (anim) anim->speed = 1;
  MovementSpeed = 7;
}

void FirstPersonExample::deathCheck() {
  // Both conditions are needed to live: 50 life at height -12 is death, and so is 0 life on the
  // ground.
  if (PlayerLife >= 1 && position().y > kDeathHeight) return;
  setAnimBool("ATTACK", false);
  setAnimBool("HURT", false);
  setAnimBool("DEATH", true);
}

void FirstPersonExample::deathStateReaction() {
  // The restart waits for the animator to enter the death state. That state lasts many frames, and
  // restartLevel keeps them from scheduling further reloads.
  if (stateIs("DEATH") && !restartLevel) AnticipateRestart();
}

void FirstPersonExample::AnticipateRestart() {
  restartLevel = true;
  if (auto* feed = engine().service<HudFeed>()) feed->fell();
  invoke("RestartLevel", kRestartDelay);
}

void FirstPersonExample::RestartLevel() { engine().loadScene(scene().name()); }

void FirstPersonExample::tell(const std::string& message) {
  if (auto* feed = engine().service<HudFeed>()) feed->say(message);
}

}  // namespace nw
