/*
 * Keeps the object tree, its poses and its active flags in step as objects are moved, switched or
 * given components. World poses are worked out recursively through the parents, and the world
 * setters turn their value into the parent's space and pass it to the local ones, where non-finite
 * values are refused. Changes of tag, activity and components are passed on to the scene; a
 * template has none and just keeps the data.
 */
#include "engine/core/Object.h"

#include "engine/core/PoseGuard.h"
#include "engine/core/Scene.h"

namespace nw {

namespace {
uint64_t gLastObjectId = 0;
}

// ---- Transform ----

glm::mat4 Transform::localToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1), localScale_);
  Object* p = owner_.parent();
  return p ? p->transform().localToWorld() * local : local;
}

Vec3 Transform::position() const {
  Object* p = owner_.parent();
  if (!p) return localPosition_;
  // The parent's matrix scales, turns and moves the local point: under an unturned parent at (10,
  // 0, 0) with scale 2, local (1, 0, 0) is world (12, 0, 0).
  return Vec3(p->transform().localToWorld() * Vec4(localPosition_, 1));
}

Quat Transform::rotation() const {
  Object* p = owner_.parent();
  return p ? glm::normalize(p->transform().rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
  Object* p = owner_.parent();
  return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::setLocalPosition(Vec3 p) {
  if (finite(p))
    localPosition_ = p;
  else
    refusePose(owner_, "position");
}

void Transform::setLocalRotation(Quat q) {
  q = glm::normalize(q);  // a zero quaternion comes out as NaN and is refused
  if (finite(q))
    localRotation_ = q;
  else
    refusePose(owner_, "rotation");
}

void Transform::setLocalScale(Vec3 s) {
  if (finite(s))
    localScale_ = s;
  else
    refusePose(owner_, "scale");
}

void Transform::setPosition(Vec3 world) {
  Object* p = owner_.parent();
  // A parent scaled to 0 on an axis has no inverse; the result is then not finite, and
  // setLocalPosition keeps the old position.
  setLocalPosition(p ? Vec3(glm::inverse(p->transform().localToWorld()) * Vec4(world, 1)) : world);
}

void Transform::setRotation(Quat world) {
  Object* p = owner_.parent();
  setLocalRotation(p ? glm::inverse(p->transform().rotation()) * world : world);
}

void Transform::rotateLocal(Vec3 axis, float degrees) { setLocalRotation(localRotation_ * angleAxis(degrees, axis)); }

// The turn goes in front of the world rotation; rotateLocal puts it behind, which makes its axis
// the object's own.
void Transform::rotateWorld(Vec3 axis, float degrees) { setRotation(angleAxis(degrees, axis) * rotation()); }

void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  if (glm::length(d) > 1e-6f) setRotation(lookRotation(d, up));
}

// ---- Object ----

Object::Object(std::string name) : id_(++gLastObjectId), name_(std::move(name)) {}

Object::~Object() = default;

void Object::setTag(const std::string& t) {
  if (t == tag_) return;
  std::string old = tag_;
  tag_ = t;
  if (scene_) {
    scene_->unindexTag(this, old);
    scene_->indexTag(this);
  }
}

void Object::setActive(bool a) {
  if (activeSelf_ == a) return;
  activeSelf_ = a;
  // Under an inactive parent only activeSelf_ changes: activeInHierarchy_ stays false and the
  // scene is told nothing.
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed && scene_ && !now) scene_->activationChanged(this, false);
  for (auto& c : children_) c->refreshActive(now);
  // Creation and set-up queueing run parent first, so an activated subtree comes up top-down.
  if (changed && scene_ && now) scene_->activationChanged(this, true);
}

int Object::childIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return int(i);
  return -1;
}

void Object::setParent(Object* p, bool keepWorldPose) {
  if (p == parent_) return;
  for (Object* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a cycle
  // Read before parent_ changes, since both walk the parent chain.
  Vec3 wp = transform_.position();
  Quat wr = transform_.rotation();
  // Keeps the object alive between the two lists, as the erase below may drop its last owner. It
  // throws if no shared_ptr owns the object.
  std::shared_ptr<Object> self = shared_from_this();
  if (parent_) {
    auto& sib = parent_->children_;
    std::erase_if(sib, [&](auto& c) { return c.get() == this; });
  } else if (scene_) {
    std::erase_if(scene_->roots_, [&](auto& c) { return c.get() == this; });
  }
  parent_ = p;
  if (p)
    p->children_.push_back(self);
  else if (scene_)
    scene_->roots_.push_back(self);
  // Scale is not made up for: a top-level object of scale 1 moved under a parent of scale 2
  // doubles in size.
  if (keepWorldPose) {
    transform_.setPosition(wp);
    transform_.setRotation(wr);
  }
  refreshActive(p ? p->activeInHierarchy_ : true);
}

Object* Object::findChild(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

std::string Object::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Component& Object::addComponent(std::shared_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (scene_) {
    scene_->registerComponent(&ref);
    // An object that is already active is reported again, so that the scene hears of it with its
    // new component.
    if (activeInHierarchy_) scene_->activationChanged(this, true);
  }
  return ref;
}

void Object::collect(std::vector<Object*>& out) {
  out.push_back(this);
  for (auto& c : children_) c->collect(out);
}

}  // namespace nw
