#pragma once
// Checking a built scene or template against the rules its components' set-ups
// hold their fields to, before anything runs: a camera that sees nothing or a
// generator with no boss to place is refused with the file and place where the
// field was set (a scene, the template it copies, an override or a --set option),
// instead of being reported at exit by a game that played on broken.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/Object.h"

namespace nw {

// Where the library made each object and component and last set each field.
struct ContentOrigins {
  std::map<const Object*, JsonAt> objects;
  std::map<const Component*, JsonAt> components;
  std::map<std::pair<const Component*, std::string>, JsonAt> fields;
};

// Throws the ContentError of the first broken rule under `roots`, in tree order.
void checkRules(const std::vector<Object*>& roots, const ContentOrigins& origins);

}  // namespace nw
