#pragma once
// A rescued human. It trots after the player, turns on enemies ("TheEnemy") that come
// within reach, and dies when an attacking enemy touches it while it is not
// attacking itself. Every follower that appears counts once in the campaign's saved
// "HumanSaved", at once, whatever becomes of it.
//
// Layout of the template: child 0 holds the alternative bodies (at least six; the
// last is never chosen), each with a renderer whose material has "_MainTex". The
// object carries a navigation agent, an animator (bools "Walk", "Attack", "Dead",
// integer "Level", attack states tagged "Attack") and a trigger collider.
#include <cstdint>
#include <vector>

#include "companions/Reach.h"
#include "engine/core/Object.h"

namespace nw {

class Animator;
class NavMeshAgent;

class Follower : public Component {
  NW_COMPONENT(Follower)
 public:
  // Seconds: the enemy check starts 3 s after set-up and repeats every 2 s; follow
  // orders start after 10 s and repeat every SpeedPlayerChase seconds.
  static constexpr float kFirstCheck = 3.0f;
  static constexpr float kCheckInterval = 2.0f;
  static constexpr float kFirstFollow = 10.0f;

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void update() override;
  void onTriggerStay(Collider& other) override;
  void reflect(Reflector& r) override;

  void SetDestination();
  void CheckCloseDistance();

 private:
  Ref<NavMeshAgent> myNavAgent;
  Ref<Animator> anim;
  Ref<Object> target;

 public:
  bool EnemyNear = false;

 private:
  std::vector<Ref<Object>> taggedObjects;
  Ref<Object> enemyTarget;

 public:
  float closeDistance = 4.0f;
  int32_t FollowerChildCount = 0;
  int32_t FollowerVariant = 0;
  float SpeedPlayerChase = 0.0f;  // an interval in seconds, whatever the name says
  int32_t FollowerLife = 100;
  std::vector<AssetRef<Texture>> textureLists;
  int32_t HumanSaved = 0;
  // Only a follower authored with 1 or 5 here can be killed.
  int32_t EnemyCollided = 0;

 private:
  void showBody();
  void countRescue();
  void engage(Object& enemy);
  void setBool(const char* name, bool value);

  StrikeReach reach_;
};

}  // namespace nw
