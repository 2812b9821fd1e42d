#pragma once
// The rules that many set-ups hold their fields to, said the same way by each
// component's checkRules: a list drawn from, a component looked for on the object
// itself, a component looked for on an object a field names.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace nw::rules {

// A list set-up draws from (when `drawn`): at least `least` entries, none of them null.
template <class T>
void needs(RuleReport& r, const char* field, const std::vector<T>& list, size_t least, bool drawn = true) {
  if (drawn && list.size() < least)
    r.broken(field, "needs at least " + std::to_string(least) + (least == 1 ? " entry" : " entries") + ", has " +
                        std::to_string(list.size()));
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i]) r.broken(field, "entry " + std::to_string(i) + " is null");
}

inline std::string withArticle(const char* name) {
  return (std::string("AEIOU").find(name[0]) == std::string::npos ? "a " : "an ") + std::string(name);
}

// A component set-up takes from its own object.
template <class T>
void needsOnObject(RuleReport& r, const Component& c) {
  if (!c.object().get<T>()) r.broken("", "needs " + withArticle(T::kTypeName) + " on its object");
}

// A field naming an object set-up takes a T from; an empty field is left to the
// component (most look for a tagged object then).
template <class T>
void namesA(RuleReport& r, const char* field, const Object* target) {
  if (target && !target->get<T>()) r.broken(field, "names " + target->path() + ", which has no " + T::kTypeName);
}

// A child set-up takes by its place under `parent`; `what` says what it is for.
inline const Object* needsChild(RuleReport& r, const Object& parent, size_t index, const std::string& what) {
  if (Object* child = parent.child(index)) return child;
  r.broken("", "needs " + what + " as child " + std::to_string(index) + " of " + parent.path() + ", which has " +
                   std::to_string(parent.childCount()));
  return nullptr;
}

// The same, carrying a T.
template <class T>
void needsChildWith(RuleReport& r, const Object& parent, size_t index, const std::string& what) {
  const Object* child = needsChild(r, parent, index, what);
  if (child && !child->get<T>()) r.broken("", what + " (" + child->path() + ") has no " + T::kTypeName);
}

}  // namespace nw::rules
