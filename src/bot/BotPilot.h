#pragma once
// The bot's thumbs: from what it sees (BotSight) to the on-screen controls a player
// would touch. One decision per frame, in this order of need: an enemy within reach
// is fought; low life sends it to the nearest food; empty hands to a weapon lying
// near; otherwise it hunts the campaign boss the goal label names. The gun is drawn
// whenever there are minerals to shoot with and put away when they run out, so the
// fists take over (kept to melee, it never draws it).
//
// Long ways are walked along the navigation mesh's path (the way a player knows the
// roads), short ones straight; a body that stops making headway jumps and sidesteps,
// and a fight that takes no life off its enemy goes up to it along the mesh.
// Nothing here draws random numbers: the same scene gives the same thumbs.
#include <functional>
#include <string>
#include <vector>

#include "bot/BotSight.h"

namespace nw {

// One frame of touch input.
struct Thumbs {
  Vec2 joystick{0};  // x strafes right, y walks forward
  Vec2 touchpad{0};  // x turns right, y looks up; 12 degrees a unit per frame
  bool fire = false;  // held
  bool jump = false;  // pressed this frame
  bool alt = false;   // pressed this frame: draws or puts away the gun
};

class BotPilot {
 public:
  // Corners of a walkable way from one point to another; false when there is none.
  using PathFinder = std::function<bool(Vec3 from, Vec3 to, std::vector<Vec3>& corners)>;

  // Fastest a thumb turns the view, in touchpad units per frame (12 degrees a unit).
  static constexpr float kMaxTurn = 0.6f;
  static constexpr float kMaxPitch = 0.4f;
  static constexpr float kEngageRange = 9;   // an enemy this close is fought, whatever the plan
  static constexpr float kPunchReach = 0.5f;
  static constexpr float kGunRange = 24;
  static constexpr float kHungry = 50;       // life under which food comes first
  static constexpr float kFoodSearch = 90;
  static constexpr float kWeaponSearch = 20;
  // Minerals it takes to draw the gun (it is put away at none): the farmers' trickle
  // of one at a time would otherwise have the bot drawing and holstering all fight.
  static constexpr int32_t kGunDraw = 10;
  // Rest between two swings: the fist leaves the enemy and comes back into it, which
  // is what lands a blow; a rest shorter than a physics step would go unnoticed.
  static constexpr float kSwingRest = 0.12f;
  static constexpr float kCircleTurn = 4;  // seconds before circling the other way
  // An errand that gets no metre nearer in this long is given up for kShunFor seconds.
  static constexpr float kErrandPatience = 8;
  static constexpr float kShunFor = 60;
  // A fight that takes no life off the enemy in this long is taken to the enemy
  // along the walkable ways for kPressInFor seconds.
  static constexpr float kFightPatience = 5;
  static constexpr float kPressInFor = 4;

  // What it fights with: anything it has, or fists and melee weapons alone (the gun
  // stays put away, as a player who never learnt it would play).
  enum class Weapons { Any, Melee };
  // "any" or "melee"; false for anything else.
  static bool parseWeapons(const std::string& name, Weapons& out);

  explicit BotPilot(PathFinder paths = {}) : paths_(std::move(paths)) {}
  void fightWith(Weapons w) { weapons_ = w; }
  Weapons weapons() const { return weapons_; }

  // `dt`: game seconds since the last call.
  Thumbs decide(const BotSight& sight, float dt);
  // What it is doing, for the log ("fight", "eat", "arm", "hunt", ...).
  const std::string& doing() const { return doing_; }
  void reset();

  // The signed angle on the ground, in degrees, from a body facing `forward` at
  // `from` to the way toward `to` (positive: to the right, where touchpad x turns).
  static float yawError(Vec3 forward, Vec3 from, Vec3 to);
  static float turnInput(float degrees);
  // Touchpad y that brings a view looking along `look` to the elevation of `to`.
  static float pitchInput(Vec3 look, Vec3 eye, Vec3 to);

 private:
  void handleGun(const SeenPlayer& p, Thumbs& t, float dt);
  void fight(const SeenPlayer& p, const SeenEnemy& e, Thumbs& t, float dt);
  void watchFight(const SeenEnemy& e, float dt);
  void steerAlong(const SeenPlayer& p, Vec3 target, Thumbs& t, float dt);
  void walkTo(const SeenPlayer& p, Vec3 target, Thumbs& t, float dt);
  Vec3 nextWaypoint(const SeenPlayer& p, Vec3 target, float dt);
  void keepHeadway(const SeenPlayer& p, Thumbs& t, float dt);
  void level(const SeenPlayer& p, Thumbs& t);
  const Vec3* nearest(const std::vector<Vec3>& points, Vec3 from, float range) const;
  bool shunned(Vec3 point) const;
  void watchErrand(const SeenPlayer& p, const Vec3* target, float dt);

  PathFinder paths_;
  Weapons weapons_ = Weapons::Any;
  std::string doing_ = "wait";
  // The way being walked.
  std::vector<Vec3> route_;
  Vec3 routeTarget_{1e9f};
  float sinceRoute_ = 0;
  // Headway: where the body stood a while ago, and how long a sidestep lasts.
  Vec3 lastMark_{1e9f};
  float sinceMark_ = 0;
  float unstick_ = 0;
  int unstickSide_ = 1;
  float altCooldown_ = 0;
  float sinceSwing_ = 0;  // game seconds since a swing last played
  float circleFor_ = 0;  // game seconds circling the enemy one way
  int circleSide_ = 1;
  bool wantsToWalk_ = false;
  // The fight under way: where the enemy stood, its life, how long that life has not
  // dropped, and what is left of a walk up to it.
  Vec3 fightAt_{1e9f};
  int32_t fightLife_ = 0;
  float fightFor_ = 0;
  float pressIn_ = 0;
  // The errand under way and the ones given up.
  struct Shunned {
    Vec3 at;
    float left;
  };
  std::vector<Shunned> shunned_;
  Vec3 errand_{1e9f};
  float errandBest_ = 1e9f;
  float errandFor_ = 0;
};

}  // namespace nw
