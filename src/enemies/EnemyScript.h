#pragma once
// Every fighting enemy: the night's regular enemies and the evening boss (the same
// component with isBoss set in its template). It chases the player it measures
// everything against, starts attacks when it stands close and is not told to wait,
// follows the states its animator plays (stopping and switching its striking
// colliders with them), takes hits through its trigger, and at no life leaves its
// death effect and a drop behind.
//
// Layout of the template (children by index): 0 body container (one variant shown;
// on the boss child 16 is an extra part), 1 sound container (0 voice, 1 body),
// 2 the life label, 3 the bomb prop, 4 the hit zones (head, middle and legs of each
// body variant, by the same index; kept apart from the bodies, whose colliders are
// on only while the enemy strikes).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace nw {

class Animator;
class NavMeshAgent;
class AudioSource;
class FirstPersonExample;

class EnemyScript : public Component {
  NW_COMPONENT(EnemyScript)
 public:
  Ref<Animator> anim;

 private:
  Ref<Object> target;

 public:
  int32_t EnemyLife = 100;
  float speed = 5.0f;  // turn rate toward the player, radians per second

 private:
  Ref<NavMeshAgent> myNavAgent;
  int32_t HurtCount = 0;

 public:
  int32_t EnemyWait = 0;

 private:
  Ref<Object> MainCamera;

 public:
  TemplateRef DeathObject;
  bool isBoss = false;
  TemplateRef HurtObject;
  std::vector<TemplateRef> FirstBlood;
  TemplateRef EnemyBloodSpill;

 private:
  Ref<Object> DummyObject;

 public:
  int32_t enemyLevel = 0;
  int32_t showBombRand = 0;
  int32_t chosenEnemy = 0;
  int32_t EnemyHurtCount = 0;
  float animeSpeed = 1.0f;

 private:
  float enemyVoicePitch = 1.0f;
  Ref<Object> EnemyText;

 public:
  std::vector<AssetRef<AudioClip>> EnemyHurtAudioClips;
  std::vector<AssetRef<AudioClip>> EnemyBodyHurtAudioClips;
  std::vector<AssetRef<AudioClip>> EnemyNarationClips;

 private:
  Ref<AudioSource> EnemyBodySound;
  Ref<AudioSource> EnemyVoiceSound;

 public:
  Ref<Object> ThisEnemy;
  std::vector<Ref<Object>> WeaponsSword;
  std::vector<TemplateRef> ExoAttack;
  std::vector<AssetRef<Texture>> textureLists;

 private:
  std::vector<Ref<Collider>> enemyColliders;

 public:
  // The level's goal in a campaign: not the evening boss (none of its bookkeeping on
  // the player), but it fights like one. It comes for a player it has once seen or
  // been hurt by, wherever that player goes; companions' blows do not hurt it; its
  // stomps raise the boss's ground attack.
  bool isGoal = false;

 private:
  bool sawPlayer = false;

 public:
  // Seconds between chase decisions, and the reaches that trigger them.
  static constexpr float kFirstDecision = 1.0f;
  static constexpr float kDecisionInterval = 2.0f;
  static constexpr float kCloseChase = 6.0f;
  static constexpr float kDecisionChase = 10.0f;
  static constexpr float kAlertChase = 30.0f;
  // How far the level's goal sees the player: a giant on open ground, it spots a
  // player across a tile or two (and comes down from a ledge the player cannot climb).
  static constexpr float kGoalSight = 40.0f;

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void lateUpdate() override;
  void onTriggerEnter(Collider& other) override;
  void reflect(Reflector& r) override;

  void SetEnemyPosition();
  void IsPlayerNearby();
  void EnemyCollidersOff();
  void EnemyCollidersOn();
  void FootStep() {}
  void EnemyIsHurt();
  void EnemyHurtSound();
  void BulletTime();
  void TimeBackToNormal();
  void ExoShooting();
  void ExoBullet();

 private:
  FirstPersonExample* player() const;
  Animator* playerAnimator() const;
  float distanceToPlayer() const;
  void chasePlayer();
  bool comesForPlayer();
  void hurtByPlayer();
  // The hit zones' flags (head, middle, legs) are read by the hurt that begins; a
  // later hurt starts from none.
  void clearHitZones();
  bool hurtGateOpen();
  void showLife();
  void mirrorBossLife();
  void findSounds();
  void showBody();
  void collectColliders();
  void followAnimatorState();
  void facePlayer();
  void maybeStartAttack();
  void onPunch();
  void onBomb();
  void onFarmerHit();
  void onGunHit();
  void Death();
  void setCollidersEnabled(bool on);
  Object* spawnEffect(const TemplateRef& effect, Vec3 position, float lifetime);

  std::optional<Vec3> asked_;  // the last snapshot of the player given to the agent
};

}  // namespace nw
