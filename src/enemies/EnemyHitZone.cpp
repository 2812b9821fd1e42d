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

// The zone is told as the blow comes in, so the hurt that the same blow starts knows
// where it landed; told only as the striker left again, the flinch would belong to the
// blow before. The leaving still tells it (a zone struck in passing).
void EnemyHitZone::onTriggerEnter(Collider& other) { feel(other.object()); }

void EnemyHitZone::onTriggerExit(Collider& other) { feel(other.object()); }

void EnemyHitZone::feel(Object& zone) {
  for (const BodyPart& part : kParts) {
    if (zone.tag() != part.tag) continue;
    log(part.line);
    EnemyScript* enemy = zone.getInParent<EnemyScript>();
    if (enemy && enemy->anim) enemy->anim->setBool(part.flag, true);
  }
}

}  // namespace nw
