/*
 * When a collider leaves this trigger, its tag is looked up in a small table, and the matching
 * hurt flag is set on the animator of the enemy that owns the collider.
 */
#include "enemies/EnemyHitZone.h"

#include "enemies/EnemyScript.h"
#include "engine/animation/Animator.h"

namespace nw {

namespace {

struct BodyPart {
  const char* tag;
  const char* line;
  const char* flag;
};

constexpr BodyPart kParts[] = {
    {"EnemyHeadHit", "I was Hit Head", "HURTHEAD"},
    {"EnemyMiddle", "I was Hit Middle", "HURTMIDDLE"},
    {"EnemyLegHit", "I was Hit LEG", "HURTLEG"},
};

}  // namespace

void EnemyHitZone::reflect(Reflector& r) { r.priv("target", target); }

void EnemyHitZone::setUp() { target = findWithTag("Player"); }

void EnemyHitZone::onTriggerExit(Collider& other) {
  Object& leaving = other.object();
  for (const BodyPart& part : kParts) {
    if (leaving.tag() != part.tag) continue;
    log(part.line);
    // The tag sits on the body part, while the script is sought among its parents.
    EnemyScript* enemy = leaving.getInParent<EnemyScript>();
    if (enemy && enemy->anim) enemy->anim->setBool(part.flag, true);
  }
}

}  // namespace nw
