// The level's clock as the player keeps it: the evening boss, its departure at
// daybreak and the night waves, run once a frame from the player's per-frame step.
#include <cmath>

#include "enemies/EnemyScript.h"
#include "engine/core/Random.h"
#include "engine/graphics/DayNightCycle.h"
#include "player/FirstPersonExample.h"
#include "progression/Locations.h"

namespace nw {

namespace {

// Times of day at which the schedule acts.
constexpr float kDaybreak = 0.2f;
constexpr float kEvening = 0.8f;
constexpr float kNight = 0.9f;
// Spawns scatter over this many units of a ground tile, one unit above it.
constexpr float kTileSpread = 20;
constexpr float kAboveTile = 1;
constexpr float kAppearSeconds = 2;

}  // namespace

// Each step sees what the steps before it left: a boss sent away at daybreak is not
// brought back in the same frame, and a first frame past 0.9 brings boss and wave together.
void FirstPersonExample::runDayNightSchedule() {
  DayNightCycle* cycle = dayNight();
  if (!cycle) return;
  const float t = cycle->timeOfDay;
  theCurrentTime = t;
  if (t == 0 && CreateNightEnemy) CreateNightEnemy = false;
  if (t >= kDaybreak && t < kEvening && bossIsLive) sendBossAway();
  if (t >= kEvening && !bossIsLive) bringBoss();
  if (t >= kNight && !CreateNightEnemy) raiseNightWave(cycle);
}

void FirstPersonExample::sendBossAway() {
  NextLocation = random().range(0, int32_t(campaign::kLocations.size()));
  showMissionText();
  if (DummyEnemyBoss) destroy(DummyEnemyBoss.get());
  enemyClose = false;
  bossIsLive = false;
}

void FirstPersonExample::bringBoss() {
  findGroundTiles();
  Random& rnd = random();
  float a = rnd.range(0.0f, kTileSpread);
  float b = rnd.range(0.0f, kTileSpread);
  Ref<Object>* tile = at(theTerrains, NextLocation, "theTerrains");
  if (tile && *tile && enemyBoss)
    DummyEnemyBoss = instantiate(enemyBoss, (*tile)->transform().position() + Vec3(a, kAboveTile, b), rotationOfPlayer());
  bossIsLive = true;
}

void FirstPersonExample::raiseNightWave(DayNightCycle* cycle) {
  CreateNightEnemy = true;
  Random& rnd = random();
  RandomX = float(rnd.range(-10, 10));
  RandomY = float(rnd.range(-10, 10));
  findGroundTiles();
  for (Ref<Object>& tile : theTerrains) {
    float a = rnd.range(0.0f, kTileSpread);
    float b = rnd.range(0.0f, kTileSpread);
    if (!tile) continue;
    Vec3 where = tile->transform().position() + Vec3(a, kAboveTile, b);
    spawnEffect(EnemyAppearParticle, where, rotationOfPlayer(), kAppearSeconds);
    if (!Enemy) continue;
    Object* enemy = instantiate(Enemy, where, rotationOfPlayer());
    DummyObject = enemy;
    if (!enemy) continue;
    const int32_t day = cycle->currentDay;
    const float scale = float(day) * 0.1f + 1.0f;
    enemy->transform().setLocalScale(Vec3(scale));
    // The template's life grows by a tenth per day; std::nearbyint keeps halves on the even side.
    if (auto* e = componentOn<EnemyScript>(enemy, "Enemy")) {
      const float extra = float(e->EnemyLife) * 0.1f * float(day);
      e->EnemyLife = 100 + int32_t(std::nearbyint(extra));
    }
  }
}

void FirstPersonExample::findGroundTiles() {
  theTerrains.clear();
  for (Object* tile : findAllWithTag("theGround")) theTerrains.emplace_back(tile);
}

}  // namespace nw
