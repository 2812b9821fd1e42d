#include "generation/CampaignGoal.h"

#include <cmath>

#include "enemies/EnemyScript.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/HudFeed.h"
#include "engine/ui/Text.h"
#include "generation/WorldGenerator.h"
#include "progression/CampaignRecord.h"
#include "progression/CampaignStanding.h"
#include "engine/core/PortableMath.h"

namespace nw {

void CampaignGoal::reflect(Reflector& r) {
  r.pub("goalLabel", goalLabel);
  r.pub("victoryScene", victoryScene);
  r.pub("victoryDelay", victoryDelay);
  r.priv("boss", boss);
  r.priv("player", player);
  r.priv("bossName", bossName);
  r.priv("bossIndex", bossIndex);
  r.priv("bossLife", bossLife);
  r.priv("fighting", fighting);
  r.priv("beaten", beaten);
  NW_METHOD(r, CampaignGoal, LoadVictory);
}

void CampaignGoal::checkRules(RuleReport& r) const {
  if (!object().get<WorldGenerator>()) r.broken("", "needs a WorldGenerator on its object: the boss is the generator's");
  if (goalLabel && !goalLabel->get<Text>()) r.broken("goalLabel", "names " + goalLabel->path() + ", which has no Text");
}

void CampaignGoal::setUp() {
  auto* generator = componentOn<WorldGenerator>(&object(), "generator");
  if (!generator) return;
  boss = generator->chosenBossFinal;
  if (!boss) return;  // the generator has said what was missing
  bossName = boss->name();
  // The step whose boss stands in: the stored index may lie anywhere in 32 bits.
  bossIndex = campaign::stepOf(generator->ThechosenEnemyBoss);
  if (generator->deathScene) {
    stillTheBoss(*boss);
    return;
  }
  player = findWithTag("Player");
  fighting = true;
  if (auto* fighter = componentOn<EnemyScript>(boss, "boss")) prepareFight(*fighter);
  if (auto* feed = engine().service<HudFeed>()) feed->mark(*boss, bossName);
  showGoal();
}

// Nothing in the victory scene for the boss to fight or walk to.
void CampaignGoal::stillTheBoss(Object& copy) {
  std::vector<EnemyScript*> fighters;
  std::vector<NavMeshAgent*> walkers;
  std::vector<TextElement*> labels;  // no life to show
  copy.getAllInChildren(fighters, true);
  copy.getAllInChildren(walkers, true);
  copy.getAllInChildren(labels, true);
  for (auto* f : fighters) f->setEnabled(false);
  for (auto* w : walkers) w->setEnabled(false);
  for (auto* l : labels) l->setEnabled(false);
  boss.reset();
}

// The record names the life of the boss it points at; a store that never had a
// campaign (a level started directly) falls back to the life that index would get.
void CampaignGoal::prepareFight(EnemyScript& fighter) {
  SettingsStore& store = engine().settings();
  bossLife = store.getInt(campaign::kDravonelLife);
  if (bossLife <= 0) bossLife = campaign::bossLife(bossIndex);
  fighter.isBoss = false;
  fighter.isGoal = true;
  fighter.EnemyLife = bossLife;
}

void CampaignGoal::update() {
  if (!fighting || beaten) return;
  // The boss's own death step destroys it at no life; either sign will do.
  auto* fighter = boss ? boss->get<EnemyScript>() : nullptr;
  if (boss && (!fighter || fighter->EnemyLife > 0)) {
    showGoal();
    return;
  }
  beaten = true;
  say(bossName + " is beaten!");
  log("Campaign boss beaten");
  invoke("LoadVictory", victoryDelay);
}

void CampaignGoal::LoadVictory() { engine().loadScene(victoryScene); }

void CampaignGoal::showGoal() {
  auto* fighter = boss ? boss->get<EnemyScript>() : nullptr;
  std::string life = fighter ? std::to_string(fighter->EnemyLife) : "?";
  // Said as the campaign's step, in level select's words, so it is not taken for
  // the mission's count of evening bosses beaten in this level.
  const CampaignStanding step{CampaignStanding::Kind::UnderWay, bossIndex};
  say("Campaign " + step.step() + ": defeat " + bossName + " (life " + life + ") - " + whereTheBossStands());
}

void CampaignGoal::say(const std::string& text) {
  if (!goalLabel) return;
  if (auto* label = goalLabel->get<Text>()) label->setText(text);
}

std::string CampaignGoal::whereTheBossStands() const {
  if (!boss) return "gone";
  Vec3 b = boss->transform().position();
  if (!player) {
    return "at " + std::to_string(int(std::lround(b.x))) + ", " + std::to_string(int(std::lround(b.z)));
  }
  Vec3 d = b - player->transform().position();
  float distance = std::sqrt(d.x * d.x + d.z * d.z);
  if (distance < 3) return "right here";
  return std::to_string(int(std::lround(distance))) + " m " + compassName(d.x, d.z);
}

std::string compassName(float dx, float dz) {
  static const char* names[] = {"north", "north-east", "east", "south-east",
                                "south", "south-west", "west", "north-west"};
  float degrees = glm::degrees(pmath::atan2(dx, dz));  // 0 north, 90 east
  int sector = int(std::lround(degrees / 45.0f)) & 7;
  return names[sector];
}

}  // namespace nw
