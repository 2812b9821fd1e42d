#pragma once
// One visitor lists a component's fields (name, type, value) and its callable
// methods by name. Content loading, --set, the state dump, template copying and
// the debug inspector all go through it, so a field added to a component is
// reachable everywhere at once.
//
// reflect() lists the same fields in the same order for every object of a class,
// and changes nothing: it runs on every copy and every content lookup.
#include <cstdint>
#include <span>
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
  void (*assign)(void* to, const void* from);                // from a field of the same type
};

// An enum field: content and the dump name its values, never their numbers.
struct EnumField {
  void* value;
  std::span<const char* const> names;  // value i is called names[i]
  int32_t (*get)(const void* value);
  void (*set)(void* value, int32_t v);
};

// Names the values 0, 1, 2 ... of an enum for content and the dump. Put it beside the
// enum (same namespace), and a field of that type reflects like any other:
//   enum class TextAlign { Left, Center, Right };
//   NW_ENUM_NAMES(TextAlign, "left", "center", "right")
//   ...  r.pub("alignment", alignment);
#define NW_ENUM_NAMES(Enum, ...)                                          \
  inline std::span<const char* const> enumNames(Enum) {                   \
    static constexpr const char* kNames[] = {__VA_ARGS__};                \
    return kNames;                                                        \
  }

struct FieldPtr;
struct ListOps {
  size_t (*size)(void*);
  void (*resize)(void*, size_t);
  FieldPtr (*at)(void*, size_t);
  void (*assign)(void* to, const void* from);  // the whole list, of the same type
};
struct ListField {
  void* vec;
  const ListOps* ops;
};

// The values a number field (int, float, or each number of a vector or list of them)
// may take from content and --set; outside them the value is refused at load, with
// the file and the path. Beyond their own range, floats and ints are always checked.
struct FieldRange {
  double lo = -1e300, hi = 1e300;
  bool any() const { return lo <= -1e300 && hi >= 1e300; }
};

struct FieldPtr {
  std::variant<bool*, int32_t*, float*, std::string*, Vec2*, Vec3*, Vec4*, Quat*, RefField, TemplateRef*, AssetField,
               ListField, EnumField>
      v;
  FieldRange range{};
};

// Public fields are the authored state: content and --set write them, a copy carries
// them. Private fields are the component's own (run-time state, tuning constants):
// the state dump and the inspector read them, nothing outside the class writes them,
// and a copy starts them afresh.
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
                     },
                     [](void* to, const void* from) {
                       *static_cast<AssetRef<T>*>(to) = *static_cast<const AssetRef<T>*>(from);
                     }}};
}

template <class E>
  requires std::is_enum_v<E>
FieldPtr fieldPtr(E& v) {
  return {EnumField{&v, enumNames(E{}), [](const void* p) { return int32_t(*static_cast<const E*>(p)); },
                    [](void* p, int32_t x) { *static_cast<E*>(p) = E(x); }}};
}

template <class T>
FieldPtr fieldPtr(std::vector<T>& v);

template <class T>
const ListOps* listOps() {
  static const ListOps ops{
      [](void* p) { return static_cast<std::vector<T>*>(p)->size(); },
      [](void* p, size_t n) { static_cast<std::vector<T>*>(p)->resize(n); },
      [](void* p, size_t i) { return fieldPtr((*static_cast<std::vector<T>*>(p))[i]); },
      [](void* to, const void* from) { *static_cast<std::vector<T>*>(to) = *static_cast<const std::vector<T>*>(from); },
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
  // A public number field that content may set only within [lo, hi]: sizes and
  // speeds that feed allocations, loops or a library that would hang on them.
  template <class T>
  void pub(const char* name, T& v, double lo, double hi) {
    FieldPtr p = fieldPtr(v);
    p.range = {lo, hi};
    field(name, p, Access::Public);
  }

  // A value worked out from the component's state, for the dump and the inspector:
  //   r.show("playing", [this] { return isPlaying(); });
  // It is no field: content, --set and copies never see it. `compute` runs only for
  // the visitors that show values, and must change nothing (reflection runs on every
  // copy and content lookup).
  template <class F>
  void show(const char* name, F&& compute) {
    if (!showsValues()) return;
    auto value = compute();
    shown(name, fieldPtr(value));
  }
  virtual bool showsValues() const { return false; }
  // `p` is valid during the call only.
  virtual void shown(const char* /*name*/, FieldPtr /*p*/) {}
};

// Binds a component method with no arguments for calls by name:
//   NW_METHOD(r, FinalScene, Restart);
#define NW_METHOD(reflector, Class, Name) \
  (reflector).method(#Name, [](::nw::Component& c) { static_cast<Class&>(c).Name(); })

}  // namespace nw
