#include "engine/content/ContentRules.h"

namespace nw {
namespace {

// The place to name for a field: where it was set, else where its component was
// made, else the nearest object the library made (a copy of a template that
// brought the component along).
JsonAt placeOf(const Component& c, const std::string& field, const ContentOrigins& o) {
  if (auto it = o.fields.find({&c, field}); it != o.fields.end()) return it->second;
  if (auto it = o.components.find(&c); it != o.components.end())
    return field.empty() ? it->second : it->second / "fields" / field;
  for (const Object* x = &c.object(); x; x = x->parent())
    if (auto it = o.objects.find(x); it != o.objects.end()) return it->second;
  return JsonAt{"(content)", ""};
}

class FirstBroken : public RuleReport {
 public:
  FirstBroken(const Component& c, const ContentOrigins& o) : c_(c), o_(o) {}
  void broken(const std::string& field, const std::string& what) override {
    JsonAt at = placeOf(c_, field, o_);
    const std::string name = std::string(c_.typeName()) + (field.empty() ? "" : "." + field);
    at.fail(c_.object().path() + ": " + name + " " + what);
  }

 private:
  const Component& c_;
  const ContentOrigins& o_;
};

void checkTree(const Object& o, const ContentOrigins& origins) {
  for (const auto& c : o.components()) {
    FirstBroken report(*c, origins);
    c->checkRules(report);
  }
  for (size_t i = 0; i < o.childCount(); ++i) checkTree(*o.child(i), origins);
}

}  // namespace

void checkRules(const std::vector<Object*>& roots, const ContentOrigins& origins) {
  for (const Object* r : roots) checkTree(*r, origins);
}

}  // namespace nw
