// Rigid bodies: gravity, forces, landing on colliders, kinematic bodies, teleports.
#include "PhysicsTestUtil.h"

namespace nwtest {
namespace {

using nw::ForceMode;
using nw::Object;
using nw::RigidBody;

// World gravity stays on unless a test sets it to zero; results are read back from the body's
// velocity and its object's transform after step() has run.
class RigidBodyTest : public PhysicsTest {
 protected:
  RigidBody* ball(Vec3 at, float mass = 1) {
    Object* o = object("Ball", at);
    auto& s = o->add<nw::SphereCollider>();
    s.radius = 0.5f;
    auto& rb = o->add<RigidBody>();
    rb.mass = mass;
    return &rb;
  }
};

TEST_F(RigidBodyTest, FallsUnderGravity) {
  load();
  RigidBody* rb = ball(Vec3(0, 100, 0));
  step(50);  // one second
  // The drop comes to about 5.003, not the 4.905 of the continuous formula g t² / 2; the tolerance
  // of 0.01 tells the two apart.
  float y = rb->object().transform().position().y;
  // Each step the velocity gains g dt, then the body moves by it: 50 × 51 / 2 × g dt².
  EXPECT_NEAR(y, 100 - 9.81f * 0.0004f * 1275, 1e-2f);
  EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
}

TEST_F(RigidBodyTest, AForceActsOverOneStepAndAnImpulseAtOnce) {
  load();
  world->setGravity(Vec3(0));
  RigidBody* a = ball(Vec3(0), 2);
  a->addForce(Vec3(0, 0, 20));
  EXPECT_EQ(a->velocity, Vec3(0));
  step();
  // A plain force waits for the step, then adds force / mass × dt.
  EXPECT_FLOAT_EQ(a->velocity.z, 20.0f / 2 * 0.02f);
  step();
  EXPECT_NEAR(a->velocity.z, 0.2f, 1e-5f);  // the force was spent

  RigidBody* b = ball(Vec3(10, 0, 0), 2);
  b->addForce(Vec3(0, 0, 20), ForceMode::Impulse);
  // An impulse is divided by the mass at once, 20 / 2 = 10, while the velocity change after it
  // ignores the mass: 10 + 1 = 11.
  EXPECT_NEAR(b->velocity.z, 10, 1e-5f);
  b->addForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
  EXPECT_NEAR(b->velocity.z, 11, 1e-5f);
  b->addForce(Vec3(0, 0, 50), ForceMode::Acceleration);
  step();
  // An acceleration waits for the step like a force but ignores the mass: 50 × 0.02 = 1 on top of
  // 11.
  EXPECT_NEAR(b->velocity.z, 12, 1e-4f);
}

TEST_F(RigidBodyTest, AForceGivenAtSetUpPushesOnce) {
  // As a projectile does: its template carries the body, its set-up pushes it forward.
  load();
  world->setGravity(Vec3(0));
  Object* o = object("Shot", Vec3(0));
  o->transform().setEuler(Vec3(0, 90, 0));  // facing +x
  o->add<nw::SphereCollider>();
  auto& rb = o->add<RigidBody>();
  rb.addForce(o->transform().forward() * 20.0f);
  step(50);
  EXPECT_NEAR(rb.velocity.x, 0.4f, 1e-4f);
  // The velocity is raised before the body moves, so the first step counts too; 49 steps would
  // give 0.392 and fail.
  EXPECT_NEAR(o->transform().position().x, 0.4f * 50 * 0.02f, 1e-3f);
}

TEST_F(RigidBodyTest, LandsAndRestsOnAStaticCollider) {
  load();
  box(object("Ground", Vec3(0, -0.5f, 0)), Vec3(20, 1, 20));
  RigidBody* rb = ball(Vec3(0, 3, 0));
  step(150);
  EXPECT_NEAR(rb->object().transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(rb->velocity.y, 0, 0.05f);
}

TEST_F(RigidBodyTest, ItsChildCollidersShapeIt) {
  load();
  box(object("Ground", Vec3(0, -0.5f, 0)), Vec3(20, 1, 20));
  Object* crate = object("Crate", Vec3(0, 5, 0));
  auto& rb = crate->add<RigidBody>();
  // Without this the crate could tip, and the foot would no longer be straight below it: the rest
  // height is 1 + 0.5 = 1.5 only while it is upright.
  rb.freezeRotation = true;
  Object* foot = object("Foot", Vec3(0, 4, 0), crate);  // one unit below the body's origin
  box(foot, Vec3(1));
  Object* zone = object("Zone", Vec3(0, 4, 0), crate);  // a trigger of the body: it does not land
  box(zone, Vec3(3, 0.2f, 3), true);
  step(150);
  EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f);
  EXPECT_NEAR(foot->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(foot->get<nw::BoxCollider>()->attachedRigidBody(), &rb);
}

TEST_F(RigidBodyTest, WithoutGravityItFloats) {
  load();
  RigidBody* rb = ball(Vec3(0, 3, 0));
  rb->useGravity = false;
  step(20);
  EXPECT_FLOAT_EQ(rb->object().transform().position().y, 3);
}

TEST_F(RigidBodyTest, KinematicBodiesMoveOnlyWithTheirTransform) {
  load();
  RigidBody* rb = ball(Vec3(0, 3, 0));
  rb->isKinematic = true;
  step();  // the flag takes effect at the next step
  float y = rb->object().transform().position().y;
  rb->addForce(Vec3(0, 100, 0), ForceMode::Impulse);
  step(10);
  EXPECT_FLOAT_EQ(rb->object().transform().position().y, y);
  rb->isKinematic = false;
  step(10);
  // This also shows that the impulse was not kept for later: 100 upwards would outweigh 0.2 s of
  // gravity and leave the ball above y.
  EXPECT_LT(rb->object().transform().position().y, y);
}

TEST_F(RigidBodyTest, MovingTheObjectMovesTheBody) {
  load();
  RigidBody* rb = ball(Vec3(0));
  rb->useGravity = false;
  rb->velocity = Vec3(1, 0, 0);
  step();
  rb->object().transform().setPosition(Vec3(50, 0, 0));
  step();
  // The step starts from the new place and adds 1 × 0.02; the jump itself must not be turned into
  // velocity.
  EXPECT_NEAR(rb->object().transform().position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(rb->velocity.x, 1, 1e-5f);
}

TEST_F(RigidBodyTest, ABodyFallsAgainstAWallAndStops) {
  load();
  world->setGravity(Vec3(0));
  box(object("Wall", Vec3(5, 0, 0)), Vec3(1, 10, 10));
  RigidBody* rb = ball(Vec3(0));
  rb->velocity = Vec3(10, 0, 0);
  step(50);
  // The wall's face is at 5 - 0.5 = 4.5 and the ball's radius is 0.5, so its centre stops near 4;
  // unhindered it would reach 10.
  EXPECT_LT(rb->object().transform().position().x, 4.1f);
  EXPECT_GT(rb->object().transform().position().x, 3.8f);
}

TEST_F(RigidBodyTest, ItsTriggerChildReportsContacts) {
  load();
  world->setGravity(Vec3(0));
  Object* zone = object("Zone", Vec3(0, 0, 5));
  box(zone, Vec3(2), true);
  zone->add<ContactProbe>();
  RigidBody* rb = ball(Vec3(0));
  rb->object().add<ContactProbe>();
  rb->velocity = Vec3(0, 0, 10);
  // At 0.2 a step the ball overlaps the zone, z = 4 to 6, while its centre is between 3.5 and 6.5:
  // about 15 steps, yet its exit is logged once.
  step(50);
  EXPECT_EQ(contacts().front(), "Zone enter Ball");
  EXPECT_EQ(engine.log().count("Ball exit Zone"), 1u);
  // A trigger does not stop it.
  EXPECT_NEAR(rb->object().transform().position().z, 10, 1e-3f);
}

TEST_F(RigidBodyTest, DestroyingTheBodyLeavesItsCollidersBehindOnItsObject) {
  load();
  RigidBody* rb = ball(Vec3(0, 10, 0));
  Object* o = &rb->object();
  step(2);
  EXPECT_EQ(world->rigidBodyCount(), 1u);
  // The whole object goes, so its body and its sphere collider both leave the world; the counts
  // are read after further steps, and rb is not used again.
  scene().destroy(o);
  step(2);
  EXPECT_EQ(world->rigidBodyCount(), 0u);
  EXPECT_EQ(world->colliderCount(), 0u);
}

}  // namespace
}  // namespace nwtest
