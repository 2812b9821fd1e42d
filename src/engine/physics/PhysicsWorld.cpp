#include "engine/physics/PhysicsWorld.h"

#include "engine/core/PoseGuard.h"
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/PhysicsInternal.h"
#include "engine/core/PortableMath.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace nw {

namespace {

// "No length limit": rays stop this far away, well past any level.
constexpr float kFarDistance = 100000.0f;

// A triangle mesh that owns its triangles.
struct TriangleMeshShape final : btBvhTriangleMeshShape {
  explicit TriangleMeshShape(std::unique_ptr<btTriangleMesh> m) : btBvhTriangleMeshShape(m.get(), true), data(std::move(m)) {}
  std::unique_ptr<btTriangleMesh> data;
};

std::unique_ptr<btCollisionShape> makeMeshShape(const ShapeDesc& d) {
  std::vector<Vec3> corners = d.mesh ? meshTriangles(*d.mesh) : std::vector<Vec3>{};
  if (corners.empty()) return std::make_unique<btEmptyShape>();
  auto data = std::make_unique<btTriangleMesh>();
  auto at = [&](size_t i) { return toBt((corners[i] - d.meshCenter) * d.meshScale); };
  for (size_t i = 0; i + 2 < corners.size(); i += 3) data->addTriangle(at(i), at(i + 1), at(i + 2));
  return std::make_unique<TriangleMeshShape>(std::move(data));
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d) {
  switch (d.kind) {
    case ShapeDesc::Kind::Mesh:
      return makeMeshShape(d);
    case ShapeDesc::Kind::Box: {
      Vec3 h = glm::max(d.halfExtents, Vec3(1e-4f));
      return std::make_unique<btBoxShape>(toBt(h));
    }
    case ShapeDesc::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
    case ShapeDesc::Kind::Capsule: {
      float r = std::max(d.radius, 1e-4f), h = 2 * std::max(d.halfHeight, 0.0f);
      if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return nullptr;
}

ColliderProxy* proxyOf(const btCollisionObject* o) {
  return o->getUserIndex() == kColliderProxy ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}

// Rotation of a world matrix whose columns carry the scale.
Quat rotationOf(const glm::mat4& m, Vec3 scale, const Object& o) {
  if (scale.x < 1e-8f || scale.y < 1e-8f || scale.z < 1e-8f) return o.transform().rotation();
  glm::mat3 r(Vec3(m[0]) / scale.x, Vec3(m[1]) / scale.y, Vec3(m[2]) / scale.z);
  return glm::normalize(glm::quat_cast(r));
}

// An animated bone's world scale wobbles in its last bits as it turns; a shape made
// anew for every wobble would be taken out of Bullet and put back at every step.
bool sameScale(Vec3 a, Vec3 b) {
  constexpr float kTolerance = 1e-5f;
  return glm::all(glm::lessThanEqual(glm::abs(a - b), kTolerance * glm::max(glm::abs(b), Vec3(1))));
}

// Takes a proxy out of a list, the last one filling its place.
std::unique_ptr<ColliderProxy> takeAt(std::vector<std::unique_ptr<ColliderProxy>>& list, size_t i) {
  std::unique_ptr<ColliderProxy> taken = std::move(list[i]);
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
  return taken;
}

uint64_t pairKey(const ColliderProxy* a, const ColliderProxy* b) { return (uint64_t(a->serial) << 32) | b->serial; }

}  // namespace

// ---- Bullet set-up ----

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  ++weighed;
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
  if (k0 == kDynamicBody && k1 == kDynamicBody) return true;
  if (k0 == kDynamicBody || k1 == kDynamicBody) {
    // A simulated body meets the solid colliders that no simulated body stands for.
    const ColliderProxy* p = proxyOf(k0 == kColliderProxy ? o0 : o1);
    return p && !p->trigger && p->dynamic == nullptr;
  }
  const ColliderProxy* a = proxyOf(o0);
  const ColliderProxy* b = proxyOf(o1);
  return a && b && !a->parked && !b->parked && touchable(*a, *b);
}

namespace {

// Shape tests between colliders (not simulated bodies). The broadphase keeps a pair
// while the bounds it stretched ahead of their motion meet: a walker's reach a quarter
// of its size past its shape in every direction it drifts, which puts a whole crowd in
// touch with the floor. The test is skipped while the shapes' own bounds do not meet
// (shapes that cannot meet cannot overlap). And a contact is what overlaps now: the
// points of earlier steps are dropped first, since Bullet keeps old points of two boxes
// that slid apart for as long as they still seem to lie inside each other along the
// old normal, and reported them touching long after they parted. Simulated bodies keep
// Bullet's own rule: their solver wants the points of nearly touching shapes.
void nearShapes(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (o0->getUserIndex() == kColliderProxy && o1->getUserIndex() == kColliderProxy) {
    if (pair.m_algorithm) {
      btManifoldArray manifolds;
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    // A pair met before a trigger was switched off lingers until the bounds part.
    if (proxyOf(o0)->parked || proxyOf(o1)->parked) return;
    btVector3 min0, max0, min1, max1;
    o0->getCollisionShape()->getAabb(o0->getWorldTransform(), min0, max0);
    o1->getCollisionShape()->getAabb(o1->getWorldTransform(), min1, max1);
    if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsWorld::Impl::Impl() {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(nearShapes);
  // Colliders that no body carries stay asleep and are moved by hand: only the active
  // ones get their bounds refreshed every step.
  world.setForceUpdateAllAabbs(false);
  // Moving colliders' bounds stretch half a step's motion ahead, so a walker stays inside
  // its bounds for several steps instead of being taken out of the tree and put back at
  // every one; the tree of moving bounds is tidied a little each step.
  broadphase.setVelocityPrediction(0.5f);
  broadphase.m_dupdates = 1;
  world.getDispatchInfo().m_allowedCcdPenetration = 0;
}

uint64_t PhysicsWorld::Impl::layerBit(const std::string& name) {
  auto it = std::find(layers.begin(), layers.end(), name);
  size_t i = size_t(it - layers.begin());
  if (it == layers.end()) {
    if (layers.size() == 64) return 0;
    layers.push_back(name);
  }
  return uint64_t(1) << i;
}

PhysicsWorld::Impl::~Impl() {
  for (auto& s : dynamics)
    if (s->body) world.removeRigidBody(s->body.get());
  for (auto& p : proxies)
    if (p->inBullet) world.removeCollisionObject(&p->object);
  for (auto& p : parked) world.removeCollisionObject(&p->object);
}

// ---- the service ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->world.setGravity(toBt(gravity_)); }

PhysicsWorld::~PhysicsWorld() {
  for (auto& p : impl_->proxies) p->collider->proxy_ = nullptr;
  for (auto& p : impl_->parked) p->collider->parked_ = nullptr;
  for (RigidBody* rb : impl_->bodies) {
    rb->registered_ = false;
    rb->world_ = nullptr;
    rb->state_ = nullptr;
  }
}

void PhysicsWorld::setGravity(Vec3 g) {
  gravity_ = g;
  impl_->world.setGravity(toBt(g));
}

size_t PhysicsWorld::colliderCount() const { return impl_->proxies.size(); }
size_t PhysicsWorld::rigidBodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::contactCount() const { return impl_->touching.size(); }
size_t PhysicsWorld::pairsWeighed() const { return impl_->filter.weighed; }

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
  if (!a.proxy_ || !b.proxy_) return false;
  const ColliderProxy* x = a.proxy_;
  const ColliderProxy* y = b.proxy_;
  if (x->serial > y->serial) std::swap(x, y);
  Impl::Pair probe{pairKey(x, y), nullptr, nullptr};
  return std::binary_search(impl_->touching.begin(), impl_->touching.end(), probe);
}

void PhysicsWorld::sceneUnloading(Scene&) { impl_->touching.clear(); }

// ---- membership ----

namespace {

// Puts a proxy into Bullet (again) with the flags its role asks for. Taking it out and
// back in also drops its pairs, so the broadphase filter judges them afresh.
void placeInBullet(PhysicsWorld::Impl& I, ColliderProxy& p) {
  if (p.inBullet) I.world.removeCollisionObject(&p.object);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (p.trigger || p.shadow()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  p.object.setCollisionFlags(flags);
  p.object.setCollisionShape(p.shape.get());
  p.object.setWorldTransform(p.pose);
  I.world.addCollisionObject(&p.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Only colliders that move with a body look for contacts; the others wait to be found.
  p.object.forceActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  p.inBullet = true;
}

void setDynamic(ColliderProxy& p, BodyState* s) {
  if (p.dynamic == s) return;
  if (p.dynamic) {
    std::erase(p.dynamic->members, &p);
    p.dynamic->dirty = true;
  }
  p.dynamic = s;
  if (s) {
    s->members.push_back(&p);
    s->dirty = true;
  }
}

// The nearest body on the collider's object or its ancestors.
void findBody(const Collider& c, Component*& body, RigidBody*& rb, Object*& where) {
  body = nullptr;
  rb = nullptr;
  where = nullptr;
  for (Object* o = &c.object(); o; o = o->parent()) {
    for (auto& comp : o->components()) {
      if (auto* r = dynamic_cast<RigidBody*>(comp.get()); r && r->inWorld()) {
        body = r;
        rb = r;
      } else if (auto* cc = dynamic_cast<CharacterController*>(comp.get()); cc && cc->inWorld()) {
        body = cc;
      } else if (!std::strcmp(comp->typeName(), "NavMeshAgent")) {
        body = comp.get();  // navigation's: whatever it is on moves, whether it walks now or not
      }
      if (body) break;
    }
    if (body) {
      where = o;
      return;
    }
  }
}

}  // namespace

// Re-reads which body the proxy moves with; true when that changed.
bool PhysicsWorld::resolve(ColliderProxy& p) {
  Component* body;
  RigidBody* rb;
  Object* where;
  findBody(*p.collider, body, rb, where);
  BodyState* dyn = rb ? rb->state_ : nullptr;
  if (body == p.body && rb == p.rigidBody && where == p.bodyObject && dyn == p.dynamic) return false;
  p.body = body;
  p.rigidBody = rb;
  p.bodyObject = where;
  setDynamic(p, dyn);
  return true;
}

void PhysicsWorld::addCollider(Collider& c) {
  if (c.proxy_) return;
  if (c.parked_) return unpark(c);
  Impl& I = *impl_;
  auto owned = std::make_unique<ColliderProxy>();
  ColliderProxy& p = *owned;
  p.world = this;
  p.collider = &c;
  p.serial = I.nextSerial++;
  p.index = I.proxies.size();
  p.controller = dynamic_cast<CharacterController*>(&c) != nullptr;
  p.object.setUserIndex(kColliderProxy);
  p.object.setUserPointer(&p);
  I.bySerial[p.serial] = &p;
  I.proxies.push_back(std::move(owned));
  c.proxy_ = &p;
  resolve(p);
  // It enters Bullet at its first sync (the next query or step), with the fields set
  // since: entering and leaving again costs a pass over every pair.
  I.fresh.push_back(p.serial);
  if (p.controller) bodyChanged(c.object());
}

void PhysicsWorld::removeCollider(Collider& c, bool rebind) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  Impl& I = *impl_;
  if (rebind && p->inBullet && p->trigger && !p->controller) return park(*p);
  if (p->inBullet) I.world.removeCollisionObject(&p->object);
  setDynamic(*p, nullptr);
  if (p->shape) I.graveyard.push_back(std::move(p->shape));
  I.bySerial.erase(p->serial);
  std::unique_ptr<ColliderProxy> gone = takeAt(I.proxies, p->index);
  c.proxy_ = nullptr;
  if (gone->controller) rebind ? bodyChanged(c.object()) : forgetBody(&c);
}

namespace {

// Where a switched-off trigger's bounds wait: far under the world, a place of its own
// for each, so they meet neither the level nor each other.
btTransform parkingPlace(uint32_t serial) {
  constexpr float kFar = 1e5f, kApart = 64;
  return btTransform(btQuaternion::getIdentity(),
                     btVector3(kFar + kApart * float(serial % 1024), -kFar, kFar + kApart * float((serial / 1024) % 1024)));
}

}  // namespace

// Triggers that switch on and off (punches, hit boxes) stay in Bullet while off:
// taking a collider out of Bullet walks every pair and every object in the world, and
// a crowd of punching enemies did that many times a frame. Their bounds go far away
// instead, so the crowd walking through where they were meets nothing there and the
// broadphase drops their pairs as it tidies, and the filter keeps them out of any pair
// meanwhile. Out of the serial index, a parked trigger's contacts end silently; it
// comes back under a new serial, so the contacts it still overlaps enter afresh.
void PhysicsWorld::park(ColliderProxy& p) {
  Impl& I = *impl_;
  setDynamic(p, nullptr);
  I.bySerial.erase(p.serial);
  p.parked = true;
  p.object.forceActivationState(ISLAND_SLEEPING);  // its bounds stay where they are put
  p.object.setWorldTransform(parkingPlace(p.serial));
  I.world.updateSingleAabb(&p.object);
  std::unique_ptr<ColliderProxy> owned = takeAt(I.proxies, p.index);
  p.index = I.parked.size();
  I.parked.push_back(std::move(owned));
  p.collider->proxy_ = nullptr;
  p.collider->parked_ = &p;
}

namespace {

std::unique_ptr<ColliderProxy> takeParked(PhysicsWorld::Impl& I, ColliderProxy& p) { return takeAt(I.parked, p.index); }

// The pairs a returning trigger's bounds already overlap: the broadphase only looks for
// pairs when bounds move into each other, and the filter turned these down while it was off.
void rejoinPairs(PhysicsWorld::Impl& I, ColliderProxy& p) {
  struct Gather : btBroadphaseAabbCallback {
    btBroadphaseProxy* self;
    btOverlappingPairCache* cache;
    bool process(const btBroadphaseProxy* other) override {
      if (other != self) cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
      return true;
    }
  } gather;
  gather.self = p.object.getBroadphaseHandle();
  gather.cache = I.world.getPairCache();
  if (gather.self) I.broadphase.aabbTest(gather.self->m_aabbMin, gather.self->m_aabbMax, gather);
}

}  // namespace

void PhysicsWorld::unpark(Collider& c) {
  Impl& I = *impl_;
  ColliderProxy& p = *c.parked_;
  std::unique_ptr<ColliderProxy> owned = takeParked(I, p);
  c.parked_ = nullptr;
  p.parked = false;
  p.rejoined = true;
  p.serial = I.nextSerial++;
  p.index = I.proxies.size();
  I.bySerial[p.serial] = &p;
  I.proxies.push_back(std::move(owned));
  c.proxy_ = &p;
  // Back where it was parked; its first sync moves it on if its object has moved since.
  p.object.setWorldTransform(p.pose);
  I.world.updateSingleAabb(&p.object);
  Component* was = p.body;
  resolve(p);
  if (p.body != was)
    placeInBullet(I, p);  // its pairs were judged for the old body
  else
    p.object.forceActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  I.fresh.push_back(p.serial);
}

void PhysicsWorld::dropParked(Collider& c) {
  Impl& I = *impl_;
  std::unique_ptr<ColliderProxy> owned = takeParked(I, *c.parked_);
  c.parked_ = nullptr;
  I.world.removeCollisionObject(&owned->object);
  if (owned->shape) I.graveyard.push_back(std::move(owned->shape));
}

void PhysicsWorld::forgetBody(const Component* body) {
  for (auto& p : impl_->parked)
    if (p->body == body) {
      p->body = nullptr;  // found again when it comes back
      p->rigidBody = nullptr;
      p->bodyObject = nullptr;
    }
  for (auto& p : impl_->proxies) {
    if (p->body != body) continue;
    p->body = nullptr;
    p->rigidBody = nullptr;
    p->bodyObject = nullptr;
    setDynamic(*p, nullptr);
    if (p->inBullet) placeInBullet(*impl_, *p);
  }
}

void PhysicsWorld::bodyChanged(Object& bodyObject) {
  std::vector<Collider*> colliders;
  bodyObject.getAllInChildren<Collider>(colliders, true);
  for (Collider* c : colliders)
    if (c->proxy_ && resolve(*c->proxy_) && c->proxy_->inBullet) placeInBullet(*impl_, *c->proxy_);
}

void PhysicsWorld::addBody(RigidBody& rb) {
  if (rb.registered_) return;
  rb.registered_ = true;
  rb.world_ = this;
  impl_->bodies.push_back(&rb);
  if (!rb.isKinematic) makeDynamic(rb);
  bodyChanged(rb.object());
}

void PhysicsWorld::removeBody(RigidBody& rb, bool rebind) {
  if (!rb.registered_) return;
  rb.registered_ = false;
  rb.world_ = nullptr;
  std::erase(impl_->bodies, &rb);
  if (rb.state_) dropDynamic(rb);
  rebind ? bodyChanged(rb.object()) : forgetBody(&rb);
}

void PhysicsWorld::makeDynamic(RigidBody& rb) {
  Impl& I = *impl_;
  auto s = std::make_unique<BodyState>();
  s->rb = &rb;
  Object& o = rb.object();
  s->lastPos = o.transform().position();
  s->lastRot = o.transform().rotation();
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, 1e-4f), nullptr, &s->empty);
  info.m_startWorldTransform = btTransform(toBt(s->lastRot), toBt(s->lastPos));
  s->body = std::make_unique<btRigidBody>(info);
  s->body->setUserIndex(kDynamicBody);
  s->body->setUserPointer(s.get());
  s->body->setFlags(s->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  s->body->setLinearVelocity(toBt(rb.velocity));
  s->lastVelocity = rb.velocity;
  rb.state_ = s.get();
  I.dynamics.push_back(std::move(s));
}

void PhysicsWorld::dropDynamic(RigidBody& rb) {
  Impl& I = *impl_;
  BodyState* s = rb.state_;
  if (s->body->isInWorld()) I.world.removeRigidBody(s->body.get());
  for (ColliderProxy* p : std::vector<ColliderProxy*>(s->members)) setDynamic(*p, nullptr);
  rb.state_ = nullptr;
  // The compound names its members' shapes: keep it until the step ends.
  if (s->compound) I.graveyard.push_back(std::move(s->compound));
  std::erase_if(I.dynamics, [&](auto& d) { return d.get() == s; });
}

// ---- keeping Bullet where the objects are ----

bool ColliderProxy::chainUnchanged() const {
  size_t i = 0;
  for (const Object* o = &collider->object(); o; o = o->parent(), ++i) {
    if (i == chain.size()) return false;
    const Link& l = chain[i];
    const Transform& t = o->transform();
    if (l.object != o || l.position != t.localPosition() || l.rotation != t.localRotation() ||
        l.scale != t.localScale())
      return false;
  }
  return i == chain.size();
}

void ColliderProxy::recordChain() {
  chain.clear();
  for (const Object* o = &collider->object(); o; o = o->parent()) {
    const Transform& t = o->transform();
    chain.push_back({o, t.localPosition(), t.localRotation(), t.localScale()});
  }
}

void PhysicsWorld::syncProxy(ColliderProxy& p) {
  Impl& I = *impl_;
  Collider& c = *p.collider;
  Object& o = c.object();
  bool moved = !p.inBullet || c.center != p.center || !p.chainUnchanged();
  if (moved) {
    glm::mat4 m = o.transform().localToWorld();
    Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    if (!sameScale(scale, p.scale) || !p.inBullet) p.scale = scale;
    Vec3 at = Vec3(m * Vec4(c.center, 1));
    Quat rot = p.controller ? Quat(1, 0, 0, 0) : rotationOf(m, p.scale, o);
    p.recordChain();
    p.center = c.center;
    p.pose = btTransform(toBt(rot), toBt(at));
  }
  ShapeDesc desc = c.shape(p.scale);
  bool trigger = !p.controller && c.isTrigger;
  bool reshape = !p.shape || !(desc == p.desc);
  if (reshape) {
    if (p.shape) I.graveyard.push_back(std::move(p.shape));
    p.desc = desc;
    p.shape = makeShape(desc);
    if (p.dynamic) p.dynamic->dirty = true;
  }
  if (!p.inBullet) resolve(p);  // its object may have gained its body since it joined
  const bool relayered = c.layer != p.layer || c.ignoreLayers != p.ignoreLayers || !p.inBullet;
  if (relayered) {
    p.layer = c.layer;
    p.ignoreLayers = c.ignoreLayers;
    p.layerBit = I.layerBit(p.layer);
    p.ignoreMask = 0;
    for (const std::string& name : p.ignoreLayers) p.ignoreMask |= I.layerBit(name);
  }
  // A new shape or role goes in afresh: the pairs' contact points are of the old shape,
  // and the filter judges the pairs again. Colliders usually take their final fields
  // before their first sync, where this costs nothing.
  if (reshape || relayered || trigger != p.trigger || !p.inBullet) {
    if (trigger != p.trigger && p.dynamic) p.dynamic->dirty = true;
    p.trigger = trigger;
    placeInBullet(I, p);
  } else {
    if (moved) {
      p.object.setWorldTransform(p.pose);
      I.world.updateSingleAabb(&p.object);
    }
    if (p.rejoined) rejoinPairs(I, p);
  }
  p.rejoined = false;
}

void PhysicsWorld::syncTransforms() {
  impl_->fresh.clear();
  for (auto& p : impl_->proxies) syncProxy(*p);
}

void PhysicsWorld::syncFresh() {
  Impl& I = *impl_;
  for (uint32_t serial : I.fresh)
    if (auto it = I.bySerial.find(serial); it != I.bySerial.end()) syncProxy(*it->second);
  I.fresh.clear();
}

namespace {

void rebuild(PhysicsWorld::Impl& I, BodyState& s) {
  btRigidBody& body = *s.body;
  if (body.isInWorld()) I.world.removeRigidBody(&body);
  if (s.compound) I.graveyard.push_back(std::move(s.compound));
  btTransform inv = body.getWorldTransform().inverse();
  // Triangle meshes cannot be simulated: they keep to contacts and queries.
  auto collides = [](const ColliderProxy* p) { return !p->trigger && p->desc.kind != ShapeDesc::Kind::Mesh; };
  int solid = 0;
  for (ColliderProxy* p : s.members) solid += collides(p) ? 1 : 0;
  btCollisionShape* shape = &s.empty;
  if (solid > 0) {
    s.compound = std::make_unique<btCompoundShape>(true, solid);
    for (ColliderProxy* p : s.members)
      if (collides(p)) s.compound->addChildShape(inv * p->pose, p->shape.get());
    shape = s.compound.get();
  }
  float mass = std::max(s.rb->mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (solid > 0)
    shape->calculateLocalInertia(mass, inertia);
  else
    inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a 0.5 radius ball's
  body.setCollisionShape(shape);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  s.builtMass = s.rb->mass;
  s.dirty = false;
  I.world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  body.activate(true);
}

}  // namespace

void PhysicsWorld::beforeDynamics(BodyState& s) {
  Impl& I = *impl_;
  RigidBody& rb = *s.rb;
  btRigidBody& body = *s.body;
  Object& o = rb.object();
  // Something moved the object since the last step: the body jumps there.
  Vec3 pos = o.transform().position();
  Quat rot = o.transform().rotation();
  if (pos != s.lastPos || rot != s.lastRot) {
    btTransform t(toBt(rot), toBt(pos));
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    s.lastPos = pos;
    s.lastRot = rot;
    body.activate(true);
    s.dirty = true;  // the members' offsets are taken against the new pose
  }
  if (s.dirty || rb.mass != s.builtMass) rebuild(I, s);
  body.setGravity(rb.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
  body.setDamping(1 - pmath::exp(-std::max(rb.drag, 0.0f)), 1 - pmath::exp(-std::max(rb.angularDrag, 0.0f)));
  body.setAngularFactor(rb.freezeRotation ? 0 : 1);
  if (rb.pendingForce_ != Vec3(0)) {
    body.applyCentralForce(toBt(rb.pendingForce_));
    rb.pendingForce_ = Vec3(0);
    body.activate(true);
  }
  if (rb.velocity != s.lastVelocity) {  // written since the last step
    body.setLinearVelocity(toBt(rb.velocity));
    body.activate(true);
  }
}

void PhysicsWorld::afterDynamics(BodyState& s) {
  RigidBody& rb = *s.rb;
  const btTransform& t = s.body->getWorldTransform();
  Object& o = rb.object();
  o.transform().setPosition(toVec(t.getOrigin()));
  o.transform().setRotation(toQuat(t.getRotation()));
  s.lastPos = o.transform().position();
  s.lastRot = o.transform().rotation();
  rb.velocity = toVec(s.body->getLinearVelocity());
  s.lastVelocity = rb.velocity;
  for (ColliderProxy* p : s.members) syncProxy(*p);
}

// ---- the step ----

void PhysicsWorld::step(Scene& scene, float dt) {
  Impl& I = *impl_;
  // Kinematic flags changed since the last step.
  for (RigidBody* rb : I.bodies) {
    bool dynamic = !rb->isKinematic;
    if (dynamic == (rb->state_ != nullptr)) continue;
    if (dynamic)
      makeDynamic(*rb);
    else
      dropDynamic(*rb);
    bodyChanged(rb->object());
  }
  syncTransforms();
  for (auto& s : I.dynamics) beforeDynamics(*s);

  if (dt > 0)
    I.world.stepSimulation(dt, 0, dt);
  else
    I.world.performDiscreteCollisionDetection();

  for (auto& s : I.dynamics) afterDynamics(*s);
  I.graveyard.clear();
  deliverContacts(scene);
}

void PhysicsWorld::deliverContacts(Scene& scene) {
  Impl& I = *impl_;
  I.found.clear();
  int n = I.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = I.dispatcher.getManifoldByIndexInternal(i);
    ColliderProxy* a = proxyOf(m->getBody0());
    ColliderProxy* b = proxyOf(m->getBody1());
    if (!a || !b || a->parked || b->parked || !touchable(*a, *b)) continue;
    bool overlap = false;
    for (int j = 0, k = m->getNumContacts(); j < k && !overlap; ++j) overlap = m->getContactPoint(j).getDistance() <= 0;
    if (!overlap) continue;
    if (a->serial > b->serial) std::swap(a, b);
    I.found.push_back({pairKey(a, b), a, b});
  }
  std::sort(I.found.begin(), I.found.end());
  I.found.erase(std::unique(I.found.begin(), I.found.end(), [](auto& x, auto& y) { return x.key == y.key; }),
                I.found.end());

  // Compare with the last step: gone pairs exit, new ones enter, the rest stay.
  auto& exits = I.exits;
  auto& enters = I.enters;
  auto& stays = I.stays;
  exits.clear();
  enters.clear();
  stays.clear();
  auto prev = I.touching.begin(), cur = I.found.begin();
  while (prev != I.touching.end() || cur != I.found.end()) {
    if (cur == I.found.end() || (prev != I.touching.end() && prev->key < cur->key)) {
      exits.push_back(*prev++);
    } else if (prev == I.touching.end() || cur->key < prev->key) {
      enters.push_back(*cur++);
    } else {
      stays.push_back(*cur++);
      ++prev;
    }
  }
  I.touching.swap(I.found);
  if (exits.empty() && enters.empty() && stays.empty()) return;

  // Whoever hears of a contact has had its set-up.
  scene.runPendingSetUps();

  enum class Kind { Enter, Stay, Exit };
  // A pair is still there while both colliders are in the world (a collider that left
  // ended its contacts silently; the pointers of a pair from the last step may be stale).
  auto live = [&](const Impl::Pair& pr, ColliderProxy*& a, ColliderProxy*& b) {
    auto ia = I.bySerial.find(uint32_t(pr.key >> 32));
    auto ib = I.bySerial.find(uint32_t(pr.key & 0xffffffffu));
    if (ia == I.bySerial.end() || ib == I.bySerial.end()) return false;
    a = ia->second;
    b = ib->second;
    return true;
  };
  auto tell = [](Object* o, Collider& other, Kind k) {
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      PoseWriter writer(c);
      switch (k) {
        case Kind::Enter: c->onTriggerEnter(other); break;
        case Kind::Stay: c->onTriggerStay(other); break;
        case Kind::Exit: c->onTriggerExit(other); break;
      }
    }
  };
  auto deliver = [&](const std::vector<Impl::Pair>& list, Kind k) {
    for (const Impl::Pair& pr : list) {
      ColliderProxy *a, *b;
      // Each side: the collider's object, then its body's object.
      for (int side = 0; side < 2; ++side) {
        for (int target = 0; target < 2; ++target) {
          if (!live(pr, a, b)) break;
          ColliderProxy* self = side == 0 ? a : b;
          ColliderProxy* other = side == 0 ? b : a;
          Object* o = target == 0 ? &self->collider->object() : self->bodyObject;
          if (!o || (target == 1 && o == &self->collider->object())) continue;
          tell(o, *other->collider, k);
        }
      }
    }
  };
  deliver(exits, Kind::Exit);
  deliver(enters, Kind::Enter);
  deliver(stays, Kind::Stay);
}

// ---- queries ----

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const std::string* layer)
      : ClosestRayResultCallback(from, to), triggerLayer(layer) {}
  const std::string* triggerLayer;  // triggers on this layer are hit too
  bool needsCollision(btBroadphaseProxy* bp) const override {
    const ColliderProxy* p = proxyOf(static_cast<const btCollisionObject*>(bp->m_clientObject));
    if (!p || (p->trigger && !(triggerLayer && p->layer == *triggerLayer))) return false;
    // A ray that starts inside a collider does not hit it.
    return !p->desc.contains(toVec(p->pose.invXform(m_rayFromWorld)));
  }
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  return cast(origin, direction, maxDistance, hit, nullptr);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const std::string& triggerLayer) {
  return cast(origin, direction, maxDistance, hit, &triggerLayer);
}

bool PhysicsWorld::cast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                        const std::string* triggerLayer) {
  float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
  float dist = std::min(maxDistance, kFarDistance);
  Vec3 dir = direction / len;
  btVector3 from = toBt(origin), to = toBt(origin + dir * dist);
  syncFresh();
  RayCallback cb(from, to, triggerLayer);
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.point = toVec(cb.m_hitPointWorld);
  btVector3 n = cb.m_hitNormalWorld;
  hit.normal = n.length2() > 0 ? toVec(n.normalized()) : -dir;
  hit.distance = cb.m_closestHitFraction * dist;
  hit.collider = proxyOf(cb.m_collisionObject)->collider;
  hit.object = &hit.collider->object();
  return true;
}

}  // namespace nw
