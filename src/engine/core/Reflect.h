#pragma once
// One visitor lists a component's fields (name, type, value) and its callable
// methods by name. Content loading, --set, the state dump, template copying and
// the debug inspector all go through it, so a field added to a component is
// reachable everywhere at once.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace nw {

class Component;
class Object;

// A copyable template in a field: its name in content, and its live root, which the
// content library rebuilds at every scene load.
struct TemplateRef {
  std::string name;
  ObjectRef root;
  Object* get() const;  // defined in Object.h
  explicit operator bool() const { return !root.empty(); }
};

// An object or component reference, type-erased.
struct RefField {
  RefBase* ref;
  bool toComponent;
  // For component references: does this component fit the field's type?
  bool (*accepts)(const Component*);
  const char* typeName;
};

// A shared asset in a field (texture, material, mesh, clip, controller).
struct AssetField {
  void* ref;  // an AssetRef<T>*
  const char* kind;
  std::shared_ptr<Asset> (*get)(void* ref);
  bool (*set)(void* ref, const std::shared_ptr<Asset>& a);  // false when the asset is of another type
};

struct FieldPtr;
struct ListOps {
  size_t (*size)(void*);
  void (*resize)(void*, size_t);
  FieldPtr (*at)(void*, size_t);
};
struct ListField {
  void* vec;
  const ListOps* ops;
};

struct FieldPtr {
  std::variant<bool*, int32_t*, float*, std::string*, Vec2*, Vec3*, Vec4*, Quat*, RefField, TemplateRef*, AssetField,
               ListField>
      v;
};

enum class Access { Public, Private };
using MethodFn = void (*)(Component&);

template <class T>
concept ComponentType = std::is_base_of_v<Component, T>;

inline FieldPtr fieldPtr(bool& v) { return {&v}; }
inline FieldPtr fieldPtr(int32_t& v) { return {&v}; }
inline FieldPtr fieldPtr(float& v) { return {&v}; }
inline FieldPtr fieldPtr(std::string& v) { return {&v}; }
inline FieldPtr fieldPtr(Vec2& v) { return {&v}; }
inline FieldPtr fieldPtr(Vec3& v) { return {&v}; }
inline FieldPtr fieldPtr(Vec4& v) { return {&v}; }
inline FieldPtr fieldPtr(Quat& v) { return {&v}; }
inline FieldPtr fieldPtr(TemplateRef& v) { return {&v}; }
inline FieldPtr fieldPtr(Ref<Object>& v) { return {RefField{&v, false, nullptr, "Object"}}; }

template <class T>
  requires ComponentType<T>
FieldPtr fieldPtr(Ref<T>& v) {
  return {RefField{&v, true, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, T::kTypeName}};
}

template <class T>
  requires std::is_base_of_v<Asset, T>
FieldPtr fieldPtr(AssetRef<T>& v) {
  return {AssetField{&v, T::kKind, [](void* r) -> std::shared_ptr<Asset> { return *static_cast<AssetRef<T>*>(r); },
                     [](void* r, const std::shared_ptr<Asset>& a) {
                       auto t = std::dynamic_pointer_cast<T>(a);
                       if (a && !t) return false;
                       *static_cast<AssetRef<T>*>(r) = t;
                       return true;
                     }}};
}

template <class T>
FieldPtr fieldPtr(std::vector<T>& v);

template <class T>
const ListOps* listOps() {
  static const ListOps ops{
      [](void* p) { return static_cast<std::vector<T>*>(p)->size(); },
      [](void* p, size_t n) { static_cast<std::vector<T>*>(p)->resize(n); },
      [](void* p, size_t i) { return fieldPtr((*static_cast<std::vector<T>*>(p))[i]); },
  };
  return &ops;
}

template <class T>
FieldPtr fieldPtr(std::vector<T>& v) {
  return {ListField{&v, listOps<T>()}};
}

class Reflector {
 public:
  virtual ~Reflector() = default;
  virtual void field(const char* name, FieldPtr p, Access access) = 0;
  virtual void method(const char* /*name*/, MethodFn /*fn*/) {}

  template <class T>
  void pub(const char* name, T& v) {
    field(name, fieldPtr(v), Access::Public);
  }
  template <class T>
  void priv(const char* name, T& v) {
    field(name, fieldPtr(v), Access::Private);
  }
};

// Binds a component method with no arguments for calls by name:
//   NW_METHOD(r, FinalScene, Restart);
#define NW_METHOD(reflector, Class, Name) \
  (reflector).method(#Name, [](::nw::Component& c) { static_cast<Class&>(c).Name(); })

}  // namespace nw
