/*
 * Hides every body before showing one, so a body left active in the template cannot appear beside
 * the pick.
 */
#include "enemies/ZombieDownScript.h"

#include "engine/core/Random.h"

namespace nw {

void ZombieDownScript::setUp() {
  Object* bodies = childOf(&object(), 0, "body container");
  if (!bodies) return;
  for (size_t i = 0; i < bodies->childCount(); ++i) bodies->child(i)->setActive(false);
  // The upper bound is exclusive: range(1, 48) gives 1 to 47.
  if (Object* shown = childOf(bodies, random().range(kFirstBody, kLastBody + 1), "body")) shown->setActive(true);
}

}  // namespace nw
