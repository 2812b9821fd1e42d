#include "bot/BotPilot.h"
#include "engine/core/PortableMath.h"

#include <algorithm>
#include <cmath>

#include "player/LookRate.h"

namespace nw {

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
float flatDistance(Vec3 a, Vec3 b) { return glm::length(flat(b - a)); }

}  // namespace

// The errand under way counts as half as far as it is: the way to it may bend away
// for a while, and a thing just out of range must not turn the bot back and forth.
const Vec3* BotPilot::nearest(const std::vector<Vec3>& points, Vec3 from, float range) const {
  const Vec3* best = nullptr;
  float bestDistance = range;
  for (const Vec3& p : points) {
    if (shunned(p)) continue;
    float d = flatDistance(from, p);
    if (flatDistance(p, errand_) < 0.5f) d *= 0.5f;
    if (d <= bestDistance) {
      best = &p;
      bestDistance = d;
    }
  }
  return best;
}

bool BotPilot::shunned(Vec3 point) const {
  for (const Shunned& s : shunned_)
    if (flatDistance(s.at, point) < 0.5f) return true;
  return false;
}

// An errand (food, a weapon) that brings the body no nearer for a while is out of
// reach from here: a ledge, a pickup inside a rock. It is left alone for a minute.
// Time spent on other things (a fight, a stretch of the hunt) does not count, nor
// does it wipe out the errand's best: an errand taken up again and again without
// getting nearer is given up all the same.
void BotPilot::watchErrand(const SeenPlayer& p, const Vec3* target, float dt) {
  for (Shunned& s : shunned_) s.left -= dt;
  std::erase_if(shunned_, [](const Shunned& s) { return s.left <= 0; });
  if (!target) return;
  if (flatDistance(*target, errand_) > 0.5f) {
    errand_ = *target;
    errandBest_ = 1e9f;
    errandFor_ = 0;
  }
  float d = flatDistance(p.position, *target);
  errandFor_ += dt;
  if (d < errandBest_ - 1) {
    errandBest_ = d;
    errandFor_ = 0;
  }
  if (errandFor_ > kErrandPatience) {
    shunned_.push_back({*target, kShunFor});
    errandBest_ = 1e9f;
    errandFor_ = 0;
  }
}

float BotPilot::yawError(Vec3 forward, Vec3 from, Vec3 to) {
  Vec3 f = flat(forward), d = flat(to - from);
  if (glm::length(f) < 1e-6f || glm::length(d) < 1e-6f) return 0;
  f = glm::normalize(f);
  d = glm::normalize(d);
  // The player turns right-handed about up, which carries +z (ahead) to +x (right).
  float cross = f.z * d.x - f.x * d.z;
  return glm::degrees(pmath::atan2(cross, glm::dot(f, d)));
}

float BotPilot::turnInput(float degrees) { return std::clamp(degrees / kLookDegreesPerUnit, -kMaxTurn, kMaxTurn); }

float BotPilot::pitchInput(Vec3 look, Vec3 eye, Vec3 to) {
  Vec3 d = to - eye;
  float ground = glm::length(flat(d));
  if (ground < 1e-4f || glm::length(look) < 1e-6f) return 0;
  float want = glm::degrees(pmath::atan2(d.y, ground));
  float now = glm::degrees(pmath::asin(std::clamp(glm::normalize(look).y, -1.0f, 1.0f)));
  return std::clamp((want - now) / kLookDegreesPerUnit, -kMaxPitch, kMaxPitch);
}

void BotPilot::reset() {
  route_.clear();
  routeTarget_ = Vec3(1e9f);
  sinceRoute_ = 0;
  lastMark_ = Vec3(1e9f);
  sinceMark_ = 0;
  unstick_ = 0;
  altCooldown_ = 0;
  shunned_.clear();
  errand_ = Vec3(1e9f);
  errandBest_ = 1e9f;
  errandFor_ = 0;
  fightAt_ = Vec3(1e9f);
  fightLife_ = 0;
  fightFor_ = 0;
  pressIn_ = 0;
  doing_ = "wait";
}

Thumbs BotPilot::decide(const BotSight& sight, float dt) {
  Thumbs t;
  wantsToWalk_ = false;
  if (!sight.player || sight.player->dying) {
    doing_ = sight.player ? "down" : "wait";
    return t;
  }
  const SeenPlayer& p = *sight.player;
  handleGun(p, t, dt);
  const SeenEnemy* threat = sight.nearestEnemy(p.position, kEngageRange);
  const Vec3* food = nearest(sight.food, p.position, kFoodSearch);
  const Vec3* snack = nearest(sight.food, p.position, 8);
  const Vec3* weapon = p.meleeWeapon ? nullptr : nearest(sight.weapons, p.position, kWeaponSearch);
  const Vec3* errand = nullptr;
  if (threat) {
    doing_ = threat->isGoal ? "fight boss" : "fight";
    fight(p, *threat, t, dt);
  } else if (food && float(p.life) < kHungry) {
    doing_ = "eat";
    errand = food;
    walkTo(p, *food, t, dt);
  } else if (weapon) {
    doing_ = "take weapon";
    errand = weapon;
    walkTo(p, *weapon, t, dt);
  } else if (snack && p.life < 150) {
    doing_ = "eat";
    errand = snack;
    walkTo(p, *snack, t, dt);
  } else if (const SeenEnemy* boss = sight.goal()) {
    doing_ = "hunt";
    walkTo(p, boss->position, t, dt);
  } else {
    doing_ = "wait";
    level(p, t);
  }
  watchErrand(p, errand, dt);
  keepHeadway(p, t, dt);
  return t;
}

bool BotPilot::parseWeapons(const std::string& name, Weapons& out) {
  if (name == "any") out = Weapons::Any;
  else if (name == "melee") out = Weapons::Melee;
  else return false;
  return true;
}

// Minerals are the gun's shots: draw it while there are some, fists when there are none.
void BotPilot::handleGun(const SeenPlayer& p, Thumbs& t, float dt) {
  altCooldown_ = std::max(0.0f, altCooldown_ - dt);
  if (altCooldown_ > 0) return;
  const bool any = weapons_ == Weapons::Any;
  const bool draw = any && p.minerals >= kGunDraw;
  const bool keep = any && p.minerals > 0;
  if ((draw && !p.gunArmed && p.idle) || (!keep && p.gunArmed && p.gunIdle)) {
    t.alt = true;
    altCooldown_ = 0.5f;
  }
}

void BotPilot::fight(const SeenPlayer& p, const SeenEnemy& e, Thumbs& t, float dt) {
  sinceSwing_ = p.attacking ? 0.0f : sinceSwing_ + dt;
  watchFight(e, dt);
  Vec3 chest = e.position + Vec3(0, 0.9f * e.size, 0);
  float err = yawError(p.forward, p.position, e.position);
  float d = flatDistance(p.position, e.position);
  t.touchpad = {turnInput(err), pitchInput(p.lookDirection, p.eye, chest)};
  // The fist reaches about a metre ahead; an enemy's body is some 0.7 m wide a unit of size.
  float reach = kPunchReach + 0.7f * e.size;
  if (p.gunArmed) {
    // Shots leave from the camera, which sits off the body: aimed from there, they
    // pass through the enemy even a few steps away.
    float aim = yawError(p.lookDirection, p.eye, e.position);
    t.touchpad.x = turnInput(aim);
    if (pressIn_ > 0) steerAlong(p, e.position, t, dt);
    // Keep a few steps off and shoot; back away from a body that comes too close.
    else if (d > 8) t.joystick.y = std::abs(aim) < 45 ? 1.0f : 0.0f;
    else if (d < 3) t.joystick.y = -1;
    t.fire = p.minerals > 0 && std::abs(aim) < 6 && d < kGunRange;
  } else {
    if (pressIn_ > 0 && d > reach) steerAlong(p, e.position, t, dt);
    else if (d > reach * 0.8f) t.joystick.y = std::abs(err) < 45 ? 1.0f : 0.2f;
    // Step back through each swing and circle the enemy, so that the next one comes
    // into it afresh and from another side: blows into the same spot stop landing.
    if (p.attacking) t.joystick.y = -0.35f;
    circleFor_ += dt;
    if (circleFor_ > kCircleTurn) {
      circleFor_ = 0;
      circleSide_ = -circleSide_;
    }
    t.joystick.x = 0.6f * float(circleSide_);
    // One tap a swing: a blow lands as the fist comes into the enemy, so the button
    // goes up once the swing plays and down again after a rest.
    t.fire = d < reach && std::abs(err) < 30 && !p.attacking && sinceSwing_ >= kSwingRest;
  }
  wantsToWalk_ = t.joystick.y > 0.5f && !t.fire;
}

// A fight that takes no life off the enemy for a while is held up by something the
// straight line does not show: a trunk between gun and enemy, a body wedged between
// two rocks, an enemy that cannot find a way to where the player stands. The bot
// then goes to the enemy along the walkable ways for a few seconds.
void BotPilot::watchFight(const SeenEnemy& e, float dt) {
  pressIn_ = std::max(0.0f, pressIn_ - dt);
  bool another = flatDistance(e.position, fightAt_) > 3 || e.life > fightLife_;
  fightAt_ = e.position;
  if (another || e.life < fightLife_) {
    fightLife_ = e.life;
    fightFor_ = 0;
    if (another) pressIn_ = 0;
    return;
  }
  fightFor_ += dt;
  if (fightFor_ < kFightPatience) return;
  fightFor_ = 0;
  pressIn_ = kPressInFor;
  route_.clear();
}

// Turns toward the next corner of the way to `target` and walks, slowly while the
// corner is well off to one side.
void BotPilot::steerAlong(const SeenPlayer& p, Vec3 target, Thumbs& t, float dt) {
  Vec3 next = nextWaypoint(p, target, dt);
  float err = yawError(p.forward, p.position, next);
  t.touchpad.x = turnInput(err);
  t.joystick.y = std::abs(err) < 50 ? 1.0f : 0.25f;
}

void BotPilot::level(const SeenPlayer& p, Thumbs& t) {
  t.touchpad.y = pitchInput(p.lookDirection, p.eye, p.eye + p.forward * 10.0f - Vec3(0, 0.8f, 0));
}

void BotPilot::walkTo(const SeenPlayer& p, Vec3 target, Thumbs& t, float dt) {
  steerAlong(p, target, t, dt);
  level(p, t);
  wantsToWalk_ = true;
}

Vec3 BotPilot::nextWaypoint(const SeenPlayer& p, Vec3 target, float dt) {
  sinceRoute_ += dt;
  bool moved = flatDistance(routeTarget_, target) > 2;
  if (paths_ && (moved || sinceRoute_ > 1.0f || route_.empty())) {
    route_.clear();
    if (!paths_(p.position, target, route_)) route_.clear();
    routeTarget_ = target;
    sinceRoute_ = 0;
  }
  while (!route_.empty() && flatDistance(p.position, route_.front()) < 1.2f) route_.erase(route_.begin());
  // The mesh keeps a body's width from walls; the last corner is short of the thing itself.
  if (route_.size() <= 1) return target;
  return route_.front();
}

// A walk that makes no headway for a second (a trunk, a step, a wall) gets a jump and
// a sidestep, to alternating sides.
void BotPilot::keepHeadway(const SeenPlayer& p, Thumbs& t, float dt) {
  if (unstick_ > 0) {
    unstick_ -= dt;
    t.joystick = {float(unstickSide_), 0.6f};
    t.fire = false;
    return;
  }
  sinceMark_ += dt;
  if (!wantsToWalk_ || lastMark_.x > 1e8f) {
    lastMark_ = p.position;
    sinceMark_ = 0;
    return;
  }
  if (sinceMark_ < 1.0f) return;
  bool stuck = flatDistance(lastMark_, p.position) < 1.0f;
  lastMark_ = p.position;
  sinceMark_ = 0;
  if (!stuck) return;
  unstick_ = 0.6f;
  unstickSide_ = -unstickSide_;
  t.jump = true;
  route_.clear();
}

}  // namespace nw
