#pragma once
// Colliders: the shapes through which objects touch. A collider is a component on an
// object; its shape follows the object's world pose and scale. A trigger collider
// reports contacts (enter, stay, exit) instead of blocking; a solid one blocks
// character controllers and rigid bodies and stops ray casts.
//
// A collider moves with the nearest moving body on its object or an ancestor: a
// RigidBody, a CharacterController or a NavMeshAgent. Contacts need a moving body on at
// least one side (two colliders that nothing moves never touch), and colliders of one
// body never touch each other. Contacts go to the components of each collider's object,
// and of its body's object where that differs, each told the other collider (see
// PhysicsWorld.h).
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class PhysicsWorld;
class RigidBody;
struct ColliderProxy;

// A collider's shape in its own frame, with the object's world scale already applied.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;     // sphere, capsule
  float halfHeight = 0;    // capsule: half the distance between the centres of its end caps
  int axis = 1;            // capsule: 0 x, 1 y, 2 z
  const Mesh* mesh = nullptr;  // mesh: its parts, in the object's local space,
  Vec3 meshScale{1};           // scaled by this,
  Vec3 meshCenter{0};          // around this local point
  bool operator==(const ShapeDesc&) const = default;
  // Is the point (in the collider's frame, centre at the origin) inside or on the shape?
  // Nothing is inside a mesh.
  bool contains(Vec3 local) const;
};

enum class CapsuleDirection { X, Y, Z };
NW_ENUM_NAMES(CapsuleDirection, "x", "y", "z")

class Collider : public Component {
 public:
  // Fields may hold any kind of collider.
  static constexpr const char* kTypeName = "Collider";
  Collider() = default;
  ~Collider() override;

  bool isTrigger = false;
  Vec3 center{0};  // offset of the shape in the object's local space (scaled with the object)
  // Collision layers. Two colliders never touch when either one ignores the other's
  // layer: the pair is turned away before any shape test, so a crowd whose parts
  // would only brush each other costs nothing. "" is the default layer. Ray casts
  // and character moves see every layer.
  std::string layer;
  std::vector<std::string> ignoreLayers;

  // The body this collider moves with (a RigidBody, CharacterController or NavMeshAgent
  // on its object or nearest ancestor), or nullptr for a collider that nothing moves.
  Component* attachedBody() const;
  RigidBody* attachedRigidBody() const;
  // The object that carries the body, or nullptr.
  Object* bodyObject() const;
  // Taking part in a physics world (enabled, its object active, a world installed).
  bool inWorld() const { return proxy_ != nullptr; }
  // The shape for a given world scale (absolute values).
  virtual ShapeDesc shape(Vec3 scale) const = 0;
  // Is the world point inside the shape at the object's current pose?
  bool containsPoint(Vec3 world) const;

  void reflect(Reflector& r) override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  ColliderProxy* proxy_ = nullptr;  // owned by the world while the collider is in it
  ColliderProxy* parked_ = nullptr;  // its proxy kept by the world while it is switched off
};

class BoxCollider : public Collider {
  NW_COMPONENT(BoxCollider)
 public:
  Vec3 size{1};
  ShapeDesc shape(Vec3 scale) const override;
  void reflect(Reflector& r) override;
  // Whether a world point lies over or under the box: inside it across the box's own
  // x and z, at any height. Ground that is a box (a tile, the plane) asks what stands on it.
  bool spans(Vec3 world) const;
};

class SphereCollider : public Collider {
  NW_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  // The radius scales with the largest of the three scale factors.
  ShapeDesc shape(Vec3 scale) const override;
  void reflect(Reflector& r) override;
};

class CapsuleCollider : public Collider {
  NW_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2;   // end to end, caps included; never less than 2 × radius
  CapsuleDirection direction = CapsuleDirection::Y;  // the axis the capsule lies along
  ShapeDesc shape(Vec3 scale) const override;
  void reflect(Reflector& r) override;
};

// Level geometry as a triangle mesh: the primitive parts of `mesh`, or when that is empty
// of the mesh of the MeshRenderer on the same object, as they are drawn. Boxes and planes
// are exact; round shapes are faceted (12 sides). Meant for what does not move by physics:
// on a simulated RigidBody it takes no part in the body's collisions (its contacts and ray
// casts still work). A collider with no mesh at all is reported and collides with nothing.
class MeshCollider : public Collider {
  NW_COMPONENT(MeshCollider)
 public:
  AssetRef<Mesh> mesh;
  ShapeDesc shape(Vec3 scale) const override;
  void reflect(Reflector& r) override;
  void checkRules(RuleReport& r) const override;
};

// The triangles of a mesh's parts, three corners each, in the mesh's own space.
std::vector<Vec3> meshTriangles(const Mesh& mesh);

}  // namespace nw
