/*
 * Runs a component's method by name: findMethod looks in a table kept per typeName(), filled by
 * the component's own reflect() on the first lookup, and callMethod runs what it finds or reports
 * the missing name.
 */
#include "engine/core/Methods.h"

#include "engine/core/PoseGuard.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace nw {

namespace {
class MethodLister : public Reflector {
 public:
  std::unordered_map<std::string, MethodFn>* out;
  void field(const char*, FieldPtr, Access) override {}
  void method(const char* name, MethodFn fn) override { (*out)[name] = fn; }
};
}  // namespace

MethodFn findMethod(Component& c, const std::string& name) {
  // One table per class: the reflection walk happens once, calls by name stay cheap.
  static std::unordered_map<std::string, std::unordered_map<std::string, MethodFn>> tables;
  // `fresh` is true just once per type name, so what the first component reflects serves every
  // later one with that name.
  auto [it, fresh] = tables.try_emplace(c.typeName());
  if (fresh) {
    MethodLister l;
    l.out = &it->second;
    c.reflect(l);
  }
  auto m = it->second.find(name);
  return m == it->second.end() ? nullptr : m->second;
}

bool callMethod(Component& c, const std::string& name) {
  MethodFn fn = findMethod(c, name);
  if (!fn) {
    c.engine().reportContentError(c.object().path() + ": " + c.typeName() + " has no method \"" + name + "\"");
    return false;
  }
  PoseWriter writer(&c);
  fn(c);
  return true;
}

}  // namespace nw
