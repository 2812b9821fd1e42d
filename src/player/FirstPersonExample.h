#pragma once
// The player: the first-person controller (joystick movement, touchpad look, the
// jump, the camera riding on authored anchors, the reactions to the states the
// player's animator plays, the heads-up texts), the player's fists, melee weapons
// and gun, bullet time from the player's side, contacts, health, death and the
// restart of the level.
//
// It is also the level's hub: enemies, companions and props find the object tagged
// "Player" and read or write the public fields below (life, minerals, boss counters,
// bullet-time flags, the attacking enemy). Fields keep the names and the order in
// which content, `--set` and the state dump know them.
//
// The player's object carries a CharacterController, an Animator and this component.
// Its children, by index: 1 the bodies (0 to 18 the characters, one shown per run,
// 19 shown always; their colliders are the punching colliders), 2 the rotation the
// body turns back to, 3 the sound sources (voice, body, environment). Camera anchors
// sit beside the main camera: 1 unarmed, 2 jump, 3 armed, 5 to 10 bullet time.
//
// The behaviour is spread over a few files of the same class:
//   FirstPersonExample.cpp   creation, set-up, the frame, movement, look, camera, jump, HUD
//   FirstPersonWeapons.cpp   firing, shots and volleys, arming, zoom, bullet time
//   FirstPersonHealth.cpp    contacts, hurt, death, restart and the player's sounds
//   FirstPersonSchedule.cpp  the evening boss and the night waves
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/TouchControls.h"

namespace nw {

class Animator;
class AudioSource;
class CharacterController;
class Collider;
class DayNightCycle;

class FirstPersonExample : public Component {
  NW_COMPONENT(FirstPersonExample)
 public:
  // Engine entry points.
  void onCreate() override;
  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void update() override;
  void physicsStep() override;
  void onTriggerEnter(Collider& other) override;
  void reflect(Reflector& r) override;

  // Controller.
  void PlayerRotation(float horizontal, float vertical);
  void camRotation(Object* theCamObject);
  void PlayerClicked();

  // Weapons and bullet time.
  void PlayerFiring();
  void GunCameraShakeEffect();
  void TimeBackToNormalInvoke();
  void TimeBackToNormal();

  // Health.
  void StartCameraShakeEffect();

  // Every change of the mineral stock goes through here: it never goes below 0 (it
  // is the gun's power and every blow's bonus, which would turn into healing) nor
  // past the largest number it holds.
  void changeMinerals(int32_t by);
  // Takes `price` and says true, or takes nothing and says false when the stock is short.
  bool payMinerals(int32_t price);

  // The life of a night enemy made on `day` from a template with `templateLife`.
  static int32_t nightLife(int32_t templateLife, int32_t day);

 private:
  // Controller (FirstPersonExample.cpp).
  void PlayerMovement(float horizontal, float vertical);
  void PlayerCollidersOff();
  void PlayerCollidersOn();
  void StartingJump();
  void Jumping();

  // Weapons (FirstPersonWeapons.cpp).
  void ShootBullet();
  void ShootBullet2();
  void ShootBullet3();
  void ShootBulletMineral();
  void PlayerLaserShootingSound();

  // Health and sounds (FirstPersonHealth.cpp).
  void PlayerIsHurt();
  void IncreasePlayerSpeed();
  void DefaultAnimeSpeed();
  void ItemCollectSound();
  void WeaponCollectSound();
  void PlayerFoodStepSound();
  void PlayerIsHurtSound();
  void FootStep();
  void AnticipateRestart();
  void RestartLevel();
  // A short message on the HUD (a pickup, a portal, the evening boss).
  void tell(const std::string& message);

  // The steps of the frame, in the order update() runs them.
  void facing();
  void zoom();
  void showPowerLabels();
  void bulletTimeCamera();
  void aimGun();
  void runDayNightSchedule();  // FirstPersonSchedule.cpp
  void sendBossAway();
  void bringBoss();
  void raiseNightWave(DayNightCycle* cycle);
  void findGroundTiles();
  void showDayAndLife();
  void deathCheck();
  void idleReactions();
  void armedIdleReaction();
  void attackReaction();
  void rollReaction();
  void jumpReaction();
  void deathStateReaction();
  void hurtStateReaction();
  void armOrDisarm();
  void jumpButton();
  void fireButton();
  void look();

  // Contacts, one per tag of the other collider's object.
  void eatFood(Object& food);
  void enterPortal();
  void takeTimeCrystal(Object& crystal);
  void collectWeapon(Object& pickup);

  // Helpers shared by the files of this class.
  void showMissionText();
  void paintBody(Object* body);
  void setLabel(Object* labelObject, const std::string& text, const char* field);
  // Spawns a copy of `t` that destroys itself after `lifetime` seconds; it becomes DummyObject.
  Object* spawnEffect(const TemplateRef& t, Vec3 position, Quat rotation, float lifetime);
  // Plays a random clip of `clips` on `source` unless the source is busy.
  void playFrom(AudioSource* source, std::vector<AssetRef<AudioClip>>& clips, const char* field);
  DayNightCycle* dayNight();
  int32_t currentDay();
  bool stateIs(const char* tag);
  bool animBool(const char* name);
  void setAnimBool(const char* name, bool value);
  void setActive(Object* o, bool active);
  Object* anchor(int index);
  Object* bodyContainer();
  Vec3 position() const;
  Quat rotationOfPlayer() const;

  // The data model, in declaration order; private fields are the working state.
 private:
  bool binded = false;
  Ref<Object> myTransform;      // this object, whose transform the look turns
  Ref<Object> cameraTransform;  // the main camera's object, whose transform the look pitches
  Ref<CharacterController> controller;
  float rotation = 0;
  bool jump = false;
  bool prevGrounded = false;
  bool isPorjectileCube = false;
  float weapReadyTime = 0;
  bool weapReady = true;
  bool restartLevel = false;

 public:
  Ref<Animator> anim;

 private:
  bool JumpState = false;

 public:
  int32_t PlayerLife = 100;
  float MovementSpeed = 7.0f;
  int32_t jumpHeight = 25;
  static constexpr int32_t kMaterialChoices = 8;  // chosenMat is drawn below it
  int32_t chosenMat = 0;
  int32_t bossLevel = 0;
  int32_t NextLocation = 0;
  std::vector<std::string> Location;
  int32_t chosenMainEnemy = 0;

 private:
  Ref<Object> SwordHolder;
  Ref<Object> theGun;
  int32_t chosenProjectile = 0;

 public:
  Ref<Object> theMainCamera;
  std::vector<Ref<Object>> Cameras;
  Ref<Object> IdleCam;

 private:
  float speedCamera = 5.0f;
  int32_t chosenWeapon = 0;
  int32_t randomizeKarate = 0;

 public:
  int32_t playerIsHurt = 0;
  int32_t chosenPlayer = 0;
  // The colours level select offers, in its order: the saved colour paints the body.
  std::vector<AssetRef<Texture>> heroSkins;
  int32_t heroColor = -1;  // the colour shown; -1 while the body keeps its own
  float RandomX = 0;
  float RandomY = 0;
  Ref<Object> LifeText;
  Ref<Object> DayText;
  TemplateRef Enemy;
  TemplateRef BigBoss;
  TemplateRef Farmer;
  TemplateRef WeaponExplodeParticle;
  TemplateRef JumpingDustParticle;
  TemplateRef PlayerHurtParticle;
  TemplateRef CollectingFoodParticle;
  TemplateRef EnemyAppearParticle;
  TemplateRef WeaponAttackParticle;
  Ref<Object> GunPowerText;
  Ref<Object> MissionText;
  Ref<Object> PlayerPowerText;
  TemplateRef enemyBoss;
  Ref<Object> DummyEnemyBoss;
  bool bossIsLive = false;

 private:
  Ref<Object> DummyObject;

 public:
  std::vector<TemplateRef> ToBeCreated;
  std::vector<AssetRef<AudioClip>> PlayerHurtAudioClips;
  std::vector<AssetRef<AudioClip>> PlayerBodyHurtAudioClips;
  std::vector<AssetRef<AudioClip>> PlayerCollectibleAudioClips;
  std::vector<AssetRef<AudioClip>> PlayerCollectWeaponAudioClips;
  std::vector<AssetRef<AudioClip>> PlayerFootStepsAudioClips;
  std::vector<AssetRef<AudioClip>> PlayerNarationAudioClips;
  Ref<AudioSource> PlayerBodySound;
  Ref<AudioSource> PlayerVoiceSound;
  Ref<AudioSource> PlayerEnvSound;
  AssetRef<AudioClip> LaserSound;

 private:
  std::vector<Ref<Collider>> PlayerColliders;

 public:
  float theCurrentTime = 0;
  bool CreateNightEnemy = false;
  bool GUNARMED = false;
  bool IsBulletTime = false;
  int32_t BulletTimeCam = 0;
  bool TimeCrystalSpeed = false;
  bool Zooming = false;
  TemplateRef bloodSpill;
  std::vector<Ref<Object>> theTerrains;
  std::vector<Ref<Object>> thePortals;
  bool enTeredPortal = false;
  int32_t EnemyBossLife = 1000;
  std::vector<TemplateRef> Bullets;
  int32_t Mineral = 0;
  Ref<Object> enemyTarget;
  bool enemyClose = false;
  Ref<Object> localPlayer;

 private:
  // The touch controls the player reads, resolved at set-up (not part of the data model).
  AxisControl joystick_, touchpad_;
  // Game time until which no portal takes the player: the one it comes out of would
  // otherwise take it again as soon as it steps back.
  double portalRestUntil_ = 0;
  ButtonControl fireBtn_, jumpBtn_, altBtn_;
};

}  // namespace nw
