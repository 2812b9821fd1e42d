/*
 * Links a component to the scene, engine and scheduler, all reached through the object that owns
 * it. Most of these calls follow that pointer unchecked, so they need a component already attached
 * to an object in a scene; setEnabled and isActiveAndEnabled test for it instead. Delayed calls
 * and routines are handed to the scheduler with the current game time as their starting point.
 * Lookups that fail on authored content report the object's path and give nullptr, so callers must
 * test the result.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace nw {

Scene& Component::scene() const { return *object_->scene(); }
Engine& Component::engine() const { return object_->scene()->engine(); }

// The flag is kept even when the object is inactive or has no scene, but no hook runs then. live_
// remembers which hook the component was last told, so neither is repeated.
void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Scene* s = object_ ? object_->scene() : nullptr;
  if (!s || !object_->activeInHierarchy()) return;
  if (e) {
    if (!live_) {
      // Set before the hook runs, so an onEnable that disables its own component still gets the
      // matching onDisable.
      live_ = true;
      s->wake(this);
      onEnable();
    }
    // Set-up happens once: a component that has started is not queued again when re-enabled.
    if (!started_) s->queueSetUp(this);
  } else if (live_) {
    live_ = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->scene() && object_->activeInHierarchy() && !isDestroyed();
}

const Time& Component::time() const { return engine().time(); }
Random& Component::random() const { return engine().random(); }
void Component::log(const std::string& line) const { engine().log().debug(line); }
void Component::warn(const std::string& line) const { engine().log().line(line); }
Object* Component::findWithTag(const std::string& tag) const { return scene().findWithTag(tag); }
std::vector<Object*> Component::findAllWithTag(const std::string& tag) const { return scene().findAllWithTag(tag); }

Object* Component::instantiate(const TemplateRef& t, Vec3 position, Quat rotation) const {
  Object* root = t.get();
  if (!root) {
    engine().reportContentError(object_->path() + ": " + typeName() + ": template \"" + t.name + "\" is missing");
    return nullptr;
  }
  return scene().instantiate(*root, position, rotation);
}

Object* Component::instantiate(Object* original, Vec3 position, Quat rotation) const {
  if (!original) return nullptr;
  return scene().instantiate(*original, position, rotation);
}

void Component::destroy(Object* o, float delay) const {
  if (o) scene().destroy(o, delay);
}

void Component::startRoutine(Routine r) { engine().scheduler().startRoutine(*this, std::move(r), time().gameTime); }

void Component::reportNoService(const std::type_info& service) const {
  int status = 0;
  char* demangled = abi::__cxa_demangle(service.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : service.name();
  // __cxa_demangle allocates with malloc, so the text is copied into name first; freeing null
  // after a failure is harmless.
  std::free(demangled);
  if (name.starts_with("nw::")) name.erase(0, 4);
  engine().log().lineOnce("no " + name + " in the engine: " + typeName() + " components run without it");
}

void Component::invoke(const std::string& method, float delay) {
  engine().scheduler().invoke(*this, method, time().gameTime, delay);
}

void Component::invokeRepeating(const std::string& method, float firstDelay, float interval) {
  engine().scheduler().invokeRepeating(*this, method, time().gameTime, firstDelay, interval);
}

void Component::cancelInvoke(const std::string& method) { engine().scheduler().cancel(*this, method); }

bool Component::isInvoking(const std::string& method) const { return engine().scheduler().isInvoking(*this, method); }

Object* Component::childOf(Object* parent, int index, const char* what) const {
  if (!parent) return nullptr;
  // The sign is tested before the cast, since -1 as size_t would become a huge index.
  Object* c = index >= 0 ? parent->child(size_t(index)) : nullptr;
  if (!c) {
    engine().reportContentError(parent->path() + ": " + typeName() + " (" + what + "): no child " +
                                std::to_string(index) + " (it has " + std::to_string(parent->childCount()) + ")");
  }
  return c;
}

void Component::reportMissing(const char* field, int index, const char* what) const {
  std::string msg = object_->path() + ": " + typeName() + "." + field;
  // A negative index means the field as a whole; index 2 appends "[2]".
  if (index >= 0) msg += "[" + std::to_string(index) + "]";
  engine().reportContentError(msg + ": " + what);
}

}  // namespace nw
