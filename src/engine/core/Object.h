/*
 * Objects form a tree: a parent owns its children through shared_ptr, and each child points back
 * with a plain pointer. An object's Transform stores the local pose and asks that parent chain for
 * anything in world space, while activeInHierarchy_ is a stored result that has to be refreshed
 * whenever an own flag or a parent changes. The component searches walk the same tree by dynamic
 * type. A null scene_ marks a template, which the searches treat as visible even when it is
 * inactive.
 */
#pragma once
// A scene object: name, tag, active flag, transform, ordered children and
// components. Objects outside any scene are templates: they are copied, never run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nw {

class Scene;
class Object;

// Nothing in world space is cached: every world read climbs the parents again, so it is right
// straight after an ancestor moves, but costs more the deeper the object sits.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEuler() const { return eulerFromQuat(localRotation_); }
  // Every setter refuses a value that is not finite (PoseGuard.h): the pose stays.
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalEuler(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 euler() const { return eulerFromQuat(rotation()); }
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEuler(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
  glm::mat4 localToWorld() const;
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  // Rotates about one of the object's own axes (x, y, z in local space).
  void rotateLocal(Vec3 localAxis, float degrees);
  void rotateWorld(Vec3 worldAxis, float degrees);
  void lookAt(Vec3 target, Vec3 up = kUp);
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

 private:
  // Bound to the Object that contains this transform; Object cannot be copied, so the reference
  // stays good for as long as the transform exists.
  Object& owner_;
  Vec3 localPosition_{0};
  // glm's constructor takes w first, so this is the identity.
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
};

// Has to be created through a shared_ptr: setParent calls shared_from_this(), which throws
// otherwise, and lifeToken() would come out already expired.
class Object : public Lifetime, public std::enable_shared_from_this<Object> {
 public:
  explicit Object(std::string name = "Object");
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(const std::string& t);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool a);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Object* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Object* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  int childIndex() const;
  // Moves this object under another (or to the top level), keeping its world pose.
  void setParent(Object* p, bool keepWorldPose = true);
  Object* findChild(const std::string& name) const;
  std::string path() const;
  Object* root();

  template <class T, class... A>
  T& add(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    // Taken before the move, which leaves c empty. The component lives on the heap, so the
    // reference survives growth of components_.
    T& ref = *c;
    addComponent(std::move(c));
    return ref;
  }
  Component& addComponent(std::shared_ptr<Component> c);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* get() const {
    // The first match in the order added wins, and a base class as T also finds components derived
    // from it.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* getInParent() const {
    // Inactive ancestors are searched too, unlike the way down in getInChildren.
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->get<T>()) return t;
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive ones only on request.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    // In a scene an inactive object ends the search for its whole subtree, so an active child
    // below it is not found either.
    if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    // Matches are appended and `out` is not cleared, which lets the recursion, or several calls,
    // share one list.
    if (!includeInactive && !activeInHierarchy_ && scene_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->getAllInChildren<T>(out, includeInactive);
  }

  Scene* scene() const { return scene_; }
  bool isTemplate() const { return scene_ == nullptr; }
  bool destroyRequested() const { return destroyRequested_; }
  // Expires when the object is freed and does not keep it alive, so a holder of a plain Object*
  // can check it first.
  std::weak_ptr<const void> lifeToken() const { return weak_from_this(); }

 private:
  friend class Scene;
  friend class Transform;
  friend void refusePose(Object& o, const char* what);
  bool poseRefused_ = false;  // said once: a later refusal on it adds nothing
  void refreshActive(bool parentActive);
  void collect(std::vector<Object*>& out);

  uint64_t id_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  // True when this object and all its ancestors have activeSelf_ set; refreshActive() carries a
  // change down the subtree.
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  Transform transform_{*this};
  // Not owning: a shared_ptr here would form a cycle with the parent's children_, and neither
  // would ever be freed.
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  // The order counts: child() and childIndex() go by it, and setParent() appends, so a moved
  // object becomes the last child.
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

inline Object* TemplateRef::get() const { return root.get(); }

template <class T>
T* Component::componentOn(Object* o, const char* what) const {
  // A null object gives nullptr without a report; only an object that exists but lacks a T is
  // reported, by its path.
  if (o == nullptr) return nullptr;
  T* t = o->get<T>();
  if (!t) reportMissing(what, -1, (std::string("no ") + T::kTypeName + " on " + o->path()).c_str());
  return t;
}

}  // namespace nw
