/*
 * Converts component fields between JSON and memory, choosing the conversion by the type held in
 * the field's variant. Reading checks the shape and range of a value and throws at its JSON
 * position; names of objects, templates and assets are handed to a FieldResolver, so this code
 * needs no knowledge of scenes or folders. Writing serves the state dump and is not an exact
 * inverse, as object references come out as ids. Fields are found by running a component's reflect
 * with a visitor that collects pointers to them.
 */
#include "engine/content/FieldJson.h"

#include <cmath>
#include <limits>

#include "engine/core/Object.h"

namespace nw {

namespace {

// A float within the field's range, if it has one, and always within a float's.
float readRanged(const json& v, const JsonAt& at, const FieldRange& range) {
  if (range.any()) return readFloat(v, at);
  return float(readNumber(v, at, range.lo, range.hi,
                          "expected a number from " + numberText(range.lo) + " to " + numberText(range.hi)));
}

// The range is held in floating point, so it is first cut to what int32_t can hold, which also
// keeps the casts defined for an infinite bound. Rounding inwards keeps to whole numbers inside
// the range: 0.5 to 3.7 allows 1 to 3.
int32_t readRangedInt(const json& v, const JsonAt& at, const FieldRange& range) {
  const double lo = std::max<double>(range.lo, std::numeric_limits<int32_t>::min());
  const double hi = std::min<double>(range.hi, std::numeric_limits<int32_t>::max());
  return int32_t(readInteger(v, at, int64_t(std::ceil(lo)), int64_t(std::floor(hi))));
}

// The length must match exactly. The range applies to each number separately, and an error names
// the index of the one that failed.
template <int N>
glm::vec<N, float> readVec(const json& v, const JsonAt& at, const FieldRange& range) {
  if (!v.is_array() || v.size() != N) at.fail("expected an array of " + std::to_string(N) + " numbers, got " + describe(v));
  glm::vec<N, float> out;
  for (int i = 0; i < N; ++i) out[i] = readRanged(v[size_t(i)], at / size_t(i), range);
  return out;
}

using ojson = nlohmann::ordered_json;

std::string nameList(std::span<const char* const> names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += std::string(i == 0 ? "" : ", ") + "\"" + names[i] + "\"";
  return out;
}

// The position of the name in the list is the value stored: with the names "Off" and "On", "On"
// stores 1. The list must therefore follow the enum's values, counted from 0. Matching is
// case-sensitive.
void readEnum(const EnumField& p, const json& v, const JsonAt& at) {
  if (!v.is_string()) at.fail("expected one of " + nameList(p.names) + ", got " + describe(v));
  const std::string name = v.get<std::string>();
  for (size_t i = 0; i < p.names.size(); ++i)
    if (name == p.names[i]) return p.set(p.value, int32_t(i));
  at.fail("\"" + name + "\" is not one of " + nameList(p.names));
}

ojson vecJson(const float* p, int n) {
  ojson a = ojson::array();
  // JSON has no NaN or infinity, so these become null. Negative zero compares equal to 0 and is
  // written as plain 0, which keeps a meaningless sign out of the dump.
  for (int i = 0; i < n; ++i) a.push_back(std::isfinite(p[i]) ? ojson(p[i] == 0 ? 0.0f : p[i]) : ojson(nullptr));
  return a;
}

}  // namespace

// Writes the value through the pointer in field, whose target must outlive the call. For a
// reference it must live until the resolver has assigned it, because only the path is handed on
// here.
void readField(FieldPtr field, const json& v, const JsonAt& at, FieldResolver& r) {
  std::visit(
      [&](auto&& p) {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, bool*>) {
          *p = readBool(v, at);
        } else if constexpr (std::is_same_v<P, int32_t*>) {
          *p = readRangedInt(v, at, field.range);
        } else if constexpr (std::is_same_v<P, float*>) {
          *p = readRanged(v, at, field.range);
        } else if constexpr (std::is_same_v<P, std::string*>) {
          *p = readString(v, at);
        } else if constexpr (std::is_same_v<P, Vec2*>) {
          *p = readVec<2>(v, at, field.range);
        } else if constexpr (std::is_same_v<P, Vec3*>) {
          *p = readVec<3>(v, at, field.range);
        } else if constexpr (std::is_same_v<P, Vec4*>) {
          *p = readVec<4>(v, at, field.range);
        } else if constexpr (std::is_same_v<P, Quat*>) {
          // The length of the array decides the meaning: three numbers are Euler angles, four are
          // a quaternion.
          if (v.is_array() && v.size() == 3) {
            *p = quatFromEuler(readVec<3>(v, at, field.range));
          } else if (v.is_array() && v.size() == 4) {
            // The file gives x, y, z, w, but the Quat constructor takes w first. The result is
            // normalised, so [0, 0, 0, 2] becomes the identity with w = 1; a zero quaternion has
            // no length to divide by and is refused beforehand.
            Vec4 q = readVec<4>(v, at, field.range);
            if (glm::dot(q, q) == 0) at.fail("expected a rotation, got the zero quaternion");
            *p = glm::normalize(Quat(q.w, q.x, q.y, q.z));
          } else {
            at.fail("expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w], got " + describe(v));
          }
        } else if constexpr (std::is_same_v<P, RefField>) {
          // Null takes effect at once, while a path leaves the reference as it was until the
          // resolver settles it.
          if (v.is_null()) {
            p.ref->reset();
          } else if (v.is_string()) {
            r.deferReference(p, v.get<std::string>(), at);
          } else {
            at.fail(std::string("expected the path of a scene object (for ") + p.typeName + ") or null, got " + describe(v));
          }
        } else if constexpr (std::is_same_v<P, TemplateRef*>) {
          if (v.is_null()) {
            *p = TemplateRef{};
          } else if (v.is_string()) {
            *p = r.resolveTemplate(v.get<std::string>(), at);
          } else {
            at.fail("expected a template name or null, got " + describe(v));
          }
        } else if constexpr (std::is_same_v<P, AssetField>) {
          if (v.is_null()) {
            p.set(p.ref, nullptr);
          } else if (v.is_string()) {
            // The asset may exist and still be refused by set, which is reported as not being one
            // of that kind.
            if (!p.set(p.ref, r.resolveAsset(p.kind, v.get<std::string>(), at)))
              at.fail(std::string("\"") + v.get<std::string>() + "\" is not one of the " + p.kind);
          } else {
            at.fail(std::string("expected the name of one of the ") + p.kind + " or null, got " + describe(v));
          }
        } else if constexpr (std::is_same_v<P, ListField>) {
          if (!v.is_array()) at.fail("expected an array, got " + describe(v));
          // The array replaces the list's length, so leftover elements are dropped. The size is
          // fixed before any element is read because each element is written through a pointer
          // into the vector, and queued references keep such pointers; growing it later could move
          // them.
          p.ops->resize(p.vec, v.size());
          for (size_t i = 0; i < v.size(); ++i) {
            FieldPtr element = p.ops->at(p.vec, i);
            // The range is declared on the list as a whole, so it is handed to each element before
            // the recursive read.
            element.range = field.range;
            readField(element, v[i], at / i, r);
          }
        } else if constexpr (std::is_same_v<P, EnumField>) {
          readEnum(p, v, at);
        }
      },
      field.v);
}

// Has no failure path for odd values: what JSON cannot hold, and references or names that are
// empty, come out as null.
ojson writeField(const FieldPtr& field) {
  return std::visit(
      [](auto&& p) -> ojson {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, bool*> || std::is_same_v<P, int32_t*> || std::is_same_v<P, std::string*>) {
          return *p;
        } else if constexpr (std::is_same_v<P, float*>) {
          return std::isfinite(*p) ? ojson(*p == 0 ? 0.0f : *p) : ojson(nullptr);
        } else if constexpr (std::is_same_v<P, Vec2*>) {
          return vecJson(&p->x, 2);
        } else if constexpr (std::is_same_v<P, Vec3*>) {
          return vecJson(&p->x, 3);
        } else if constexpr (std::is_same_v<P, Vec4*>) {
          return vecJson(&p->x, 4);
        } else if constexpr (std::is_same_v<P, Quat*>) {
          // Copied out so that the order is x, y, z, w whatever the layout of Quat, matching the
          // four-number form readField accepts.
          float q[4] = {p->x, p->y, p->z, p->w};
          return vecJson(q, 4);
        } else if constexpr (std::is_same_v<P, RefField>) {
          Lifetime* t = p.ref->target();
          if (!t) return nullptr;
          // toComponent tells which type the target really is, and so which cast is valid. A
          // component is identified by the id of the object that owns it, so the dump does not say
          // which component was meant.
          if (p.toComponent) return static_cast<Component*>(t)->object().id();
          return static_cast<Object*>(t)->id();
        } else if constexpr (std::is_same_v<P, TemplateRef*>) {
          return p->name.empty() ? ojson(nullptr) : ojson(p->name);
        } else if constexpr (std::is_same_v<P, AssetField>) {
          auto a = p.get(p.ref);
          return a ? ojson(a->name) : ojson(nullptr);
        } else if constexpr (std::is_same_v<P, ListField>) {
          ojson a = ojson::array();
          size_t n = p.ops->size(p.vec);
          for (size_t i = 0; i < n; ++i) a.push_back(writeField(p.ops->at(p.vec, i)));
          return a;
        } else if constexpr (std::is_same_v<P, EnumField>) {
          int32_t x = p.get(p.value);
          // A stored value outside the list of names is written as its number, so the dump still
          // shows it.
          return x >= 0 && size_t(x) < p.names.size() ? ojson(p.names[size_t(x)]) : ojson(x);
        }
      },
      field.v);
}

namespace {
class FieldLister : public Reflector {
 public:
  std::vector<NamedField> out;
  // Private fields are collected too, with their access, so that callers can tell a private field
  // from one that does not exist.
  void field(const char* name, FieldPtr p, Access a) override { out.push_back({name, p, a}); }
};
}  // namespace

// The returned pointers lead into c itself, so the list is usable only while c lives, and writing
// through it changes c.
std::vector<NamedField> listFields(Component& c) {
  FieldLister l;
  c.reflect(l);
  return std::move(l.out);
}

const char* fieldTypeName(const FieldPtr& f) {
  // Indexed by the variant's alternative, so the names must stay in the order of the types in
  // FieldPtr; adding or moving a type there means changing this list as well.
  static const char* names[] = {"bool", "int", "float", "string", "vec2", "vec3", "vec4", "rotation",
                                "reference", "template", "asset", "list", "enum"};
  return names[f.v.index()];
}

}  // namespace nw
