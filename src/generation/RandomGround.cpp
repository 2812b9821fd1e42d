/*
 * Places one small set of decoration around its object at set-up, with templates and offsets drawn
 * through the shared decoration helpers. Traps differ: their template is drawn but their spot is
 * fixed.
 */
#include "generation/RandomGround.h"

#include "engine/core/RuleChecks.h"
#include "generation/Decoration.h"

namespace nw {

using decoration::near;
using decoration::nearFrom;
using decoration::Pick;

void RandomGround::reflect(Reflector& r) {
  r.pub("Enemy", Enemy);
  r.pub("Trees", Trees);
  r.pub("Plants", Plants);
  r.pub("Skulls", Skulls);
  r.pub("Food", Food);
  r.pub("FARM", FARM);
  r.pub("Weapon", Weapon);
  r.pub("Trap", Trap);
  r.pub("TheBox", TheBox);
  r.priv("DummyObject", DummyObject);
}

void RandomGround::checkRules(RuleReport& r) const {
  rules::needs(r, "Trees", Trees, 1);
  rules::needs(r, "Plants", Plants, 1);
  rules::needs(r, "Skulls", Skulls, 1);
  rules::needs(r, "Trap", Trap, 1);
}

// The last entry of each list is never drawn here.
void RandomGround::setUp() {
  // With three templates only the first two can come up; offsets run from -10 to 9.
  for (int i = 0; i < 2; ++i) nearFrom(*this, Trees, "Trees", Pick::AllButLast, 1, kSpread);
  for (int i = 0; i < 2; ++i) nearFrom(*this, Plants, "Plants", Pick::AllButLast, 1, kSpread);
  for (int i = 0; i < 3; ++i) placeTrap();
  nearFrom(*this, Skulls, "Skulls", Pick::AllButLast, 1, kSpread);
  near(*this, &Food, 1, kSpread);
  near(*this, &Weapon, 2, kSpread);
  near(*this, &FARM, 1, kSpread);
}

// Each call aims at the same spot. The template is drawn before the start check, so a skipped trap
// leaves later draws unchanged.
void RandomGround::placeTrap() {
  const TemplateRef* t = at(Trap, decoration::drawIndex(*this, Trap.size(), Pick::AllButLast), "Trap");
  // The offset ignores the object's rotation: an object at (10, 0, 10) gets its traps at (15, 3,
  // 10).
  const Vec3 at = object().transform().position() + kTrapSpot;
  if (t && !decoration::onTheStart(*this, t, at)) instantiate(*t, at, object().transform().rotation());
}

}  // namespace nw
