#include "player/CameraRig.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace nw {

namespace {
constexpr int kMostPartsPassed = 8;
constexpr float kStepInside = 1e-3f;
}  // namespace

void CameraRig::reflect(Reflector& r) {
  r.pub("hero", hero);
  r.pub("pivotHeight", pivotHeight);
  r.pub("clearance", clearance);
  r.pub("probe", probe);
  r.pub("closest", closest);
  r.pub("seeThrough", seeThrough);
  r.pub("headRadius", headRadius);
  r.pub("bodyLayer", bodyLayer);
  r.pub("bodyTag", bodyTag);
  r.priv("pulledIn", pulledIn);
  r.priv("ownNearClip", ownNearClip);
}

void CameraRig::setUp() {
  if (!hero) hero = findWithTag("Player");
  if (!hero) reportMissing("hero", -1, "no hero to frame: no object tagged \"Player\"");
}

void CameraRig::lateUpdate() {
  Object* h = hero.get();
  if (!h) return;
  Transform& cam = object().transform();
  const Vec3 pivot = h->transform().position() + Vec3(0, pivotHeight, 0);
  const Vec3 wanted = cam.position();
  const Vec3 placed = clearPosition(pivot, wanted);
  pulledIn = placed != wanted;
  if (pulledIn) cam.setPosition(placed);
  if (Camera* view = object().get<Camera>()) {
    if (ownNearClip < 0) ownNearClip = view->nearClip;
    const float fromHead = glm::distance(placed, pivot);
    view->nearClip = fromHead < seeThrough ? std::max(ownNearClip, fromHead + headRadius) : ownNearClip;
    // Leaves and boughs have no collider to come in front of: the picture leaves out
    // whatever of them stands across the line to the hero's head.
    view->keepInSight = pivot;
  }
}

Vec3 CameraRig::clearPosition(Vec3 pivot, Vec3 wanted) const {
  const Vec3 way = wanted - pivot;
  const float length = glm::length(way);
  if (!(length > closest)) return wanted;
  const Vec3 along = way / length;
  // The square of rays stands across the way, the camera's own up as its up.
  Vec3 side = glm::cross(object().transform().up(), along);
  if (glm::length(side) < 1e-4f) side = glm::cross(Vec3(1, 0, 0), along);
  side = glm::normalize(side) * probe;
  const Vec3 up = glm::normalize(glm::cross(along, side)) * probe;
  const std::array<Vec3, 5> ends{wanted, wanted + side + up, wanted + side - up, wanted - side + up,
                                 wanted - side - up};
  float share = 1;
  for (const Vec3& end : ends) share = std::min(share, freeShare(pivot, end));
  if (share >= 1) return wanted;
  const float distance = std::max(closest, share * length - clearance);
  return pivot + along * std::min(distance, length);
}

float CameraRig::freeShare(Vec3 from, Vec3 to) const {
  auto* physics = engine().service<PhysicsWorld>();
  const Vec3 way = to - from;
  const float length = glm::length(way);
  if (!physics || !(length > 0)) return 1;
  const Vec3 along = way / length;
  float done = 0;
  // Past the parts of an enemy that are not its body: a ray that starts inside a
  // collider does not hit it, so the next one starts a hair inside this one.
  for (int part = 0; part < kMostPartsPassed; ++part) {
    RaycastHit hit;
    if (!physics->raycast(from + along * done, along, length - done, hit, bodyLayer)) return 1;
    const bool body = !hit.collider->isTrigger || hit.object->tag() == bodyTag;
    done += hit.distance;
    if (body) return done / length;
    done += kStepInside;
    if (done >= length) return 1;
  }
  return done / length;
}

}  // namespace nw
