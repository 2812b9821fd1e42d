#pragma once
// Component classes by name (content files name them) and the static fields of
// classes (the state dump shows them).
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace nw {

class ComponentRegistry {
 public:
  using Factory = std::shared_ptr<Component> (*)();
  using StaticsFn = void (*)(Reflector&);
  static ComponentRegistry& instance();

  template <class T>
  void add() {
    factories_[T::kTypeName] = [] { return std::shared_ptr<Component>(std::make_shared<T>()); };
  }
  void addStatics(const std::string& className, StaticsFn fn) { statics_[className] = fn; }

  std::shared_ptr<Component> create(const std::string& type) const;
  bool has(const std::string& type) const { return factories_.count(type) != 0; }
  const std::map<std::string, Factory>& types() const { return factories_; }
  const std::map<std::string, StaticsFn>& statics() const { return statics_; }

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, StaticsFn> statics_;
};

}  // namespace nw
