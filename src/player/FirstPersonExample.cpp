/*
 * Runs the hero from the touch controls: movement, look, camera, labels and the colliders that
 * land blows. The Animator holds much of the shared state: the jump button sets a flag on it, and
 * every frame a row of reactions checks the tag of the state now playing and answers with
 * colliders, the gun and sword models, a camera anchor and JumpState. The physics step reads the
 * same tags and JumpState to move the character. setUp has to run first, since it finds the
 * labels, the Animator and the camera and chooses the body that is shown.
 */
#include "player/FirstPersonExample.h"
#include "player/ChosenHero.h"

#include <algorithm>
#include <array>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
#include "engine/graphics/DayNightCycle.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "player/LookRate.h"
#include "progression/Locations.h"

namespace nw {

namespace {

// Children of the player's object.
constexpr int kBodyContainer = 1;
// The shown body eases back to this child's rotation while no enemy is close.
constexpr int kFacingReference = 2;
constexpr int kSoundContainer = 3;
// The body container shows one of the nineteen characters plus this child always.
constexpr int kAlwaysShownBody = 19;

// Camera anchors the reactions pull the camera to.
constexpr int kIdleAnchor = 1;
constexpr int kJumpAnchor = 2;
constexpr int kArmedAnchor = 3;

// Degrees the view may tilt up or down from level.
constexpr float kPitchLimit = 60;
// Multiplied by the frame time to give the share of the remaining turn made in that frame: about
// 0.13 at 60 frames a second.
constexpr float kTurnRate = 8;
constexpr float kEnemyFacingRange = 5;

}  // namespace

void FirstPersonExample::reflect(Reflector& r) {
  r.priv("binded", binded);
  r.priv("myTransform", myTransform);
  r.priv("cameraTransform", cameraTransform);
  r.priv("controller", controller);
  r.priv("rotation", rotation);
  r.priv("jump", jump);
  r.priv("prevGrounded", prevGrounded);
  r.priv("isPorjectileCube", isPorjectileCube);
  r.priv("weapReadyTime", weapReadyTime);
  r.priv("weapReady", weapReady);
  r.priv("restartLevel", restartLevel);
  r.pub("anim", anim);
  r.priv("JumpState", JumpState);
  r.pub("PlayerLife", PlayerLife);
  r.pub("MovementSpeed", MovementSpeed);
  r.pub("jumpHeight", jumpHeight);
  r.pub("chosenMat", chosenMat);
  r.pub("bossLevel", bossLevel);
  r.pub("NextLocation", NextLocation);
  r.pub("Location", Location);
  r.pub("chosenMainEnemy", chosenMainEnemy);
  r.priv("SwordHolder", SwordHolder);
  r.priv("theGun", theGun);
  r.priv("chosenProjectile", chosenProjectile);
  r.pub("theMainCamera", theMainCamera);
  r.pub("Cameras", Cameras);
  r.pub("IdleCam", IdleCam);
  r.priv("speedCamera", speedCamera);
  r.priv("chosenWeapon", chosenWeapon);
  r.priv("randomizeKarate", randomizeKarate);
  r.pub("playerIsHurt", playerIsHurt);
  r.pub("chosenPlayer", chosenPlayer);
  r.pub("heroSkins", heroSkins);
  r.pub("heroColor", heroColor);
  r.pub("RandomX", RandomX);
  r.pub("RandomY", RandomY);
  r.pub("LifeText", LifeText);
  r.pub("DayText", DayText);
  r.pub("Enemy", Enemy);
  r.pub("BigBoss", BigBoss);
  r.pub("Farmer", Farmer);
  r.pub("WeaponExplodeParticle", WeaponExplodeParticle);
  r.pub("JumpingDustParticle", JumpingDustParticle);
  r.pub("PlayerHurtParticle", PlayerHurtParticle);
  r.pub("CollectingFoodParticle", CollectingFoodParticle);
  r.pub("EnemyAppearParticle", EnemyAppearParticle);
  r.pub("WeaponAttackParticle", WeaponAttackParticle);
  r.pub("GunPowerText", GunPowerText);
  r.pub("MissionText", MissionText);
  r.pub("PlayerPowerText", PlayerPowerText);
  r.pub("enemyBoss", enemyBoss);
  r.pub("DummyEnemyBoss", DummyEnemyBoss);
  r.pub("bossIsLive", bossIsLive);
  r.priv("DummyObject", DummyObject);
  r.pub("ToBeCreated", ToBeCreated);
  r.pub("PlayerHurtAudioClips", PlayerHurtAudioClips);
  r.pub("PlayerBodyHurtAudioClips", PlayerBodyHurtAudioClips);
  r.pub("PlayerCollectibleAudioClips", PlayerCollectibleAudioClips);
  r.pub("PlayerCollectWeaponAudioClips", PlayerCollectWeaponAudioClips);
  r.pub("PlayerFootStepsAudioClips", PlayerFootStepsAudioClips);
  r.pub("PlayerNarationAudioClips", PlayerNarationAudioClips);
  r.pub("PlayerBodySound", PlayerBodySound);
  r.pub("PlayerVoiceSound", PlayerVoiceSound);
  r.pub("PlayerEnvSound", PlayerEnvSound);
  r.pub("LaserSound", LaserSound);
  r.priv("PlayerColliders", PlayerColliders);
  r.pub("theCurrentTime", theCurrentTime);
  r.pub("CreateNightEnemy", CreateNightEnemy);
  r.pub("GUNARMED", GUNARMED);
  r.pub("IsBulletTime", IsBulletTime);
  r.pub("BulletTimeCam", BulletTimeCam);
  r.pub("TimeCrystalSpeed", TimeCrystalSpeed);
  r.pub("Zooming", Zooming);
  r.pub("bloodSpill", bloodSpill);
  r.pub("theTerrains", theTerrains);
  r.pub("thePortals", thePortals);
  r.pub("enTeredPortal", enTeredPortal);
  r.pub("EnemyBossLife", EnemyBossLife);
  r.pub("Bullets", Bullets);
  r.pub("Mineral", Mineral);
  r.pub("enemyTarget", enemyTarget);
  r.pub("enemyClose", enemyClose);
  r.pub("localPlayer", localPlayer);

  // Called by name: animation events, scheduled calls, other components.
  NW_METHOD(r, FirstPersonExample, PlayerClicked);
  NW_METHOD(r, FirstPersonExample, PlayerCollidersOff);
  NW_METHOD(r, FirstPersonExample, PlayerCollidersOn);
  NW_METHOD(r, FirstPersonExample, StartingJump);
  NW_METHOD(r, FirstPersonExample, Jumping);
  NW_METHOD(r, FirstPersonExample, PlayerFiring);
  NW_METHOD(r, FirstPersonExample, ShootBullet);
  NW_METHOD(r, FirstPersonExample, ShootBullet2);
  NW_METHOD(r, FirstPersonExample, ShootBullet3);
  NW_METHOD(r, FirstPersonExample, ShootBulletMineral);
  NW_METHOD(r, FirstPersonExample, GunCameraShakeEffect);
  NW_METHOD(r, FirstPersonExample, PlayerLaserShootingSound);
  NW_METHOD(r, FirstPersonExample, TimeBackToNormalInvoke);
  NW_METHOD(r, FirstPersonExample, TimeBackToNormal);
  NW_METHOD(r, FirstPersonExample, PlayerIsHurt);
  NW_METHOD(r, FirstPersonExample, IncreasePlayerSpeed);
  NW_METHOD(r, FirstPersonExample, DefaultAnimeSpeed);
  NW_METHOD(r, FirstPersonExample, ItemCollectSound);
  NW_METHOD(r, FirstPersonExample, WeaponCollectSound);
  NW_METHOD(r, FirstPersonExample, PlayerFoodStepSound);
  NW_METHOD(r, FirstPersonExample, PlayerIsHurtSound);
  NW_METHOD(r, FirstPersonExample, StartCameraShakeEffect);
  NW_METHOD(r, FirstPersonExample, FootStep);
  NW_METHOD(r, FirstPersonExample, AnticipateRestart);
  NW_METHOD(r, FirstPersonExample, RestartLevel);
}

// ---- creation and set-up -------------------------------------------------------

void FirstPersonExample::onCreate() {
  myTransform = &object();
  // The camera normally rides inside the player's own rig, so it is already there.
  cameraTransform = findWithTag("MainCamera");
  controller = object().get<CharacterController>();
}

void FirstPersonExample::checkRules(RuleReport& r) const {
  rules::needsOnObject<Animator>(r, *this);
  const Object* sounds = rules::needsChild(r, object(), kSoundContainer, "the sound container");
  if (sounds) {
    const std::array<const char*, 3> roles{"the voice", "the body's sound", "the surroundings' sound"};
    // The order of the roles is the order in which setUp reads the children: voice, body,
    // surroundings.
    for (size_t i = 0; i < roles.size(); ++i) rules::needsChildWith<AudioSource>(r, *sounds, i, roles[i]);
  }
  // Any hero may be drawn, and one body is always shown with it.
  if (const Object* bodies = rules::needsChild(r, object(), kBodyContainer, "the body container"))
    rules::needsChild(r, *bodies, kAlwaysShownBody, "the always-shown body");
}

void FirstPersonExample::setUp() {
  joystick_ = AxisControl(*this, "Joystick");
  touchpad_ = AxisControl(*this, "Touchpad");
  fireBtn_ = ButtonControl(*this, "fireBtn");
  jumpBtn_ = ButtonControl(*this, "jumpBtn");
  altBtn_ = ButtonControl(*this, "altBtn");
  for (const char* name : campaign::kLocations) Location.emplace_back(name);
  localPlayer = findWithTag("localPlayer");

  // Gathers the colliders under the whole container and not under one body, because the hero is
  // settled only further down. Switching them on or off therefore reaches whichever body is shown.
  PlayerColliders.clear();
  if (Object* bodies = bodyContainer()) {
    std::vector<Collider*> found;
    bodies->getAllInChildren<Collider>(found);
    for (Collider* c : found) PlayerColliders.emplace_back(c);
  }

  // Set here for every level, so values given to these fields in content do not last.
  bossLevel = 0;
  Mineral = 20;
  PlayerLife = 100;
  EnemyBossLife = 1000;
  GunPowerText = findWithTag("GunPowerText");
  PlayerPowerText = findWithTag("PlayerPowerText");
  // Needs Mineral and both labels from the lines above. The labels start at +2, which is 20 / 10.
  showPowerLabels();

  chosenMat = random().range(0, kMaterialChoices);
  chosenMainEnemy = random().range(0, 7);
  chosenPlayer = random().range(0, 19);
  chosenProjectile = random().range(0, int32_t(Bullets.size()));
  // Drawn all the same, so the draws after it do not depend on what is saved.
  const ChosenHero hero = ChosenHero::of(engine().settingsIfAny(), chosenPlayer, kAlwaysShownBody, int32_t(heroSkins.size()));
  // Drawn or saved, the body lies between 0 and 18, so it can never be child 19, which is shown as
  // well.
  chosenPlayer = hero.character;
  heroColor = hero.color;

  anim = object().get<Animator>();
  if (!anim) reportMissing("anim", -1, "no Animator on the player's object");
  SwordHolder = findWithTag("SwordHolder");
  theGun = findWithTag("TheGun");
  setActive(SwordHolder, false);
  LifeText = findWithTag("LifeText");
  DayText = findWithTag("DayText");
  NextLocation = 0;
  MissionText = findWithTag("MissionText");
  // The text is built from Location, NextLocation and bossLevel, so all three must be set by now.
  showMissionText();
  theMainCamera = findWithTag("MainCamera");
  // A second chance for the camera that look tilts, in case onCreate found none.
  if (!cameraTransform) cameraTransform = theMainCamera.get();

  Object* sounds = childOf(&object(), kSoundContainer, "sound container");
  PlayerVoiceSound = componentOn<AudioSource>(childOf(sounds, 0, "voice source"), "PlayerVoiceSound");
  PlayerBodySound = componentOn<AudioSource>(childOf(sounds, 1, "body source"), "PlayerBodySound");
  PlayerEnvSound = componentOn<AudioSource>(childOf(sounds, 2, "environment source"), "PlayerEnvSound");

  if (Object* bodies = bodyContainer()) {
    // Everything is switched off first, so whatever the content left showing, just the chosen body
    // and the always-shown child come back on.
    for (size_t i = 0; i < bodies->childCount(); ++i) bodies->child(i)->setActive(false);
    Object* body = childOf(bodies, chosenPlayer, "character body");
    setActive(body, true);
    paintBody(body);
    setActive(childOf(bodies, kAlwaysShownBody, "always-shown body"), true);
  }
}

// In the player's own copy of the body's material: the templates keep their colour.
void FirstPersonExample::paintBody(Object* body) {
  if (heroColor < 0) return;
  auto* skin = at(heroSkins, heroColor, "heroSkins");
  auto* renderer = componentOn<MeshRenderer>(body, "character body renderer");
  if (skin && renderer) renderer->material()->textures["_MainTex"] = *skin;
}

// ---- the frame -------------------------------------------------------------------

void FirstPersonExample::update() {
  facing();
  zoom();
  showPowerLabels();
  bulletTimeCamera();
  aimGun();
  runDayNightSchedule();
  showDayAndLife();
  deathCheck();
  idleReactions();
  armedIdleReaction();
  attackReaction();
  rollReaction();
  jumpReaction();
  deathStateReaction();
  hurtStateReaction();
  armOrDisarm();
  // The buttons come after the reactions. jumpReaction takes the JUMP flag back while a jump
  // plays, so in the other order a press made during a jump would be wiped within the same frame.
  jumpButton();
  fireButton();
  // Comes last so that the player's own pitch replaces the tilt camRotation gave the camera
  // earlier in the frame. Of the anchor's pose, the position and the sideways angle remain.
  look();
}

void FirstPersonExample::physicsStep() {
  Vec2 stick = joystick_.value();
  // PlayerMovement also brings the hero down, so skipping it in death stops the fall along with
  // the walking.
  if (!stateIs("DEATH")) PlayerMovement(stick.x, stick.y);
}

void FirstPersonExample::facing() {
  Object* body = localPlayer.get();
  if (!body) return;
  // Capped at 1 so a long frame finishes the turn instead of swinging past it: a frame of 0.2
  // seconds would otherwise give 1.6.
  float factor = std::min(kTurnRate * time().deltaTime, 1.0f);
  if (enemyClose) {
    Object* enemy = enemyTarget.get();
    Vec3 toEnemy = enemy ? enemy->transform().position() - body->transform().position() : Vec3(0);
    if (enemy && glm::length(toEnemy) <= kEnemyFacingRange) {
      // The turn stays on the ground: an enemy rides higher or lower than the body, and
      // a body pitched toward it would lean back, carry its fists behind the player and
      // tip the hero out of the over-the-shoulder view.
      Vec3 level(toEnemy.x, 0, toEnemy.z);
      // An enemy straight above or below leaves no level direction to look along, so the body
      // keeps its present turn.
      if (glm::length(level) > 1e-4f)
        body->transform().setRotation(slerp(body->transform().rotation(), lookRotation(level, kUp), factor));
    } else {
      // The attacker walked off (or died): stop facing it and turn back from the next frame on.
      enemyClose = false;
    }
    return;
  }
  if (Object* reference = childOf(&object(), kFacingReference, "facing reference"))
    body->transform().setRotation(slerp(body->transform().rotation(), reference->transform().rotation(), factor));
}

void FirstPersonExample::showPowerLabels() {
  // Full tens of Mineral, with anything below zero shown as nothing: 27 gives +2 and -5 gives +0.
  std::string power = "+" + std::to_string(std::max(Mineral, 0) / 10);
  setLabel(GunPowerText, power, "GunPowerText");
  setLabel(PlayerPowerText, power, "PlayerPowerText");
}

void FirstPersonExample::showDayAndLife() {
  setLabel(DayText, "DAY: " + std::to_string(currentDay()), "DayText");
  setLabel(LifeText, "LIFE: " + std::to_string(PlayerLife), "LifeText");
  // A boss beaten counts at once, not from the next daybreak on.
  showMissionText();
}

void FirstPersonExample::showMissionText() {
  // When the index finds no entry, the place name is left blank and the rest of the text still
  // shows.
  const std::string* where = at(Location, NextLocation, "Location");
  setLabel(MissionText,
           "Mission: Defeat Boss to save the Metaverse: " + std::to_string(bossLevel) +
               "/15. Next Boss Location: " + (where ? *where : std::string()),
           "MissionText");
}

// ---- reactions to the animator's state ----------------------------------------------

void FirstPersonExample::idleReactions() {
  if (!stateIs("IDLE") && !stateIs("GUNIDLE")) return;
  setAnimBool("ATTACK", false);
  // Put away first and brought out again below when GUNARMED is set, so the gun disappears by
  // itself once that flag drops.
  setActive(theGun, false);
  PlayerCollidersOff();
  // While the slow motion runs its own view holds the camera: pulled toward two
  // anchors at once, it would settle halfway between them.
  const bool holdCamera = Zooming || IsBulletTime;
  if (animBool("GUNARMED")) {
    setActive(theGun, true);
    setActive(SwordHolder, false);
    if (!holdCamera) camRotation(anchor(kArmedAnchor));
    // Armed with the gun, the method ends here, so CHANGEWEAPON cannot bring the sword out beside
    // it.
    return;
  }
  // With neither flag set, the sword holder stays as it was.
  if (animBool("CHANGEWEAPON")) {
    setActive(theGun, false);
    setActive(SwordHolder, true);
  }
  if (!holdCamera) camRotation(anchor(kIdleAnchor));
}

void FirstPersonExample::armedIdleReaction() {
  if (stateIs("GUNIDLE")) PlayerCollidersOff();
}

// A blow's colliders are live while it plays; a burst of the gun (its own tag) keeps
// them off, so a shot fired beside an enemy is not a punch as well.
void FirstPersonExample::attackReaction() {
  const bool shooting = stateIs("GUNSHOOT");
  if (!shooting && !stateIs("ATTACK")) return;
  if (shooting) {
    PlayerCollidersOff();
  } else {
    PlayerCollidersOn();
  }
  // The flag is only a request. It is taken back while the blow plays, so the controller does not
  // still find it set when the blow ends.
  setAnimBool("ATTACK", false);
  const bool armed = animBool("GUNARMED");
  if (armed) PlayerLaserShootingSound();
  if (!IsBulletTime) camRotation(anchor(armed ? kArmedAnchor : kIdleAnchor));  // the slow motion holds its own view
}

void FirstPersonExample::rollReaction() {
  if (!stateIs("ROLL")) return;
  // Leaving an attack has no step of its own, so the states that can follow switch the colliders
  // off themselves. Without this, a blow cut short by a roll would stay live during the roll.
  PlayerCollidersOff();
  JumpState = false;
}

// The rise lasts exactly as long as a state tagged "JUMP" plays. The landing roll is
// its usual end, but a hurt, a death or any other state the controller cuts to ends
// it too: a rise left on would carry the hero up into the sky.
void FirstPersonExample::jumpReaction() {
  if (!stateIs("JUMP")) {
    JumpState = false;
    return;
  }
  PlayerCollidersOff();
  JumpState = true;
  setAnimBool("JUMP", false);
  if (!IsBulletTime) camRotation(anchor(kJumpAnchor));
}

void FirstPersonExample::jumpButton() {
  // A press is passed on whether or not the hero stands on the ground; whether it becomes a jump
  // is up to the animator's states.
  if (!jumpBtn_.down()) return;
  StartingJump();
  spawnEffect(JumpingDustParticle, position() - Vec3(0, 1, 0), rotationOfPlayer(), 2);
}

void FirstPersonExample::look() {
  Vec2 pad = touchpad_.value();
  if (!stateIs("DEATH")) PlayerRotation(pad.x, pad.y);
}

// ---- movement, look and camera ------------------------------------------------------

void FirstPersonExample::PlayerMovement(float horizontal, float vertical) {
  CharacterController* cc = controller.get();
  bool grounded = cc && cc->isGrounded();
  // With the stick let go, a jump or a roll still carries the player forward.
  if (stateIs("JUMP") && vertical == 0) vertical = 0.5f;
  if (stateIs("ROLL") && vertical == 0) vertical = 0.5f;
  if (stateIs("ATTACK") || stateIs("GUNSHOOT")) {
    // Punching slows the step forward to a shuffle; backing off stays at full speed.
    vertical = std::min(vertical, 0.1f);
    if (horizontal >= 0.1f) horizontal = 0.1f;
  }
  Transform& me = myTransform ? myTransform->transform() : object().transform();
  Vec3 m = vertical * me.forward() + horizontal * me.right();
  // Height comes from `rise` alone, so a tilt of the player's object cannot push the hero up or
  // down.
  m.y = 0;
  // Also true while a jump or a roll carries the hero with the stick let go, because the 0.5 put
  // in above counts as movement.
  setAnimBool("RUN", m.x != 0 || m.z != 0);
  // There is no arc and no gathering speed: the hero climbs at a steady rate while JumpState holds
  // and is pushed down at the same rate otherwise, even when standing. Both scale with
  // MovementSpeed, so a speed of 4 gives 20 units a second.
  float rise = JumpState ? 5.0f : -5.0f;
  float step = MovementSpeed * time().deltaTime;
  if (cc) cc->move(Vec3(m.x * step, rise * step, m.z * step));
  prevGrounded = grounded;
}

// Splits the look in two: sideways turns the player's whole object, so walking follows the view,
// while up and down tilts only the camera and leaves the hero upright.
void FirstPersonExample::PlayerRotation(float horizontal, float vertical) {
  if (Object* me = myTransform.get()) me->transform().rotateLocal(kUp, horizontal * kLookDegreesPerUnit);
  // The pitch is summed up here and not read back from the camera, so the limit holds however the
  // camera reports its angles. At 55, a swipe worth 10 degrees stops at 60.
  rotation = std::clamp(rotation + vertical * kLookDegreesPerUnit, -kPitchLimit, kPitchLimit);
  if (Object* cam = cameraTransform.get()) {
    Vec3 angles = cam->transform().localEuler();
    // Keeps the sideways angle that the anchors ease and clears any roll.
    cam->transform().setLocalEuler(Vec3(-rotation, angles.y, 0));
  }
}

// Covers a share of the remaining way to an anchor, so it has to be called frame after frame to
// arrive: with speedCamera at 5 and a frame of 0.02 seconds, each call makes up a tenth. It works
// on local poses, so the camera matches the anchor in the world only if their parents are placed
// alike. A null anchor leaves the camera where it is.
void FirstPersonExample::camRotation(Object* theCamObject) {
  Object* cam = theMainCamera.get();
  if (!cam || !theCamObject) return;
  float c = time().deltaTime * speedCamera;
  Transform& t = cam->transform();
  Transform& target = theCamObject->transform();
  t.setLocalPosition(t.localPosition() + (target.localPosition() - t.localPosition()) * clamp01(c));
  t.setLocalRotation(lerpRotation(t.localRotation(), target.localRotation(), c));
}

// Does nothing, but it is registered in reflect, so a call by this name still finds a method.
void FirstPersonExample::PlayerClicked() {}

void FirstPersonExample::PlayerCollidersOff() {
  for (auto& c : PlayerColliders)
    if (Collider* collider = c.get()) collider->setEnabled(false);
}

void FirstPersonExample::PlayerCollidersOn() {
  for (auto& c : PlayerColliders)
    if (Collider* collider = c.get()) collider->setEnabled(true);
}

// Only asks for the jump. The rise starts when jumpReaction sees a state tagged "JUMP" playing and
// sets JumpState.
void FirstPersonExample::StartingJump() { setAnimBool("JUMP", true); }

void FirstPersonExample::Jumping() { StartingJump(); }

// ---- helpers --------------------------------------------------------------------------

void FirstPersonExample::setLabel(Object* labelObject, const std::string& text, const char* field) {
  if (!labelObject) {
    reportMissing(field, -1, "no label object found by its tag");
    return;
  }
  if (auto* label = labelObject->get<TextElement>()) {
    label->setText(text);
    return;
  }
  reportMissing(field, -1, ("no Text or RichText on " + labelObject->path()).c_str());
}

Object* FirstPersonExample::spawnEffect(const TemplateRef& t, Vec3 at, Quat rotation, float lifetime) {
  if (!t) return nullptr;
  Object* copy = instantiate(t, at, rotation);
  // Remembers the latest effect only. The removal is set on the copy itself, so effects that
  // overlap each still end on their own time.
  DummyObject = copy;
  destroy(copy, lifetime);
  return copy;
}

void FirstPersonExample::playFrom(AudioSource* source, std::vector<AssetRef<AudioClip>>& clips, const char* field) {
  if (!source || source->isPlaying()) return;  // a busy source drops the request
  // The draw comes after the busy check, so a dropped request uses up no random number.
  auto* clip = at(clips, random().range(0, int32_t(clips.size())), field);
  if (!clip) return;
  source->setClip(*clip);
  source->play();
}

DayNightCycle* FirstPersonExample::dayNight() {
  // Looked up anew on every call and not kept, so a cycle that appears or goes away during play is
  // noticed. Callers have to expect null.
  Object* o = findWithTag("DayAndNight");
  if (!o) {
    reportMissing("DayAndNight", -1, "no object tagged \"DayAndNight\"");
    return nullptr;
  }
  return componentOn<DayNightCycle>(o, "DayAndNight");
}

int32_t FirstPersonExample::currentDay() {
  DayNightCycle* cycle = dayNight();
  // Day 0 stands in when there is no cycle, so the day label still has something to show.
  return cycle ? cycle->currentDay : 0;
}

// Without an Animator the answer is no for every tag: walking and looking carry on, and
// jumpReaction does no more than end a rise.
bool FirstPersonExample::stateIs(const char* tag) { return anim && anim->isTag(tag); }

bool FirstPersonExample::animBool(const char* name) { return anim && anim->getBool(name); }

void FirstPersonExample::setAnimBool(const char* name, bool value) {
  if (anim) anim->setBool(name, value);
}

// Accepts null, so the result of a tag or child lookup can be passed straight in.
void FirstPersonExample::setActive(Object* o, bool active) {
  if (o) o->setActive(active);
}

// Null when the index finds no entry or the entry holds no object; camRotation takes either as a
// request to stay put.
Object* FirstPersonExample::anchor(int index) {
  Ref<Object>* a = at(Cameras, index, "Cameras");
  return a ? a->get() : nullptr;
}

Object* FirstPersonExample::bodyContainer() { return childOf(&object(), kBodyContainer, "body container"); }

Vec3 FirstPersonExample::position() const { return object().transform().position(); }

Quat FirstPersonExample::rotationOfPlayer() const { return object().transform().rotation(); }

}  // namespace nw
