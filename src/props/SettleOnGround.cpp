/*
 * At set-up, casts a ray down from lookUp above the origin and places the object at the height of
 * the first hit that counts as ground. With no physics service, or with nothing below, the object
 * stays where it was.
 */
#include "props/SettleOnGround.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace nw {

namespace {

// Parents are searched too, since the collider that was hit may sit on a child of the object that
// carries the controller, agent or body.
bool moves(const Object& o) {
  return o.getInParent<CharacterController>() || o.getInParent<NavMeshAgent>() || o.getInParent<RigidBody>();
}

}  // namespace

void SettleOnGround::reflect(Reflector& r) {
  r.pub("lookUp", lookUp);
  r.pub("lookDown", lookDown);
}

void SettleOnGround::setUp() {
  auto* physics = engine().service<PhysicsWorld>();
  if (!physics) return;
  const Vec3 at = object().transform().position();
  Vec3 from = at + Vec3(0, lookUp, 0);
  float left = lookUp + lookDown;
  // Past whatever moves, a few bodies deep at most.
  for (int i = 0; i < 4 && left > 0; ++i) {
    RaycastHit hit;
    if (!physics->raycast(from, Vec3(0, -1, 0), left, hit)) return;
    if (hit.object && (moves(*hit.object) || hit.object->root() == object().root())) {
      // Restarting 0.01 below the hit keeps the ray off the same surface, and taking as much from
      // left keeps the lower end of the search where it was.
      left -= hit.distance + 0.01f;
      from = hit.point - Vec3(0, 0.01f, 0);
      continue;
    }
    object().transform().setPosition({at.x, hit.point.y, at.z});
    return;
  }
}

}  // namespace nw
