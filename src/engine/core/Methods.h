#pragma once
// Calling component methods by name (scheduled calls, animation events, buttons).
#include <string>

#include "engine/core/Reflect.h"

namespace nw {

// The method of that name on the component's class, or nullptr.
MethodFn findMethod(Component& c, const std::string& name);
// Calls it; a missing method is reported as a content error and skipped.
bool callMethod(Component& c, const std::string& name);

}  // namespace nw
