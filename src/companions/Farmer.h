#pragma once
// A farmer: wanders with the player, walks to a mine entrance ("MINEENTRANCE") that
// comes near and then mines for the rest of the level, its mining animation adding
// to the player's minerals through AddingMineral. On the way it turns on enemies
// ("Enemy") that come close. Every second it also refreshes the HUD's mineral counter
// (the label tagged "MINERALTEXT").
//
// Layout of the template: children 0 to 8 are the alternative bodies, child 9 is
// worn by every farmer. The object carries a navigation agent, an animator (bools
// "ATTACK", "RUN", "MINING", attack states tagged "ATTACK") and a trigger collider.
#include <cstdint>
#include <vector>

#include "companions/Reach.h"
#include "engine/core/Object.h"

namespace nw {

class Animator;
class FirstPersonExample;
class NavMeshAgent;

class Farmer : public Component {
  NW_COMPONENT(Farmer)
 public:
  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void reflect(Reflector& r) override;

  void CheckFARM();
  // Called by name from the mining animation: one mineral per call.
  void AddingMineral();
  void FootStep() {}

 private:
  Ref<NavMeshAgent> myNavAgent;
  Ref<Animator> anim;
  Ref<Object> target;
  std::vector<Ref<Object>> taggedObjects;
  std::vector<Ref<Object>> taggedEnemyObjects;
  float closeDistance = 6.0f;
  float closeDistanceTarget = 10.0f;
  bool SawMINERAL = false;
  bool SawENEMY = false;
  bool MINING = false;

 public:
  Ref<Object> MINERALTEXT;
  int32_t chosenMiner = 0;

  // Beyond this distance from the player a farmer ignores mines and enemies.
  static constexpr float kPlayerRange = 35.0f;

 private:
  void showBody();
  FirstPersonExample* player();
  void showMinerals(const FirstPersonExample& player);
  void lookForMines(Vec3 here);
  void lookForEnemies(Vec3 here);
  void setBool(const char* name, bool value);

  StrikeReach reach_;
};

}  // namespace nw
