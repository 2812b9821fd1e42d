/*
 * Runs a companion on two clocks: a once-a-second check picks where the agent walks, and the frame
 * step turns the agent's and animator's state into flags and strike colliders. setUp must have
 * found the object tagged "Player" before the check can do anything, since distances, minerals and
 * the counter all go through it. The check raises SawMINERAL or SawENEMY, and following the player
 * is the fallback when neither is up. Touching a mine entrance sets MINING, after which the check
 * stops giving orders and the animation brings in minerals through AddingMineral.
 */
#include "companions/Farmer.h"

#include "companions/Reach.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "player/FirstPersonExample.h"

namespace nw {

namespace {
// Serves as the exclusive top of the draw in showBody, so chosenMiner runs from 0 to 8 and child
// 9, the shared part, is not drawn as a body.
constexpr int32_t kBodyCount = 9;
constexpr int kSharedPart = 9;
}  // namespace

// setUp schedules CheckFARM by its string name and the mining animation calls AddingMineral the
// same way, so renaming a method means changing those names too.
void Farmer::reflect(Reflector& r) {
  r.priv("myNavAgent", myNavAgent);
  r.priv("anim", anim);
  r.priv("target", target);
  r.priv("taggedObjects", taggedObjects);
  r.priv("taggedEnemyObjects", taggedEnemyObjects);
  r.priv("closeDistance", closeDistance);
  r.priv("closeDistanceTarget", closeDistanceTarget);
  r.priv("SawMINERAL", SawMINERAL);
  r.priv("SawENEMY", SawENEMY);
  r.priv("MINING", MINING);
  r.pub("MINERALTEXT", MINERALTEXT);
  r.pub("chosenMiner", chosenMiner);
  NW_METHOD(r, Farmer, CheckFARM);
  NW_METHOD(r, Farmer, AddingMineral);
  NW_METHOD(r, Farmer, FootStep);
}

void Farmer::checkRules(RuleReport& r) const {
  rules::needsOnObject<NavMeshAgent>(r, *this);
  rules::needsOnObject<Animator>(r, *this);
  // One of the bodies is drawn and shown with the part they all share.
  for (int i = 0; i < kBodyCount; ++i) rules::needsChild(r, object(), size_t(i), "a body");
  rules::needsChild(r, object(), kSharedPart, "the shared part");
}

void Farmer::setUp() {
  showBody();
  myNavAgent = componentOn<NavMeshAgent>(&object(), "myNavAgent");
  const float speed = random().range(3.0f, 4.0f);
  if (myNavAgent) myNavAgent->speed = speed;
  anim = componentOn<Animator>(&object(), "anim");
  invokeRepeating("CheckFARM", 1.0f, 1.0f);
  target = findWithTag("Player");
  MINERALTEXT = findWithTag("MINERALTEXT");
}

// Switches off all children first, so whatever the template left on cannot show beside the drawn
// body.
void Farmer::showBody() {
  chosenMiner = random().range(0, kBodyCount);
  Object& self = object();
  for (size_t i = 0; i < self.childCount(); ++i) self.child(i)->setActive(false);
  if (Object* body = childOf(&self, chosenMiner, "body")) body->setActive(true);
  if (Object* shared = childOf(&self, kSharedPart, "shared part")) shared->setActive(true);
}

void Farmer::update() {
  if (!anim) return;
  // Follows the animator's state rather than the flag, so the striking colliders stay on for the
  // strike itself though the flag is withdrawn just below.
  reach_.set(object(), anim->isTag("ATTACK"));
  // "ATTACK" asks for one strike: withdrawn as soon as the strike has begun.
  if (anim->isTag("ATTACK")) anim->setBool("ATTACK", false);
  NavMeshAgent* agent = myNavAgent.get();
  // With a path pending the remaining distance is not known yet, so RUN keeps its last value.
  if (!agent || agent->pathPending()) return;
  anim->setBool("RUN", agent->remainingDistance() >= agent->stoppingDistance);
}

void Farmer::CheckFARM() {
  FirstPersonExample* p = player();
  if (!p) return;
  // The counter is refreshed by mining farmers too: once every farmer had reached a
  // mine it would otherwise freeze while the minerals kept coming in.
  showMinerals(*p);
  if (MINING) return;
  SawMINERAL = false;
  SawENEMY = false;
  taggedObjects.clear();
  for (Object* o : findAllWithTag("MINEENTRANCE")) taggedObjects.emplace_back(o);
  taggedEnemyObjects.clear();
  for (Object* o : findAllWithTag("Enemy")) taggedEnemyObjects.emplace_back(o);
  const Vec3 here = object().transform().position();
  // player() has just returned an object, so target is set here.
  const Vec3 playerAt = target->transform().position();
  const float toPlayer = glm::distance(here, playerAt);
  if (toPlayer <= kPlayerRange) {
    // The last one in range wins: an enemy over a mine, the last mine over the others.
    lookForMines(here);
    lookForEnemies(here);
  }
  // Needs the player within 10; at a distance of 20 with nothing seen the farmer gets no new order
  // and keeps its last destination.
  if (!SawMINERAL && !SawENEMY && toPlayer <= closeDistanceTarget && myNavAgent) myNavAgent->setDestination(playerAt);
}

void Farmer::lookForMines(Vec3 here) {
  for (Ref<Object>& mine : taggedObjects) {
    if (!mine || glm::distance(here, mine->transform().position()) > closeDistance) continue;
    log("im being called");
    if (myNavAgent) myNavAgent->setDestination(mine->transform().position());
    SawMINERAL = true;
  }
}

void Farmer::lookForEnemies(Vec3 here) {
  for (Ref<Object>& enemy : taggedEnemyObjects) {
    if (!enemy) continue;
    const Vec3 at = enemy->transform().position();
    if (glm::distance(here, at) > closeDistance) continue;
    log("im being called");
    const bool inReach = myNavAgent && reachedByLastOrder(*myNavAgent);
    if (myNavAgent) myNavAgent->setDestination(at);
    SawENEMY = true;
    if (!inReach) continue;
    faceOnTheLevel(object(), at);
    setBool("ATTACK", true);
  }
}

void Farmer::onTriggerEnter(Collider& other) {
  if (other.object().tag() != "MINEENTRANCE") return;
  MINING = true;
  setBool("MINING", true);
}

// Without a player the mineral is dropped, with the report made by player().
void Farmer::AddingMineral() {
  if (FirstPersonExample* p = player()) p->changeMinerals(1);
}

FirstPersonExample* Farmer::player() {
  // One report for the whole level, however many farmers it has.
  if (!target) {
    engine().reportContentError("Farmer: no object tagged \"Player\"; farmers stand idle and mine nothing");
    return nullptr;
  }
  auto* p = target->get<FirstPersonExample>();
  if (!p) engine().reportContentError("Farmer: the object tagged \"Player\" has no FirstPersonExample");
  return p;
}

void Farmer::showMinerals(const FirstPersonExample& p) {
  Text* label = MINERALTEXT ? MINERALTEXT->get<Text>() : nullptr;
  if (!label) {
    engine().reportContentError("Farmer: no Text on an object tagged \"MINERALTEXT\"; the mineral counter is not shown");
    return;
  }
  label->setText("MINERAL: " + std::to_string(p.Mineral));
}

void Farmer::setBool(const char* name, bool value) {
  if (anim) anim->setBool(name, value);
}

}  // namespace nw
