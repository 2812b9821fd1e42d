/*
 * Hides all the bodies under child 0 at set-up, then activates one picked at random.
 */
#include "enemies/ZombieDownScript.h"

#include "engine/core/Random.h"
#include "engine/core/RuleChecks.h"

namespace nw {

// One body of the container is drawn to lie there.
void ZombieDownScript::checkRules(RuleReport& r) const {
  // Child indices have no gaps, so finding body 47 proves the whole draw range exists.
  if (const Object* bodies = rules::needsChild(r, object(), 0, "the body container"))
    rules::needsChild(r, *bodies, kLastBody, "the last body");
}

void ZombieDownScript::setUp() {
  Object* bodies = childOf(&object(), 0, "body container");
  if (!bodies) return;
  for (size_t i = 0; i < bodies->childCount(); ++i) bodies->child(i)->setActive(false);
  // The upper bound is excluded, hence the + 1: range(1, 48) draws 1 to 47.
  if (Object* shown = childOf(bodies, random().range(kFirstBody, kLastBody + 1), "body")) shown->setActive(true);
}

}  // namespace nw
