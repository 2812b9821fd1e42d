#pragma once
// Base of every behaviour attached to a scene object. The engine calls the hooks in
// the order of the frame: creation when the object is made (or first active), set-up
// once before its first per-frame step, then per-frame, late per-frame and physics
// steps, and trigger contacts from the physics world.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace nw {

class Object;
class Scene;
class Engine;
class Collider;
struct Time;
class Random;

class Component : public Lifetime, public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // Copies carry the authored state only: a copy belongs to no object yet and has
  // run none of its life cycle.
  Component(const Component& o) : Lifetime(), std::enable_shared_from_this<Component>(), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const char* typeName() const = 0;
  virtual std::shared_ptr<Component> clone() const = 0;
  virtual void reflect(Reflector&) {}

  // Life cycle, called by the engine.
  virtual void onCreate() {}
  virtual void setUp() {}
  virtual void update() {}
  // In place of update while the game is paused, for what answers the player even
  // then (a screenshot of the pause menu).
  virtual void pausedUpdate() {}
  virtual void lateUpdate() {}
  virtual void physicsStep() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  // The component starts or stops taking part (enabled and its object active).
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  Object& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool hasStarted() const { return started_; }

  std::weak_ptr<const void> lifeToken() const { return weak_from_this(); }

  // Shortcuts to the engine that components use all the time.
  const Time& time() const;
  Random& random() const;
  void log(const std::string& line) const;
  Object* findWithTag(const std::string& tag) const;
  std::vector<Object*> findAllWithTag(const std::string& tag) const;
  Object* instantiate(const TemplateRef& t, Vec3 position, Quat rotation) const;
  Object* instantiate(Object* original, Vec3 position, Quat rotation) const;
  void destroy(Object* o, float delay = 0) const;
  void invoke(const std::string& method, float delay);
  void invokeRepeating(const std::string& method, float firstDelay, float interval);
  void cancelInvoke(const std::string& method = "");
  bool isInvoking(const std::string& method) const;

  // Checked access to authored layout: a missing child, list entry or component is
  // reported once (object path, component, field, index) and gives nullptr.
  Object* childOf(Object* parent, int index, const char* what) const;
  template <class T>
  T* componentOn(Object* o, const char* what) const;
  template <class V>
  auto* at(V& list, int index, const char* field) const {
    using E = typename V::value_type;
    if (index < 0 || size_t(index) >= list.size()) {
      reportMissing(field, index, "no such entry");
      return static_cast<E*>(nullptr);
    }
    return &list[size_t(index)];
  }
  void reportMissing(const char* field, int index, const char* what) const;

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  bool live_ = false;  // last onEnable/onDisable state told to the component
};

// Declares the boilerplate of a component class:
//   class FinalScene : public nw::Component { NW_COMPONENT(FinalScene) ... };
#define NW_COMPONENT(Class)                                                                        \
 public:                                                                                           \
  static constexpr const char* kTypeName = #Class;                                                 \
  const char* typeName() const override { return kTypeName; }                                      \
  std::shared_ptr<::nw::Component> clone() const override { return std::make_shared<Class>(*this); } \
                                                                                                    \
 private:

}  // namespace nw
