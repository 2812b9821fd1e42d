#pragma once
// Bullet-side state of the physics service. Only the physics module's own .cpp files
// include this; the public headers keep Bullet out of the game's code.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace nw {

struct BodyState;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// What a btCollisionObject's user index says it is.
enum ProxyKind : int { kColliderProxy = 1, kDynamicBody = 2 };

// One collider in the world: its own Bullet object, used for contacts, ray casts and
// character sweeps. Its pose is the collider's world pose (centre offset included).
struct ColliderProxy {
  PhysicsWorld* world = nullptr;
  Collider* collider = nullptr;
  uint32_t serial = 0;  // order of joining; never reused
  size_t index = 0;     // in Impl::proxies
  bool controller = false;  // a CharacterController: always solid, always upright
  bool trigger = false;
  // Its layer as a bit of the world's layer list, and the layers it ignores; the
  // names they were made of, to notice a change.
  uint64_t layerBit = 0;
  uint64_t ignoreMask = 0;
  std::string layer;
  std::vector<std::string> ignoreLayers;
  ShapeDesc desc;
  std::unique_ptr<btCollisionShape> shape;
  btCollisionObject object;
  bool inBullet = false;
  // A switched-off trigger waiting in Bullet to come back (see PhysicsWorld::park).
  bool parked = false;
  bool rejoined = false;  // came back since its last sync: its pairs are looked up again

  // The body it moves with.
  Component* body = nullptr;
  RigidBody* rigidBody = nullptr;
  Object* bodyObject = nullptr;
  BodyState* dynamic = nullptr;  // the simulated body it belongs to, if any
  // A solid collider of a simulated body: that body collides for it, so the proxy
  // itself only meets triggers (and queries).
  bool shadow() const { return dynamic != nullptr && !trigger; }

  // Last pose taken from the object, and the local transforms of the object and its
  // ancestors it was made of: comparing those is cheaper than remaking the matrix.
  struct Link {
    const Object* object;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  std::vector<Link> chain;
  bool chainUnchanged() const;
  void recordChain();
  Vec3 scale{1};
  Vec3 center{0};
  btTransform pose = btTransform::getIdentity();
};

// A simulated (non-kinematic) rigid body: a compound of its solid colliders' shapes.
struct BodyState {
  RigidBody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> members;  // every proxy that moves with it, triggers too
  bool dirty = true;                    // members or their shapes changed: rebuild the compound
  float builtMass = -1;
  Vec3 lastVelocity{0};  // what the last step wrote into the body's field
  Vec3 lastPos{0};
  Quat lastRot{1, 0, 0, 0};
};

struct PhysicsWorld::Impl {
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    mutable size_t weighed = 0;
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;

  std::vector<std::unique_ptr<ColliderProxy>> proxies;
  std::vector<std::unique_ptr<ColliderProxy>> parked;  // switched-off triggers kept in Bullet
  std::unordered_map<uint32_t, ColliderProxy*> bySerial;
  uint32_t nextSerial = 1;
  // Layer names in the order the world first met them: a layer's bit is 1 << its place.
  // Past 64 names a layer has no bit, and so nothing can ignore it.
  std::vector<std::string> layers;
  uint64_t layerBit(const std::string& name);
  std::vector<RigidBody*> bodies;                   // every registered rigid body
  std::vector<std::unique_ptr<BodyState>> dynamics; // the simulated ones
  std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // shapes a compound may still name
  // Colliders that joined since the last sync: their fields were likely set just after
  // they joined, so queries take them afresh first.
  std::vector<uint32_t> fresh;

  struct Pair {
    uint64_t key;  // (serial of a) << 32 | serial of b, a joined first
    ColliderProxy* a;
    ColliderProxy* b;
    bool operator<(const Pair& o) const { return key < o.key; }
  };
  std::vector<Pair> touching;  // after the last step, sorted
  std::vector<Pair> found, exits, enters, stays;  // scratch of the step

  // For character moves.
  btCollisionObject probe;

  Impl();
  ~Impl();
};

// Contact rule between two collider proxies.
inline bool touchable(const ColliderProxy& a, const ColliderProxy& b) {
  return (a.trigger || b.trigger) && (a.body != nullptr || b.body != nullptr) && a.body != b.body &&
         !(a.ignoreMask & b.layerBit) && !(b.ignoreMask & a.layerBit);
}

}  // namespace nw
