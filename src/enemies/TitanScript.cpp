#include "enemies/TitanScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/RuleChecks.h"
#include "engine/navigation/NavMeshAgent.h"

namespace nw {

void TitanScript::reflect(Reflector& r) {
  r.priv("myNavAgent", myNavAgent);
  r.priv("anim", anim);
}

void TitanScript::checkRules(RuleReport& r) const { rules::needsOnObject<Animator>(r, *this); }

void TitanScript::setUp() { anim = componentOn<Animator>(&object(), "anim"); }

void TitanScript::update() {
  // Note the tag: the titan's controller says "Hurt", not the enemies' "HURT".
  if (anim && anim->isTag("Hurt")) anim->setBool("TitanIdle", true);
}

}  // namespace nw
