#pragma once
// The level's goal in a campaign: the boss the world generator placed. It fights
// as an enemy of its own (the evening boss's bookkeeping on the player is left
// alone) with the life the campaign record holds for it, so the twelve bosses grow
// tougher one after another. Once it has died the victory scene follows a few
// seconds later; that scene, not this one, moves the record on to the next boss.
// The heads-up label says who the goal is and where it stands.
//
// In a death scene (the generator's deathScene set) the boss only lies there: its
// fighting and walking are switched off before they start.
//
// Sits on the WorldGenerator's object, after the generator, so the boss exists
// when this sets up and has not run its own set-up yet.
#include <string>

#include "engine/core/Object.h"
#include "progression/CampaignRecord.h"

namespace nw {

class EnemyScript;

class CampaignGoal : public Component {
  NW_COMPONENT(CampaignGoal)
 public:
  Ref<Object> goalLabel;  // a HUD text label
  std::string victoryScene = campaign::kVictoryScene;
  float victoryDelay = 3;

  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;

  void LoadVictory();

 private:
  Ref<Object> boss;
  Ref<Object> player;
  std::string bossName;
  int32_t bossIndex = 0;
  int32_t bossLife = 0;
  bool fighting = false;  // a level with a boss to beat, not a death scene
  bool beaten = false;

  void stillTheBoss(Object& copy);
  void prepareFight(EnemyScript& fighter);
  void showGoal();
  void say(const std::string& text);
  std::string whereTheBossStands() const;
};

// "north-east" and the like for a direction on the ground (+z north, +x east).
std::string compassName(float dx, float dz);

}  // namespace nw
