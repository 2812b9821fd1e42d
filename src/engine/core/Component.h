#pragma once
// Base of every behaviour attached to a scene object. The engine calls the hooks in
// the order of the frame: creation when the object is made (or first active), set-up
// once before its first per-frame step, then per-frame, late per-frame and physics
// steps, and trigger contacts from the physics world.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace nw {

class Object;
class Scene;
class Engine;
class Collider;
struct Time;
class Random;

// Where the public fields of a component class sit in its objects, learnt on the
// first copy of one (Scene::cloneTree): later copies then move fields by position,
// without reflecting. This is why reflect() lists the same fields in the same order
// for every object of a class.
struct FieldLayout {
  // One public field: where it sits, and how its value is copied.
  struct Slot {
    enum class Kind : uint8_t { Value, Reference, Template, List, Enum } kind = Kind::Value;
    size_t offset = 0;                                   // from the start of the component
    void (*assign)(void* to, const void* from) = nullptr;  // values, assets, lists
    const ListOps* list = nullptr;                       // lists: to move references inside them
    int32_t (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int32_t) = nullptr;
  };
  enum class Known { NotYet, Fixed, Varies };
  Known known = Known::NotYet;
  const std::type_info* type = nullptr;  // the class it was learnt for
  std::vector<Slot> slots;
};

// Told each rule a component's authored fields break, with the field at fault
// ("" for the component as a whole).
class RuleReport {
 public:
  virtual ~RuleReport() = default;
  virtual void broken(const std::string& field, const std::string& what) = 0;
};

// A copy of a component (a template copy, instantiate) is made fresh, as content
// makes one, and then given the public reflected fields of the original, with
// references into the copied tree moved onto the copy (see Scene::cloneTree). So a
// copy carries the authored state only, never run-time state, whatever the class
// holds besides; components have no copy constructors.
class Component : public Lifetime, public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const char* typeName() const = 0;
  // A new component of the same class, as default-constructed.
  virtual std::shared_ptr<Component> createFresh() const = 0;
  virtual FieldLayout& fieldLayout() const = 0;  // one per class
  virtual void reflect(Reflector&) {}
  // The rules set-up holds the authored fields to that a range cannot say (one field
  // against another, a list that must not be empty): content is checked against
  // them before play, with the file and place of the field.
  virtual void checkRules(RuleReport&) const {}

  // Life cycle, called by the engine.
  virtual void onCreate() {}
  virtual void setUp() {}
  // The do-nothing versions mark the component as one that does not need the call, so
  // the scene's loops pass it by from then on: a level has tens of thousands of
  // components and few of them update. An override must not call these.
  virtual void update() { idle_ |= kIdleUpdate; }
  // In place of update while the game is paused, for what answers the player even
  // then (a screenshot of the pause menu).
  virtual void pausedUpdate() {}
  virtual void lateUpdate() { idle_ |= kIdleLateUpdate; }
  virtual void physicsStep() { idle_ |= kIdlePhysicsStep; }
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
  void log(const std::string& line) const;   // the debug channel: the game's own words
  void warn(const std::string& line) const;  // the main channel, kept apart from those words
  Object* findWithTag(const std::string& tag) const;
  std::vector<Object*> findAllWithTag(const std::string& tag) const;
  Object* instantiate(const TemplateRef& t, Vec3 position, Quat rotation) const;
  Object* instantiate(Object* original, Vec3 position, Quat rotation) const;
  void destroy(Object* o, float delay = 0) const;
  void invoke(const std::string& method, float delay);
  void invokeRepeating(const std::string& method, float firstDelay, float interval);
  void cancelInvoke(const std::string& method = "");
  bool isInvoking(const std::string& method) const;
  // Runs a coroutine method in game time, dropped when this component goes:
  //   startRoutine(ShootLaser());
  void startRoutine(Routine r);

  // The engine's service of type S (physics, navigation, animation, audio, input), or
  // nullptr when this engine runs without it. The absence is logged once per service
  // and component type, and the component is expected to carry on without it.
  template <class S>
  S* service() const;  // defined in Engine.h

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
  void reportNoService(const std::type_info& service) const;
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  bool live_ = false;  // last onEnable/onDisable state told to the component
  enum : uint8_t { kIdleUpdate = 1, kIdleLateUpdate = 2, kIdlePhysicsStep = 4 };
  uint8_t idle_ = 0;  // the calls its class leaves undone
  // The scene's bookkeeping of its per-frame loops: the place in its component list,
  // and which of the loops' lists hold the component (bits as in idle_).
  uint8_t listed_ = 0;
  uint32_t slot_ = 0;
};

// Declares the boilerplate of a component class:
//   class FinalScene : public nw::Component { NW_COMPONENT(FinalScene) ... };
#define NW_COMPONENT(Class)                                                                        \
 public:                                                                                           \
  static constexpr const char* kTypeName = #Class;                                                 \
  const char* typeName() const override { return kTypeName; }                                      \
  std::shared_ptr<::nw::Component> createFresh() const override { return std::make_shared<Class>(); } \
  ::nw::FieldLayout& fieldLayout() const override {                                                 \
    static ::nw::FieldLayout layout;                                                                \
    return layout;                                                                                  \
  }                                                                                                 \
                                                                                                    \
 private:

}  // namespace nw
