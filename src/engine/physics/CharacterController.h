#pragma once
// A character controller: an upright capsule that moves only when told to, sliding
// along the solid colliders it meets, climbing steps up to `stepOffset` and walking
// slopes up to `slopeLimit`. It is a solid collider itself (its capsule stops ray
// casts and rigid bodies) and a body (its colliders and those of its descendants
// report contacts, and never touch one another). It ignores trigger colliders when
// moving; they report contacts instead.
#include "engine/physics/Collider.h"

namespace nw {

enum CollisionFlags : int32_t {
  CollisionNone = 0,
  CollisionSides = 1,
  CollisionAbove = 2,
  CollisionBelow = 4,
};

class CharacterController : public Collider {
  NW_COMPONENT(CharacterController)
 public:

  float height = 2;          // end to end, caps included
  float radius = 0.5f;
  float slopeLimit = 45;     // degrees: steeper surfaces are walls
  float stepOffset = 0.3f;   // highest step climbed while walking on the ground
  float skinWidth = 0.08f;   // the gap kept between the capsule and what it touches
  float minMoveDistance = 0; // shorter moves are skipped

  // Moves by `motion` (world units), stopping at and sliding along solid colliders.
  // Returns where the capsule touched something during the move. A controller that is
  // not in a physics world (disabled, inactive) does not move.
  int32_t move(Vec3 motion);
  // Touched something below during the last move.
  bool isGrounded() const { return grounded_; }
  int32_t collisionFlags() const { return flags_; }

  ShapeDesc shape(Vec3 scale) const override;
  void reflect(Reflector& r) override;

 private:
  friend class PhysicsWorld;
  bool grounded_ = false;
  int32_t flags_ = CollisionNone;
};

}  // namespace nw
