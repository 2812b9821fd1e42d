#pragma once
// The physics service (on Bullet). One per engine, added before scenes load (and after
// the NavigationWorld, whose agents move in the same physics step):
//   engine.addService(std::make_shared<nw::PhysicsWorld>());
// Colliders and rigid bodies join the world when they are enabled on an active object
// and leave it when disabled, deactivated or destroyed.
//
// Each physics step (Engine::frame, after the components' physics steps):
//   1. every collider's shape follows its object's world pose and scale;
//   2. rigid bodies move (forces, gravity, collisions with solid colliders) and their
//      objects take the new poses;
//   3. trigger contacts are delivered: first exits, then enters, then stays (every step
//      while overlapping), each list in the order in which the colliders joined the
//      world, so the same game gives the same contacts. Components whose set-up is still
//      pending get it first.
//
// Contact rules:
//   - a pair of colliders touches when at least one is a trigger, at least one moves
//     with a body, they do not move with the same body, and neither ignores the
//     other's layer (Collider::layer, Collider::ignoreLayers);
//   - each side's contact goes to the enabled components of the collider's object, then
//     to those of its body's object where that is another object, told the other collider;
//   - a collider that leaves the world (disabled, its object deactivated or destroyed)
//     ends its contacts silently: neither side is told. A handler told of an exit would
//     be handed a collider that is going away, and would take a part that merely died
//     for one that left. Enabled again while overlapping, it enters afresh (punches
//     switch their colliders off and on to land again);
//   - handlers may disable or destroy anything: the contacts of a collider that left
//     during delivery are not delivered any further.
//
// Queries (ray casts, character moves) see the colliders as of the last physics step or
// syncTransforms(); colliders that joined since are taken afresh, with the fields and
// pose they have at the query.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace nw {

struct ColliderProxy;
struct BodyState;

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};  // unit length, facing the ray
  float distance = 0;
  Collider* collider = nullptr;
  Object* object = nullptr;  // the collider's object
};

class PhysicsWorld : public EngineService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);  // (0, -9.81, 0) to begin with

  // The closest solid collider along the ray within maxDistance (infinity: no limit).
  // Triggers are never hit: the game aims at what stands in the way. Neither is a
  // collider that contains the origin (the caster's own body). The direction need not
  // be unit length; a zero one hits nothing. On a miss `hit` is left alone.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit);
  // The same, hitting triggers on `triggerLayer` too: bodies made of triggers, so that
  // a crowd passes through itself, still stand in the way of a view.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const std::string& triggerLayer);

  // Brings every collider to its object's current pose now (as a physics step does).
  void syncTransforms();

  // One step of `dt` game seconds; Engine::frame calls it through the service hook.
  void step(Scene& scene, float dt);

  // Inspection, for tests and the debug inspector.
  size_t colliderCount() const;
  size_t rigidBodyCount() const;  // enabled ones, simulated or kinematic
  size_t contactCount() const;  // pairs touching after the last step
  // Pairs of bounds the broadphase has found overlapping and asked about, since the
  // world was made: what colliders cost it before any shape is tested.
  size_t pairsWeighed() const;
  bool touching(const Collider& a, const Collider& b) const;

  // EngineService
  void physicsStep(Scene& scene, float dt) override { step(scene, dt); }
  void sceneUnloading(Scene&) override;

  struct Impl;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class CharacterController;
  void addCollider(Collider& c);
  // `rebind`: let the colliders of a body that leaves find their new body (not from a destructor).
  void removeCollider(Collider& c, bool rebind = true);
  void park(ColliderProxy& p);
  void unpark(Collider& c);
  void dropParked(Collider& c);
  void addBody(RigidBody& rb);
  void removeBody(RigidBody& rb, bool rebind = true);
  void bodyChanged(Object& bodyObject);
  void forgetBody(const Component* body);
  bool resolve(ColliderProxy& p);
  void syncProxy(ColliderProxy& p);
  void syncFresh();
  void makeDynamic(RigidBody& rb);
  void dropDynamic(RigidBody& rb);
  void beforeDynamics(BodyState& s);
  void afterDynamics(BodyState& s);
  void deliverContacts(Scene& scene);
  int32_t moveCharacter(CharacterController& cc, Vec3 motion);
  bool cast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const std::string* triggerLayer);

  Vec3 gravity_{0, -9.81f, 0};
  std::unique_ptr<Impl> impl_;
};

}  // namespace nw
