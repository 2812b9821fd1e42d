#pragma once
// A rigid body: the object moves under forces, gravity and collisions with solid
// colliders, and carries the colliders on it and its descendants (down to another
// body). A kinematic body does not move by physics: it moves with its transform, as
// every collider does, and serves as the body that lets its colliders' contacts be
// reported. The centre of mass is the object's origin.
#include "engine/core/Object.h"

namespace nw {

struct BodyState;
class PhysicsWorld;

enum class ForceMode {
  Force,           // mass × distance / time²: acts over the next physics step
  Acceleration,    // distance / time²: as Force, whatever the mass
  Impulse,         // mass × distance / time: changes the velocity at once
  VelocityChange,  // distance / time: changes the velocity at once, whatever the mass
};

class RigidBody : public Component {
  NW_COMPONENT(RigidBody)
 public:
  ~RigidBody() override;

  float mass = 1;
  float drag = 0;            // per second: the velocity shrinks by about drag × dt each step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // may change at run time; takes effect at the next physics step
  bool freezeRotation = false;
  // World units per second. The world writes it after each step; a value written between
  // steps is the body's velocity from the next step on.
  Vec3 velocity{0};

  // Nothing happens on a kinematic body.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);

  bool inWorld() const { return registered_; }

  void reflect(Reflector& r) override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  bool registered_ = false;
  PhysicsWorld* world_ = nullptr;  // while registered
  BodyState* state_ = nullptr;     // dynamics state, owned by the world while simulated
  Vec3 pendingForce_{0};           // spent by the next step
};

}  // namespace nw
