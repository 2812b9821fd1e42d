#include "companions/Follower.h"

#include <limits>

#include "companions/Reach.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/settings/SettingsStore.h"
#include "progression/CampaignRecord.h"

namespace nw {

namespace {
// The body shown by the one variant that follows on a fixed beat.
constexpr int32_t kSteadyVariant = 5;
constexpr float kSteadyInterval = 5.0f;

// Followers tag their own strikes "Attack"; the game's fighting enemies tag theirs
// "ATTACK". Either is an enemy striking: held to "Attack" alone, no enemy of the game
// could ever kill a follower.
bool isStriking(Animator& enemy) {
  const std::string& tag = enemy.currentStateTag();
  return tag == "Attack" || tag == "ATTACK";
}
}  // namespace

void Follower::reflect(Reflector& r) {
  r.priv("myNavAgent", myNavAgent);
  r.priv("anim", anim);
  r.priv("target", target);
  r.pub("EnemyNear", EnemyNear);
  r.priv("taggedObjects", taggedObjects);
  r.priv("enemyTarget", enemyTarget);
  r.pub("closeDistance", closeDistance);
  r.pub("FollowerChildCount", FollowerChildCount);
  r.pub("FollowerVariant", FollowerVariant);
  r.pub("SpeedPlayerChase", SpeedPlayerChase);
  r.pub("FollowerLife", FollowerLife);
  r.pub("textureLists", textureLists);
  r.pub("HumanSaved", HumanSaved);
  r.pub("EnemyCollided", EnemyCollided);
  NW_METHOD(r, Follower, SetDestination);
  NW_METHOD(r, Follower, CheckCloseDistance);
}

void Follower::checkRules(RuleReport& r) const {
  rules::needsOnObject<NavMeshAgent>(r, *this);
  rules::needsOnObject<Animator>(r, *this);
  rules::needs(r, "textureLists", textureLists, 1);
  // The steady follower's body is put away whichever body is drawn.
  if (const Object* bodies = rules::needsChild(r, object(), 0, "the body container"))
    rules::needsChild(r, *bodies, kSteadyVariant, "the steady body");
}

void Follower::setUp() {
  myNavAgent = componentOn<NavMeshAgent>(&object(), "myNavAgent");
  anim = componentOn<Animator>(&object(), "anim");
  target = findWithTag("Player");
  showBody();
  countRescue();
  const int32_t level = random().range(1, 15);
  if (anim) anim->setInteger("Level", level);
  invokeRepeating("CheckCloseDistance", kFirstCheck, kCheckInterval);
  SpeedPlayerChase = FollowerVariant == kSteadyVariant ? kSteadyInterval : random().range(5.0f, 10.0f);
  invokeRepeating("SetDestination", kFirstFollow, SpeedPlayerChase);
}

void Follower::showBody() {
  Object* bodies = childOf(&object(), 0, "body container");
  FollowerChildCount = bodies ? int32_t(bodies->childCount()) : 0;
  // The last body is never drawn.
  FollowerVariant = random().range(0, FollowerChildCount - 1);
  if (Object* steady = childOf(bodies, kSteadyVariant, "body")) steady->setActive(false);
  Object* shown = childOf(bodies, FollowerVariant, "body");
  if (shown) shown->setActive(true);
  // Nor is the last skin; a list of one always gives that one.
  const int32_t skin = random().range(0, int32_t(textureLists.size()) - 1);
  AssetRef<Texture>* texture = at(textureLists, skin, "textureLists");
  auto* renderer = componentOn<MeshRenderer>(shown, "body renderer");
  if (texture && renderer) renderer->material()->textures["_MainTex"] = *texture;
}

void Follower::countRescue() {
  // Saved at once: a follower that dies (or a game that quits) a moment later still counts.
  // The count stops at the largest number the record holds rather than wrapping round.
  SettingsStore& store = engine().settings();
  const int32_t saved = store.getInt(campaign::kHumanSaved);
  store.setInt(campaign::kHumanSaved, saved < std::numeric_limits<int32_t>::max() ? saved + 1 : saved);
  store.save();
}

void Follower::update() {
  reach_.set(object(), anim && anim->isTag("Attack"));
  if (NavMeshAgent* agent = myNavAgent.get()) {
    if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance) setBool("Walk", false);
    if (anim && anim->getBool("Dead")) agent->setStopped(true);
  }
}

void Follower::SetDestination() {
  if (EnemyNear || !target || !myNavAgent) return;
  myNavAgent->setDestination(target->transform().position());
  setBool("Walk", true);
}

void Follower::CheckCloseDistance() {
  setBool("Attack", false);
  taggedObjects.clear();
  for (Object* enemy : findAllWithTag("TheEnemy")) taggedObjects.emplace_back(enemy);
  const Vec3 here = object().transform().position();
  // The follow orders pause while any enemy is near; once the last of them has died
  // (or walked off) the follower goes back to the player at once.
  const bool wasNear = EnemyNear;
  EnemyNear = false;
  for (Ref<Object>& enemy : taggedObjects) {
    if (!enemy || glm::distance(here, enemy->transform().position()) > closeDistance) continue;
    engage(*enemy);
    EnemyNear = true;
  }
  if (wasNear && !EnemyNear) SetDestination();
}

void Follower::engage(Object& enemy) {
  NavMeshAgent* agent = myNavAgent.get();
  if (!agent) return;
  const Vec3 at = enemy.transform().position();
  const bool inReach = reachedByLastOrder(*agent);
  agent->setDestination(at);
  setBool("Walk", true);
  if (!inReach) return;
  setBool("Walk", false);
  faceOnTheLevel(object(), at);
  setBool("Attack", true);
}

void Follower::onTriggerStay(Collider& other) {
  Object& enemy = other.object();
  if (enemy.tag() != "TheEnemy") return;
  auto* enemyAnim = enemy.get<Animator>();
  if (!enemyAnim || !isStriking(*enemyAnim)) return;
  if (!anim || anim->isTag("Attack")) return;  // busy striking, it cannot be struck down
  if (EnemyCollided != 1 && EnemyCollided != 5) return;
  anim->setBool("Dead", true);
}

void Follower::setBool(const char* name, bool value) {
  if (anim) anim->setBool(name, value);
}

}  // namespace nw
