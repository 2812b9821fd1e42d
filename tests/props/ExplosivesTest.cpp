// Ammunition that bursts a second after it appears; bags and spinning bombs that
// only a shot sets off.
#include <set>

#include "PropsFixture.h"
#include "engine/physics/RigidBody.h"
#include "props/AmmoExplodeScript.h"
#include "props/ExplosionBag.h"
#include "props/RotateX.h"

namespace nw::test {
namespace {

// Runs the exploding props in small physics scenes and follows them by counting live objects by
// name. ExplosivesTest makes effect and round templates in level, which must run before fire
// because fire clones the round that level stored. ShootablePropTest puts one prop inside a
// trigger box, drops tagged shots beside it and runs the same test for ExplosionBag and RotateX.
// Nothing happens between frames, so fuses, contacts and effect lifetimes are all observed by
// stepping the engine.
struct ExplosivesTest : PropsFixture {
  std::vector<TemplateRef> effects;
  Object* ammoTemplate = nullptr;

  // A scene with `effectCount` explosion templates "Boom0".. and a round template.
  Scene& level(int effectCount) {
    return start([this, effectCount](Scene& s) {
      // The list is appended to, so a test that builds a second level has to clear effects first,
      // or references from the earlier scene would stay in it.
      for (int i = 0; i < effectCount; ++i) effects.push_back(makeTemplate(s, "Boom" + std::to_string(i)));
      TemplateRef round = makeTemplate(s, "Round");
      ammoTemplate = round.get();
      auto& body = ammoTemplate->add<RigidBody>();
      // Without gravity the round does not drop while its fuse is being timed.
      body.useGravity = false;
      ammoTemplate->add<SphereCollider>().radius = 0.2f;
      ammoTemplate->add<AmmoExplodeScript>().Explosion = effects;
    });
  }
  Object* fire(Vec3 at = Vec3(0, 1, 0), Vec3 euler = Vec3(0)) {
    return engine.scene()->instantiate(*ammoTemplate, at, quatFromEuler(euler));
  }
};

TEST_F(ExplosivesTest, ARoundIsPushedForwardAndBurstsOneSecondAfterItsSetUp) {
  level(1);
  Object* round = fire(Vec3(0, 1, 0), Vec3(0, 90, 0));  // facing +x
  frames(1);
  auto* script = round->get<AmmoExplodeScript>();
  // Read after the first frame, in which the round is set up, so the second is counted from there
  // and not from the call to fire.
  const double setUpAt = engine.time().gameTime;
  frames(5);
  Vec3 v = round->get<RigidBody>()->velocity;
  // One step's worth of force on a body of mass 1: thrust x 0.02 units per second.
  EXPECT_NEAR(v.x, script->m_Thrust * 0.02f, 0.05f);
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);
  // The limit of 5 s ends the loop for a round that never bursts; the upper bound on goneAt then
  // fails instead of the test hanging.
  while (count("Round") == 1 && engine.time().gameTime < 5) {
    EXPECT_EQ(count("Boom0"), 0);
    frames(1);
  }
  const double goneAt = engine.time().gameTime;
  EXPECT_GE(goneAt, setUpAt + 1.0 - 1e-6);
  // The fuse can only be noticed at a frame, so the round may go up to one frame late but no
  // later.
  EXPECT_LT(goneAt, setUpAt + 1.0 + dt);
  EXPECT_EQ(count("Boom0"), 1) << "it bursts in the frame it goes";
  runFor(2.0);
  EXPECT_EQ(count("Boom0"), 0) << "the effect lives 2 s";
}

TEST_F(ExplosivesTest, TheFuseBurnsInGameTime) {
  level(1);
  engine.setTimeScale(0.5f);
  fire();
  frames(1);
  for (int i = 0; i < 100; ++i) engine.frame(1.0f / 60.0f);  // 1.67 s of real time, 0.83 s of game time
  EXPECT_EQ(count("Round"), 1);
  // With frames of 1/60 s, thirty more at half speed add 0.25 s of game time, taking the fuse from
  // about 0.83 s past its one second.
  frames(30);
  EXPECT_EQ(count("Round"), 0);
  EXPECT_EQ(count("Boom0"), 1);
}

TEST_F(ExplosivesTest, ThrustIsAWholeNumberFrom15To34WhateverTheTemplateSays) {
  level(1);
  // A value outside the range and not whole, so a thrust kept from the template would show up in
  // the set.
  ammoTemplate->get<AmmoExplodeScript>()->m_Thrust = 99.5f;
  std::set<float> seen;
  for (int i = 0; i < 400; ++i) {
    Object* r = fire();
    frames(1);
    seen.insert(r->get<AmmoExplodeScript>()->m_Thrust);
    // Each round is removed before its fuse runs out, so no effects pile up over the 400 draws.
    engine.scene()->destroy(r);
  }
  EXPECT_EQ(*seen.begin(), 15.0f);
  EXPECT_EQ(*seen.rbegin(), 34.0f);
  // 15 to 34 inclusive is 20 values. If the draw is even, the chance that 400 rounds miss one of
  // them is about 20 x 0.95^400, or a few in a hundred million.
  EXPECT_EQ(seen.size(), 20u);
  for (float t : seen) EXPECT_EQ(t, float(int(t)));
}

TEST_F(ExplosivesTest, TheLastEffectOfTheListIsNeverPicked) {
  struct Case {
    int effects;
    std::set<std::string> spawned;
  } cases[] = {{1, {"Boom0"}}, {3, {"Boom0", "Boom1"}}};
  // With three effects Boom2 must never appear; with a single effect there is no other to pick, so
  // Boom0 still does.
  for (const Case& c : cases) {
    effects.clear();
    level(c.effects);
    std::set<std::string> spawned;
    for (int i = 0; i < 40; ++i) {
      fire();
      // Just past the one-second fuse and well inside the effect's 2 s life, so the spawned object
      // is still there to be named.
      runFor(1.05);
      for (Object* o : engine.scene()->objects())
        if (o->name().rfind("Boom", 0) == 0 && !o->isDestroyed()) spawned.insert(o->name());
      // Outlasts the effect, so the next round starts with no earlier Boom in the scene.
      runFor(2.1);
    }
    EXPECT_EQ(spawned, c.spawned) << c.effects << " effects";
  }
}

// Both shootable props, the bag and the spinning bomb, behave alike on contact.
template <class Prop>
struct ShootablePropTest : PropsFixture {
  Object* prop = nullptr;
  void SetUp() override {
    start([this](Scene& s) {
      TemplateRef boom = makeTemplate(s, "Boom");
      prop = s.createObject("Prop");
      prop->transform().setPosition(Vec3(0, 1, 0));
      // A rotation other than identity, so an effect spawned without the prop's rotation would be
      // noticed.
      prop->transform().setEuler(Vec3(0, 40, 0));
      auto& trigger = prop->add<BoxCollider>();
      trigger.size = Vec3(2);
      trigger.isTrigger = true;
      prop->add<Prop>().ExplodeParticle = boom;
    });
    frames(1);
  }
  Object* shot(const std::string& tag, Vec3 at) {
    Object* o = engine.scene()->createObject("Shot");
    o->setTag(tag);
    o->transform().setPosition(at);
    // A kinematic body stays where it is placed, so the contact point is known in advance.
    o->add<RigidBody>().isKinematic = true;
    o->add<SphereCollider>().radius = 0.1f;
    return o;
  }
};
using PropTypes = ::testing::Types<ExplosionBag, RotateX>;
TYPED_TEST_SUITE(ShootablePropTest, PropTypes);

TYPED_TEST(ShootablePropTest, OnlyAShotSetsItOffWhereTheShotTouched) {
  // The fixture is a base that depends on the type parameter, so its members must be reached
  // through this->; bare names would not be looked up there.
  for (const char* tag : {"Untagged", "PlayerHit", "BombExplosion", "EnemyHit"}) this->shot(tag, Vec3(0.9f, 1, 0));
  this->frames(5);
  EXPECT_EQ(this->count("Prop"), 1);
  EXPECT_EQ(this->count("Boom"), 0);
  // Taken before the shots land, because the prop is gone by the time the effect is examined.
  const Quat facing = this->prop->transform().rotation();
  this->shot("GunHIT", Vec3(0.9f, 1.8f, 0.9f));
  this->shot("GunHIT", Vec3(-0.9f, 1, 0));  // a second shot in the same step
  this->frames(2);
  EXPECT_EQ(this->count("Prop"), 0);
  // Two shots may still give only one effect. Asserted, since the effect is dereferenced below.
  ASSERT_EQ(this->count("Boom"), 1);
  Object* boom = this->engine.scene()->find("Boom");
  Vec3 p = boom->transform().position();
  // At one of the two shots (whichever contact came first), never at the prop's middle.
  const float nearest = std::min(glm::distance(p, Vec3(0.9f, 1.8f, 0.9f)), glm::distance(p, Vec3(-0.9f, 1, 0)));
  EXPECT_LT(nearest, 1e-4f) << p.x << " " << p.y << " " << p.z;
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_GT(std::abs(glm::dot(boom->transform().rotation(), facing)), 0.99999f) << "the prop's rotation";
  this->runFor(2.0);
  EXPECT_EQ(this->count("Boom"), 0);
}

}  // namespace
}  // namespace nw::test
