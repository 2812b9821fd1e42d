#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/PortableMath.h"

namespace nw {

ShapeDesc CharacterController::shape(Vec3 scale) const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.axis = 1;
  d.radius = std::abs(radius) * std::max(scale.x, scale.z);
  d.halfHeight = std::max(0.0f, std::abs(height) * scale.y * 0.5f - d.radius);
  return d;
}

void CharacterController::reflect(Reflector& r) {
  r.pub("center", center);
  r.pub("height", height);
  r.pub("radius", radius);
  r.pub("slopeLimit", slopeLimit);
  r.pub("stepOffset", stepOffset);
  r.pub("skinWidth", skinWidth);
  r.pub("minMoveDistance", minMoveDistance);
  r.priv("isGrounded", grounded_);
  r.priv("collisionFlags", flags_);
}

int32_t CharacterController::move(Vec3 motion) {
  if (!inWorld()) return CollisionNone;
  return engine().service<PhysicsWorld>()->moveCharacter(*this, motion);
}

namespace {

// A collider that stops the character: solid, and not one of its own body's.
bool blocks(const btCollisionObject* o, const Component* self) {
  if (o->getUserIndex() != kColliderProxy) return false;
  auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
  return !p->trigger && p->body != self;
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const Component* self)
      : ClosestConvexResultCallback(from, to), self(self), dir((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* bp) const override {
    return blocks(static_cast<const btCollisionObject*>(bp->m_clientObject), self);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces the move leaves or slides along do not stop it.
    if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const Component* self;
  btVector3 dir;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject* probe, const Component* self) : probe(probe), self(self) {}
  bool needsCollision(btBroadphaseProxy* bp) const override {
    return blocks(static_cast<const btCollisionObject*>(bp->m_clientObject), self);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    float depth = -cp.getDistance();
    if (depth <= 1e-4f) return 0;
    bool probeIsA = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
    btVector3 n = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    // The deepest point of each collider pushes the probe out.
    for (auto& e : deepest)
      if (e.other == other) {
        if (depth > e.depth) e = {other, depth, n};
        return 0;
      }
    deepest.push_back({other, depth, n});
    return 0;
  }
  struct Entry {
    const btCollisionObject* other;
    float depth;
    btVector3 normal;
  };
  const btCollisionObject* probe;
  const Component* self;
  std::vector<Entry> deepest;
};

// One move of a character's capsule, step by step. The capsule starts where the
// object is now; `pos` is its centre as the move goes on, `flags` where it touched.
class CharacterMove {
 public:
  struct Hit {
    bool hit = false;
    float fraction = 1;
    Vec3 normal{0}, point{0};
  };

  CharacterMove(btCollisionWorld& world, btCollisionObject& probe, const ColliderProxy& p, const CharacterController& cc,
                Vec3 start)
      : pos(start),
        world_(world),
        probe_(probe),
        cc_(cc),
        shape_(static_cast<btConvexShape*>(p.shape.get())),
        skin_(std::max(cc.skinWidth, 0.0f)),
        halfHeight_(p.desc.halfHeight),
        radius_(p.desc.radius),
        cosSlope_(pmath::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)))) {}

  Vec3 pos;
  int32_t flags = CollisionNone;

  // Out of whatever moved into the capsule since the last move.
  void leaveOverlaps() {
    probe_.setCollisionShape(shape_);
    for (int i = 0; i < 4; ++i) {
      probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
      PenetrationCallback cb(&probe_, &cc_);
      world_.contactTest(&probe_, cb);
      if (cb.deepest.empty()) break;
      Vec3 push(0);
      for (auto& e : cb.deepest) push += toVec(e.normal) * (e.depth + 1e-3f);
      pos += push;
    }
  }

  // The move proper. Steps are climbed only walking on the ground, not in the air or
  // rising; a step that lands on something too steep to stand on is not taken.
  void walk(Vec3 motion, bool grounded) {
    // Anything met higher than a step above the feet is a wall, whatever its slope.
    stepLimit_ = pos.y - halfHeight_ - radius_ + std::max(cc_.stepOffset, 0.0f) + 1e-3f;
    side_ = Vec3(motion.x, 0, motion.z);
    rise_ = std::max(motion.y, 0.0f);
    fall_ = std::max(-motion.y, 0.0f);
    base_ = pos;
    float stepUp = (grounded && rise_ == 0 && glm::length(side_) > 1e-6f) ? std::max(cc_.stepOffset, 0.0f) : 0.0f;
    Hit landing;
    if (attempt(stepUp, landing) && stepUp > 0 && landing.normal.y < cosSlope_) attempt(0, landing);
  }

 private:
  // Up (the rise, or a step's height), across, then down (the fall, and back down the
  // step), from the start each time. Returns whether the way down met something, and what.
  bool attempt(float stepUp, Hit& landing) {
    pos = base_;
    flags = CollisionNone;
    stepUp = climb(stepUp);
    slideAcross();
    return advance(Vec3(0, -(fall_ + stepUp), 0), landing);
  }

  // Rises by the motion's rise plus `stepUp`; returns how much of the step fitted.
  float climb(float stepUp) {
    if (rise_ + stepUp <= 0) return stepUp;
    Hit h;
    float y0 = pos.y;
    advance(Vec3(0, rise_ + stepUp, 0), h);
    if (rise_ == 0) flags = CollisionNone;  // a ceiling over a step is no hit
    return std::min(stepUp, pos.y - y0);
  }

  // Across, sliding along what it meets; slopes steeper than the limit are walls.
  void slideAcross() {
    Hit h;
    Vec3 remaining = side_;
    for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
      Vec3 before = pos;
      if (!advance(remaining, h)) break;
      Vec3 n = h.normal;
      if (n.y < cosSlope_ || h.point.y > stepLimit_) {
        n.y = std::min(n.y, 0.0f);  // a wall, or a steep slope: no climbing it
        if (glm::length(n) < 1e-6f) break;
        n = glm::normalize(n);
      }
      Vec3 rest = remaining - (pos - before);
      remaining = rest - n * glm::dot(rest, n);
    }
  }

  // Moves along `delta` as far as it goes, keeping the skin between the capsule and
  // what it meets; true when it met something (within the skin of the end, too).
  bool advance(Vec3 delta, Hit& h) {
    float len = glm::length(delta);
    if (len < 1e-6f) return false;
    Vec3 dir = delta / len;
    float reach = len + skin_;
    h = sweep(pos, pos + dir * reach);
    if (!h.hit) {
      pos += delta;
      return false;
    }
    float at = h.fraction * reach;
    flags |= classify(pos + dir * at, h.point);
    // Stop short so that the gap along the surface's normal is the skin width.
    float facing = std::max(-glm::dot(dir, h.normal), 0.1f);
    pos += dir * std::clamp(at - skin_ / facing, 0.0f, len);
    return true;
  }

  Hit sweep(Vec3 from, Vec3 to) const {
    Hit h;
    if (glm::length(to - from) < 1e-6f) return h;
    btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), &cc_);
    world_.convexSweepTest(shape_, a, b, cb, 0);
    if (cb.hasHit()) {
      h.hit = true;
      h.fraction = cb.m_closestHitFraction;
      h.normal = toVec(cb.m_hitNormalWorld.normalized());
      h.point = toVec(cb.m_hitPointWorld);
    }
    return h;
  }

  // Where did the capsule, centred at `at`, touch the point?
  int32_t classify(Vec3 at, Vec3 point) const {
    float rel = point.y - at.y;
    if (rel < -halfHeight_ + 1e-4f) return CollisionBelow;
    if (rel > halfHeight_ - 1e-4f) return CollisionAbove;
    return CollisionSides;
  }

  btCollisionWorld& world_;
  btCollisionObject& probe_;
  const CharacterController& cc_;
  btConvexShape* shape_;
  const float skin_, halfHeight_, radius_, cosSlope_;
  float stepLimit_ = 0, rise_ = 0, fall_ = 0;
  Vec3 side_{0}, base_{0};
};

}  // namespace

int32_t PhysicsWorld::moveCharacter(CharacterController& cc, Vec3 motion) {
  if (glm::length(motion) < cc.minMoveDistance) return cc.flags_;
  ColliderProxy& p = *cc.proxy_;
  syncFresh();
  syncProxy(p);  // the capsule where the object is now, in its current size
  Object& o = cc.object();
  const Vec3 start = toVec(p.pose.getOrigin());
  const Vec3 offset = start - o.transform().position();  // capsule centre relative to the object

  CharacterMove move(impl_->world, impl_->probe, p, cc, start);
  move.leaveOverlaps();
  move.walk(motion, cc.grounded_);

  o.transform().setPosition(move.pos - offset);
  syncProxy(p);
  cc.flags_ = move.flags;
  cc.grounded_ = (move.flags & CollisionBelow) != 0;
  return move.flags;
}

}  // namespace nw
