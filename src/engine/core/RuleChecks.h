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

}  // namespace nw::rules
