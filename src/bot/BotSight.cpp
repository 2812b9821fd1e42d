/*
 * Turns the live scene into a snapshot of plain values for the bot. BotSight::of finds objects by
 * tag, reads their components and copies out positions, life and animator states, so the result
 * holds no pointer into the scene. The goal label has to be read before the enemies, because
 * seeEnemies marks the boss by comparing object names with the name cut from that label. goal and
 * nearestEnemy then search the copied list alone.
 */
#include "bot/BotSight.h"

#include <limits>

#include "enemies/EnemyScript.h"
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/graphics/DayNightCycle.h"
#include "engine/ui/Text.h"
#include "player/FirstPersonExample.h"

namespace nw {

namespace {

bool visible(const Object* o) { return o && o->activeInHierarchy() && !o->destroyRequested(); }

std::optional<SeenPlayer> seePlayer(const Scene& scene) {
  Object* body = scene.findWithTag("Player");
  if (!visible(body)) return std::nullopt;
  auto* fp = body->get<FirstPersonExample>();
  Animator* anim = fp ? fp->anim.get() : nullptr;
  if (!fp || !anim) return std::nullopt;  // not set up yet
  SeenPlayer p;
  const Transform& t = body->transform();
  p.position = t.position();
  p.forward = t.forward();
  // Without a main camera the body's own position and heading stand in for the eye and the look
  // direction.
  p.eye = p.position;
  p.lookDirection = p.forward;
  if (Object* camera = fp->theMainCamera.get()) {
    p.eye = camera->transform().position();
    p.lookDirection = camera->transform().forward();
  }
  p.life = fp->PlayerLife;
  p.minerals = fp->Mineral;
  p.gunArmed = anim->getBool("GUNARMED");
  p.meleeWeapon = anim->getBool("CHANGEWEAPON");
  p.idle = anim->isTag("IDLE");
  p.gunIdle = anim->isTag("GUNIDLE");
  p.attacking = anim->isTag("ATTACK");
  p.dying = anim->isTag("DEATH") || anim->getBool("DEATH");
  return p;
}

void seeEnemies(const Scene& scene, BotSight& s) {
  for (Object* o : scene.findAllWithTag("TheEnemy")) {
    if (!visible(o)) continue;
    auto* e = o->get<EnemyScript>();
    if (!e || !e->enabled() || e->EnemyLife <= 0) continue;
    SeenEnemy seen;
    seen.position = o->transform().position();
    seen.life = e->EnemyLife;
    seen.size = o->transform().localScale().y;
    // The empty check matters: without it an object with an empty name would count as the goal
    // whenever the label names no boss.
    seen.isGoal = !s.goalName.empty() && o->name() == s.goalName;
    seen.attacking = e->anim && e->anim->isTag("ATTACK");
    s.enemies.push_back(seen);
  }
}

void seeAll(const Scene& scene, const std::string& tag, std::vector<Vec3>& out) {
  for (Object* o : scene.findAllWithTag(tag))
    if (visible(o)) out.push_back(o->transform().position());
}

}  // namespace

// In "GOAL: defeat Rotking (boss 1/12, ...)" the lead is found at 6, so the name starts at 13; "
// (" follows at 20, which leaves 7 characters, "Rotking". Without a " (" the rest of the label is
// the name.
std::string goalNameIn(const std::string& label) {
  const std::string lead = "defeat ";
  size_t at = label.find(lead);
  if (at == std::string::npos) return "";
  at += lead.size();
  size_t end = label.find(" (", at);
  return label.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

BotSight BotSight::of(const Scene& scene) {
  BotSight s;
  s.player = seePlayer(scene);
  if (Object* label = scene.findWithTag("GoalText"))
    if (auto* text = label->get<Text>()) s.goalName = goalNameIn(text->text);
  seeEnemies(scene, s);
  seeAll(scene, "Food", s.food);
  seeAll(scene, "WeaponCollect", s.weapons);
  seeAll(scene, "theGround", s.tiles);
  if (Object* sky = scene.findWithTag("DayAndNight"))
    if (auto* cycle = sky->get<DayNightCycle>()) {
      s.dayLength = cycle->dayLength;
      s.timeOfDay = cycle->timeOfDay;
      s.day = cycle->currentDay;
    }
  return s;
}

const SeenEnemy* BotSight::goal() const {
  for (const SeenEnemy& e : enemies)
    if (e.isGoal) return &e;
  return nullptr;
}

const SeenEnemy* BotSight::nearestEnemy(Vec3 from, float range) const {
  const SeenEnemy* best = nullptr;
  // The limit shrinks to the best distance so far. An enemy exactly at `range` still counts, and
  // of two equally near the later one wins. The result points into `enemies`, so it must not
  // outlive the snapshot.
  float bestDistance = range > 0 ? range : std::numeric_limits<float>::max();
  for (const SeenEnemy& e : enemies) {
    float d = glm::length(e.position - from);
    if (d <= bestDistance) {
      best = &e;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace nw
