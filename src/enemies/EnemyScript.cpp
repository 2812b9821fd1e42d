/*
 * Drives one enemy from spawn to death through a per-frame step, a repeating decision and trigger
 * hits. setUp finds the player early, because the boss's life, the body shown and the chase all
 * read from it. The frame step renews the chase, checks for death, carries the animator's state
 * over to agent and colliders, then may raise ATTACK. Hits pass a gate built on the HURT flag and
 * state, take life and raise HURT; the frame step notices life at or below zero and calls Death.
 * Boss life and level, the enemyClose mark and bullet time are shared with the player.
 */
#include "enemies/EnemyScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/HudFeed.h"
#include "engine/ui/Text.h"
#include "player/FirstPersonExample.h"

namespace nw {

namespace {

// Child layout of an enemy template.
constexpr int kBodies = 0;
constexpr int kSounds = 1;
constexpr int kLifeLabel = 2;
constexpr int kBomb = 3;
constexpr int kHitZones = 4;
// These two count inside the sound container and kBossPart inside the body container; the indices
// above count the enemy's own children.
constexpr int kVoice = 0;
constexpr int kBody = 1;
constexpr int kBossPart = 16;

constexpr float kHurtEffectSeconds = 2;
constexpr float kBloodSeconds = 15;
constexpr float kExoSeconds = 3;
constexpr float kBulletTimeScale = 0.5f;
// Horizontal distance within which a new snapshot of the player counts as the old one.
constexpr float kSameSnapshot = 0.25f;

// A blow's bonus grows with the player's minerals; a stock below nothing adds none,
// so that no blow ever heals.
int32_t mineralBonus(const FirstPersonExample& p, int32_t per) { return std::max(p.Mineral, 0) / per; }

}  // namespace

void EnemyScript::reflect(Reflector& r) {
  r.pub("anim", anim);
  r.priv("target", target);
  r.pub("EnemyLife", EnemyLife);
  r.pub("speed", speed);
  r.priv("myNavAgent", myNavAgent);
  r.priv("HurtCount", HurtCount);
  r.pub("EnemyWait", EnemyWait);
  r.priv("MainCamera", MainCamera);
  r.pub("DeathObject", DeathObject);
  r.pub("isBoss", isBoss);
  r.pub("HurtObject", HurtObject);
  r.pub("FirstBlood", FirstBlood);
  r.pub("EnemyBloodSpill", EnemyBloodSpill);
  r.priv("DummyObject", DummyObject);
  r.pub("enemyLevel", enemyLevel);
  r.pub("showBombRand", showBombRand);
  r.pub("chosenEnemy", chosenEnemy);
  r.pub("EnemyHurtCount", EnemyHurtCount);
  r.pub("animeSpeed", animeSpeed);
  r.priv("enemyVoicePitch", enemyVoicePitch);
  r.priv("EnemyText", EnemyText);
  r.pub("EnemyHurtAudioClips", EnemyHurtAudioClips);
  r.pub("EnemyBodyHurtAudioClips", EnemyBodyHurtAudioClips);
  r.pub("EnemyNarationClips", EnemyNarationClips);
  r.priv("EnemyBodySound", EnemyBodySound);
  r.priv("EnemyVoiceSound", EnemyVoiceSound);
  r.pub("ThisEnemy", ThisEnemy);
  r.pub("WeaponsSword", WeaponsSword);
  r.pub("ExoAttack", ExoAttack);
  r.pub("textureLists", textureLists);
  r.priv("enemyColliders", enemyColliders);
  r.pub("isGoal", isGoal);
  r.priv("sawPlayer", sawPlayer);
  NW_METHOD(r, EnemyScript, SetEnemyPosition);
  NW_METHOD(r, EnemyScript, IsPlayerNearby);
  NW_METHOD(r, EnemyScript, EnemyCollidersOff);
  NW_METHOD(r, EnemyScript, EnemyCollidersOn);
  NW_METHOD(r, EnemyScript, FootStep);
  NW_METHOD(r, EnemyScript, EnemyIsHurt);
  NW_METHOD(r, EnemyScript, EnemyHurtSound);
  NW_METHOD(r, EnemyScript, BulletTime);
  NW_METHOD(r, EnemyScript, TimeBackToNormal);
  NW_METHOD(r, EnemyScript, ExoShooting);
  NW_METHOD(r, EnemyScript, ExoBullet);
}

void EnemyScript::checkRules(RuleReport& r) const {
  rules::needsOnObject<Animator>(r, *this);
  rules::needsOnObject<NavMeshAgent>(r, *this);
  rules::needs(r, "textureLists", textureLists, 1);
  // What a fight draws from, whoever fights it.
  rules::needs(r, "EnemyNarationClips", EnemyNarationClips, 1);
  rules::needs(r, "EnemyHurtAudioClips", EnemyHurtAudioClips, 1);
  rules::needs(r, "EnemyBodyHurtAudioClips", EnemyBodyHurtAudioClips, 1);
  rules::needs(r, "FirstBlood", FirstBlood, 1);
  rules::needs(r, "ExoAttack", ExoAttack, 1, isBoss);  // the boss's ground attack
  const Object& self = object();
  rules::needsChild(r, self, kBodies, "the body container");
  if (const Object* sounds = rules::needsChild(r, self, kSounds, "the sound container")) {
    rules::needsChildWith<AudioSource>(r, *sounds, kVoice, "the voice");
    rules::needsChildWith<AudioSource>(r, *sounds, kBody, "the body's sound");
  }
  rules::needsChildWith<Text>(r, self, kLifeLabel, "the life label");
  if (!isBoss) rules::needsChild(r, self, kBomb, "the bomb");  // shown on one enemy in two
  rules::needsChild(r, self, kHitZones, "the hit zones");
}

// ---------------------------------------------------------------------------
// Set-up. The draws come in a fixed order (voice pitch, bomb, skin, agent speed):
// seeded runs replay the same crowd only if every enemy draws the same way.

void EnemyScript::setUp() {
  Random& rnd = random();
  enemyVoicePitch = rnd.range(0.8f, 1.2f);
  showBombRand = rnd.range(0, 2);
  findSounds();
  if (showBombRand == 0 && !isBoss) {
    if (Object* bomb = childOf(&object(), kBomb, "bomb")) bomb->setActive(true);
  }
  anim = componentOn<Animator>(&object(), "anim");
  if (anim) anim->speed = animeSpeed;
  // One skin fewer than the list holds: the last one is never drawn.
  enemyLevel = rnd.range(0, int32_t(textureLists.size()) - 1);
  target = findWithTag("Player");
  FirstPersonExample* p = player();
  // Read before showLife so the label starts with the boss's carried-over life; an ordinary enemy
  // keeps the EnemyLife it was authored with.
  if (isBoss && p) EnemyLife = p->EnemyBossLife;
  showLife();
  // Must be settled before showBody, which uses it as the index of both the body and its hit
  // zones. Without a player the authored value stands.
  if (p) chosenEnemy = isBoss ? p->bossLevel : p->chosenMainEnemy;
  showBody();
  MainCamera = findWithTag("MainCamera");
  myNavAgent = componentOn<NavMeshAgent>(&object(), "myNavAgent");
  float walk = rnd.range(3.0f, 4.0f);
  if (myNavAgent) myNavAgent->speed = walk;
  invokeRepeating("SetEnemyPosition", kFirstDecision, kDecisionInterval);
  // Comes after showBody, so the colliders are gathered with the chosen body already switched on.
  collectColliders();
}

void EnemyScript::findSounds() {
  Object* sounds = childOf(&object(), kSounds, "sound container");
  EnemyVoiceSound = componentOn<AudioSource>(childOf(sounds, kVoice, "voice source"), "EnemyVoiceSound");
  EnemyBodySound = componentOn<AudioSource>(childOf(sounds, kBody, "body source"), "EnemyBodySound");
}

void EnemyScript::showBody() {
  Object* bodies = childOf(&object(), kBodies, "body container");
  if (!bodies) return;
  Object* body = childOf(bodies, chosenEnemy, "body variant");
  const AssetRef<Texture>* skin = at(textureLists, enemyLevel, "textureLists");
  if (auto* renderer = componentOn<MeshRenderer>(body, "body renderer"); renderer && skin)
    renderer->material()->textures["_MainTex"] = *skin;
  // Body 0 goes off before the chosen one goes on; in the other order a chosenEnemy of 0 would end
  // up hidden.
  if (Object* first = childOf(bodies, 0, "body variant")) first->setActive(false);
  if (body) body->setActive(true);
  if (isBoss) {
    if (Object* extra = childOf(bodies, kBossPart, "boss part")) extra->setActive(true);
  }
  // The zones that feel the blows are the shown body's.
  if (Object* zones = childOf(&object(), kHitZones, "hit zones")) {
    for (size_t i = 0; i < zones->childCount(); ++i) zones->child(i)->setActive(int32_t(i) == chosenEnemy);
    childOf(zones, chosenEnemy, "hit zones of the body");  // a body without zones is reported
  }
}

void EnemyScript::collectColliders() {
  enemyColliders.clear();
  Object* bodies = childOf(&object(), kBodies, "body container");
  if (!bodies) return;
  std::vector<Collider*> found;
  bodies->getAllInChildren<Collider>(found);
  enemyColliders.reserve(found.size());
  for (Collider* c : found) enemyColliders.emplace_back(c);
}

// ---------------------------------------------------------------------------
// The late-frame step.

void EnemyScript::lateUpdate() {
  NavMeshAgent* agent = myNavAgent.get();
  if (target && (distanceToPlayer() <= kCloseChase || comesForPlayer())) chasePlayer();
  // RUN keeps its last value while a path is pending. followAnimatorState runs later in the frame
  // and can lower the flag again for a struck or striking enemy.
  if (agent && anim && !agent->pathPending())
    anim->setBool("RUN", agent->remainingDistanceUpTo(agent->stoppingDistance) >= agent->stoppingDistance);
  // Hits lower EnemyLife but leave the death to this step; the return keeps a dying enemy from
  // facing the player or starting an attack.
  if (EnemyLife <= 0) {
    Death();
    return;
  }
  followAnimatorState();
  if (target && agent && distanceToPlayer() <= agent->stoppingDistance) facePlayer();
  maybeStartAttack();
}

// Sets agent, colliders and flags from the tag of the state that is playing. A state with none of
// these three tags changes nothing, so colliders and agent stay as the last tagged state left
// them.
void EnemyScript::followAnimatorState() {
  if (!anim) return;
  NavMeshAgent* agent = myNavAgent.get();
  if (anim->isTag("IDLE")) {
    // maybeStartAttack runs after this in the same frame and may raise the flag again, so an idle
    // enemy beside the player can go on to strike.
    anim->setBool("ATTACK", false);
    if (agent) agent->setStopped(false);
    EnemyCollidersOff();
  }
  if (anim->isTag("HURT")) {
    clearHitZones();
    EnemyCollidersOff();
    if (agent) agent->setStopped(true);
    anim->setBool("ATTACK", false);
    // Lowered once the reaction plays, so one blow does not start it twice. The hurt gate stays
    // shut meanwhile, since it tests the state's tag as well as the flag.
    anim->setBool("HURT", false);
    anim->setBool("RUN", false);
  }
  if (anim->isTag("ATTACK")) {
    anim->setBool("RUN", false);
    if (agent) agent->setStopped(true);
    EnemyCollidersOn();
  }
}

// Needs target set, which lateUpdate checks. Turns by at most speed times the frame time per call:
// a speed of 2 and a frame of 0.02 s allow 0.04, so a wide turn takes several frames.
void EnemyScript::facePlayer() {
  Transform& t = object().transform();
  Vec3 toPlayer = target->transform().position() - t.position();
  Vec3 facing = rotateTowards(t.forward(), toPlayer, speed * time().deltaTime, 0.0f);
  engine().debugRay(t.position(), facing, Vec3(1, 0, 0));
  t.setRotation(lookRotation(facing, kUp));
}

void EnemyScript::maybeStartAttack() {
  NavMeshAgent* agent = myNavAgent.get();
  if (!agent || !anim || !target) return;
  if (agent->pathPending()) return;
  if (agent->remainingDistanceUpTo(agent->stoppingDistance) > agent->stoppingDistance) return;
  if (agent->hasPath() && agent->velocity() != Vec3(0)) return;
  // The path leads to a snapshot of the player, who may have moved since, so the real distance is
  // tested as well.
  if (distanceToPlayer() > agent->stoppingDistance) return;
  // SetEnemyPosition draws 0 or 1 for this; a 1 holds the enemy back until a later draw gives 0.
  if (EnemyWait != 0) return;
  anim->setBool("ATTACK", true);
  if (FirstPersonExample* p = player()) {
    p->enemyTarget = &object();
    p->enemyClose = true;
  }
}

// ---------------------------------------------------------------------------
// Scheduled calls.

void EnemyScript::SetEnemyPosition() {
  // The wait and the attack number are drawn before the distance test, so they are renewed for an
  // enemy far from the player too. attackRand runs from 0 to 8.
  Random& rnd = random();
  EnemyWait = rnd.range(0, 2);
  if (anim) anim->setInteger("attackRand", rnd.range(0, 9));
  if (!target || distanceToPlayer() > kDecisionChase) return;
  log("ImMoving");
  chasePlayer();
  if (rnd.range(0, 2) != 0) return;
  AudioSource* voice = EnemyVoiceSound.get();
  if (!voice || voice->isPlaying()) return;
  const AssetRef<AudioClip>* line =
      at(EnemyNarationClips, rnd.range(0, int32_t(EnemyNarationClips.size())), "EnemyNarationClips");
  if (!line) return;
  voice->setClip(*line);
  voice->play();
}

// Scheduled by name two seconds after a bomb or a farmer's blow; if the player is beyond
// kAlertChase by then, nothing happens.
void EnemyScript::IsPlayerNearby() {
  if (target && distanceToPlayer() <= kAlertChase) chasePlayer();
}

void EnemyScript::EnemyCollidersOff() { setCollidersEnabled(false); }
void EnemyScript::EnemyCollidersOn() { setCollidersEnabled(true); }

void EnemyScript::setCollidersEnabled(bool on) {
  for (auto& c : enemyColliders)
    if (Collider* collider = c.get()) collider->setEnabled(on);
}

// ---------------------------------------------------------------------------
// Hits.

bool EnemyScript::hurtGateOpen() { return anim && !anim->getBool("HURT") && !anim->isTag("HURT"); }

void EnemyScript::onTriggerEnter(Collider& other) {
  const std::string& tag = other.object().tag();
  if (tag == "PlayerHit") onPunch();
  if (tag == "BombExplosion") onBomb();
  if (tag == "FarmerHIT") onFarmerHit();
  if (tag == "GunHIT") onGunHit();
}

void EnemyScript::onPunch() {
  FirstPersonExample* p = player();
  Animator* playerAnim = playerAnimator();
  if (!p || !playerAnim) return;
  AudioSource* body = EnemyBodySound.get();
  // The body sound depends on CHANGEWEAPON and not on the hurt gate, so it can play for a touch
  // that takes no life.
  if (playerAnim->getBool("CHANGEWEAPON") && body && !body->isPlaying()) {
    const AssetRef<AudioClip>* clip = at(EnemyBodyHurtAudioClips,
                                         random().range(0, int32_t(EnemyBodyHurtAudioClips.size()) - 1),
                                         "EnemyBodyHurtAudioClips");
    if (clip) {
      body->setClip(*clip);
      body->play();
    }
  }
  // Touching a "PlayerHit" collider is not enough: the player's attack must be playing. The gate
  // refuses a second hit from when HURT is raised until the hurt state has ended.
  if (!playerAnim->isTag("ATTACK") || !hurtGateOpen()) return;
  anim->setInteger("enemyRand", random().range(0, 4));
  // Whole-number division: with 57 minerals the bonus is 5 and the punch takes 15.
  EnemyLife = EnemyLife - 10 - mineralBonus(*p, 10);
  hurtByPlayer();
  // Copied after the subtraction, so that the player holds the boss's current life, which is where
  // setUp reads it from.
  mirrorBossLife();
  showLife();
  BulletTime();
  EnemyIsHurt();
}

// Takes a flat 25 with no mineral bonus, so unlike the other hits it works without a player
// component.
void EnemyScript::onBomb() {
  if (!hurtGateOpen()) return;
  EnemyLife -= 25;
  hurtByPlayer();
  mirrorBossLife();
  EnemyIsHurt();
  showLife();
  invoke("IsPlayerNearby", 2);
  if (target) chasePlayer();
}

// Farmers cannot hurt a boss or the goal. For the rest, 250 minerals add 2, so the blow takes 7.
void EnemyScript::onFarmerHit() {
  FirstPersonExample* p = player();
  if (isBoss || isGoal || !p || !hurtGateOpen()) return;
  EnemyLife = EnemyLife - 5 - mineralBonus(*p, 100);
  showLife();
  EnemyIsHurt();
  invoke("IsPlayerNearby", 2);
}

void EnemyScript::onGunHit() {
  log("Being Hit");
  FirstPersonExample* p = player();
  if (!p || !hurtGateOpen()) return;
  EnemyLife = EnemyLife - 10 - mineralBonus(*p, 10);
  hurtByPlayer();
  mirrorBossLife();
  showLife();
  if (target) chasePlayer();
  EnemyIsHurt();
}

void EnemyScript::hurtByPlayer() {
  if (isGoal) sawPlayer = true;
}

// Called with anim already checked by followAnimatorState. The names must match the flags
// EnemyHitZone raises.
void EnemyScript::clearHitZones() {
  for (const char* flag : {"HURTHEAD", "HURTMIDDLE", "HURTLEG"}) anim->setBool(flag, false);
}

void EnemyScript::mirrorBossLife() {
  if (!isBoss) return;
  if (FirstPersonExample* p = player()) p->EnemyBossLife = EnemyLife;
}

void EnemyScript::EnemyIsHurt() {
  EnemyHurtSound();
  if (anim) anim->setBool("HURT", true);
  Transform& t = object().transform();
  spawnEffect(HurtObject, t.position() + Vec3(0, 1, 0), kHurtEffectSeconds);
  HurtCount = HurtCount + 1 > 2 ? 0 : HurtCount + 1;
}

void EnemyScript::EnemyHurtSound() {
  EnemyHurtCount = EnemyHurtCount + 1 > 4 ? 0 : EnemyHurtCount + 1;
  AudioSource* voice = EnemyVoiceSound.get();
  // A voice still playing holds back the blood as well as the cry. With no voice source at all the
  // blood is still spawned, and the method ends before the cry.
  if (voice && voice->isPlaying()) return;
  Random& rnd = random();
  float a = rnd.range(-1.0f, 1.0f);
  float b = rnd.range(-1.0f, 1.0f);
  spawnEffect(EnemyBloodSpill, object().transform().position() + Vec3(a, 0.01f, b), kBloodSeconds);
  const AssetRef<AudioClip>* cry =
      at(EnemyHurtAudioClips, rnd.range(0, int32_t(EnemyHurtAudioClips.size()) - 1), "EnemyHurtAudioClips");
  if (!voice || !cry) return;
  voice->setClip(*cry);
  voice->play();
}

// ---------------------------------------------------------------------------
// Bullet time: one landed punch in four slows the world; the player undoes it.

void EnemyScript::BulletTime() {
  Random& rnd = random();
  if (rnd.range(0, 4) != 0) return;
  if (const TemplateRef* blood = at(FirstBlood, rnd.range(0, int32_t(FirstBlood.size())), "FirstBlood"))
    spawnEffect(*blood, object().transform().position() + Vec3(0, 1, 0), kHurtEffectSeconds);
  FirstPersonExample* p = player();
  if (!p) return;
  p->IsBulletTime = true;
  p->BulletTimeCam = rnd.range(0, 6);
  engine().setTimeScale(kBulletTimeScale);
  if (Animator* a = playerAnimator()) a->speed = 2;
  p->MovementSpeed = 7;
  p->TimeBackToNormalInvoke();
}

void EnemyScript::TimeBackToNormal() {
  FirstPersonExample* p = player();
  if (!p) return;
  p->IsBulletTime = false;
  engine().setTimeScale(1);
  if (Animator* a = playerAnimator()) a->speed = 1;
  p->MovementSpeed = 7;
}

// ---------------------------------------------------------------------------
// The boss's ground attack, started by its animation.

void EnemyScript::ExoShooting() { invoke("ExoBullet", 0); }

// Places three effects, each drawn separately, up to 6 to the positive side of the player on x and
// z and 1 below its origin. With the player at (10, 1, 10) and draws of 2 and 5 the effect appears
// at (12, 0, 15).
void EnemyScript::ExoBullet() {
  if (!(isBoss || isGoal) || !target) return;
  Random& rnd = random();
  for (int i = 0; i < 3; ++i) {
    const TemplateRef* exo = at(ExoAttack, rnd.range(0, int32_t(ExoAttack.size())), "ExoAttack");
    float a = rnd.range(0.0f, 6.0f);
    float b = rnd.range(0.0f, 6.0f);
    if (exo) spawnEffect(*exo, target->transform().position() + Vec3(a, -1, b), kExoSeconds);
  }
}

// ---------------------------------------------------------------------------
// Death: the boss hands its successor's life and number to the player before the
// effect and the drop.

void EnemyScript::Death() {
  FirstPersonExample* p = player();
  if (p) {
    p->enemyClose = false;
    if (isBoss && p->bossIsLive) {
      // Uses the level before it is raised: a fallen boss of level 2 leaves 3000 life, and the
      // level then becomes 3.
      p->EnemyBossLife = 1000 + 1000 * p->bossLevel;
      p->bossIsLive = false;
      p->bossLevel = p->bossLevel + 1;
      if (auto* feed = engine().service<HudFeed>()) feed->say("The evening boss has fallen!");
    }
    p->IsBulletTime = false;
  }
  Transform& t = object().transform();
  spawnEffect(DeathObject, t.position() + Vec3(0, 1, 0), kHurtEffectSeconds);
  // The drop list is the player's, so without a player the enemy goes with its effect alone; an
  // empty entry in the list drops nothing.
  if (p) {
    if (const TemplateRef* drop = at(p->ToBeCreated, random().range(0, int32_t(p->ToBeCreated.size())), "ToBeCreated"))
      if (*drop) instantiate(*drop, t.position() - 2.0f * t.forward(), t.rotation());
  }
  destroy(&object());
}

// ---------------------------------------------------------------------------
// Helpers.

FirstPersonExample* EnemyScript::player() const {
  // Looked up anew at each call; null when no object is tagged as player or it has no
  // FirstPersonExample, so callers test the result.
  return target ? componentOn<FirstPersonExample>(target.get(), "target") : nullptr;
}

Animator* EnemyScript::playerAnimator() const {
  FirstPersonExample* p = player();
  return p ? p->anim.get() : nullptr;
}

// Dereferences target, so callers check it first. Height counts here, unlike in chasePlayer's
// snapshot test.
float EnemyScript::distanceToPlayer() const {
  return glm::distance(target->transform().position(), object().transform().position());
}

// A new destination is planned in the navigation's next step, and until then the
// agent reports a pending path, which holds back the attack. Renewing the snapshot of
// a player who has hardly moved would keep an enemy beside a still player from ever
// striking, so a snapshot this close to the last one asked for is kept. It is compared
// with what was asked, not with where the agent walks to: for a player standing off
// the walkable ground (on a crate, between two trunks) the two are apart, and every
// snapshot would otherwise count as new.
void EnemyScript::chasePlayer() {
  NavMeshAgent* agent = myNavAgent.get();
  if (!agent) return;
  const Vec3 snapshot = target->transform().position();
  if (asked_ && agent->hasPath() && !agent->pathPending()) {
    const Vec3 d = *asked_ - snapshot;
    // Squares are compared, 0.0625 being the limit: a move of 0.2 by 0.1 gives 0.05 and the old
    // order stands, 0.2 by 0.2 gives 0.08 and a new one is given.
    if (d.x * d.x + d.z * d.z <= kSameSnapshot * kSameSnapshot) return;
  }
  agent->setDestination(snapshot);
  asked_ = snapshot;
}

// The goal, once it has seen the player (or been hurt by it), keeps coming for it
// however far it runs; the other enemies only chase a player close by.
bool EnemyScript::comesForPlayer() {
  if (!isGoal) return false;
  if (!sawPlayer && distanceToPlayer() <= kGoalSight) sawPlayer = true;
  return sawPlayer;
}

// Called after each change of EnemyLife. The number can fall below zero: 5 less a blow of 15 shows
// -10 until Death runs.
void EnemyScript::showLife() {
  Text* label = componentOn<Text>(childOf(&object(), kLifeLabel, "life label"), "life label");
  if (label) label->setText("Life: " + std::to_string(EnemyLife));
}

// An empty template gives null and leaves DummyObject alone; otherwise the effect is destroyed
// after lifetime seconds, so callers need not keep it.
Object* EnemyScript::spawnEffect(const TemplateRef& effect, Vec3 position, float lifetime) {
  if (!effect) return nullptr;
  Object* o = instantiate(effect, position, object().transform().rotation());
  DummyObject = o;
  if (o) destroy(o, lifetime);
  return o;
}

}  // namespace nw
