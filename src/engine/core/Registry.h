#pragma once
// Component classes by name (content files name them) and the static fields of
// classes. A class's statics belong to one run of the engine: every Engine made
// resets them, and the state dump shows them under "statics".
//
//   r.addStatics(LevelSelect::kTypeName, &LevelSelect::reflectStatics, &LevelSelect::resetStatics);
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace nw {

class ComponentRegistry {
 public:
  using Factory = std::shared_ptr<Component> (*)();
  using StaticsFn = void (*)(Reflector&);
  using ResetFn = void (*)();
  struct Statics {
    StaticsFn reflect;
    ResetFn reset;
  };
  static ComponentRegistry& instance();

  template <class T>
  void add() {
    factories_[T::kTypeName] = [] { return std::shared_ptr<Component>(std::make_shared<T>()); };
  }
  void addStatics(const std::string& className, StaticsFn reflect, ResetFn reset) {
    statics_[className] = {reflect, reset};
  }
  void resetStatics() const {
    for (auto& [name, s] : statics_) s.reset();
  }

  std::shared_ptr<Component> create(const std::string& type) const;
  bool has(const std::string& type) const { return factories_.count(type) != 0; }
  const std::map<std::string, Factory>& types() const { return factories_; }
  const std::map<std::string, Statics>& statics() const { return statics_; }

 private:
  std::map<std::string, Factory> factories_;
  std::map<std::string, Statics> statics_;
};

}  // namespace nw
