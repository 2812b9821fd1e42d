#include "props/AmmoExplodeScript.h"

#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
#include "engine/physics/RigidBody.h"
#include "props/Explosives.h"

namespace nw {

namespace {
constexpr float kFuse = 1.0f;
}

void AmmoExplodeScript::reflect(Reflector& r) {
  r.priv("m_Rigidbody", m_Rigidbody);
  r.pub("Explosion", Explosion);
  r.pub("m_Thrust", m_Thrust);
  NW_METHOD(r, AmmoExplodeScript, ExplodeObject);
}

// The round is pushed off by its body, and bursts into one of its effects.
void AmmoExplodeScript::checkRules(RuleReport& r) const {
  rules::needsOnObject<RigidBody>(r, *this);
  rules::needs(r, "Explosion", Explosion, 1);
}

void AmmoExplodeScript::setUp() {
  // Whole numbers 15 to 34: rounds fly different distances.
  m_Thrust = float(random().range(15, 35));
  m_Rigidbody = componentOn<RigidBody>(&object(), "m_Rigidbody");
  invoke("ExplodeObject", kFuse);
  if (m_Rigidbody) m_Rigidbody->addForce(object().transform().forward() * m_Thrust);
  // Due at the same moment as the explosion, and scheduled calls run before
  // destructions take effect, so the round bursts first and then disappears.
  destroy(&object(), kFuse);
}

void AmmoExplodeScript::ExplodeObject() {
  // The last effect of the list is never picked; a list of one always gives that one.
  const int32_t count = int32_t(Explosion.size());
  TemplateRef* effect = at(Explosion, random().range(0, count - 1), "Explosion");
  if (!effect) return;
  Transform& t = object().transform();
  destroy(instantiate(*effect, t.position(), t.rotation()), kExplosionLife);
}

}  // namespace nw
