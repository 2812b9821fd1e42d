#pragma once
// The state dump: the active scene as JSON, every object in creation order with
// every reflected field of every component, and the static fields by class.
#include <string>

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"

namespace nw {

nlohmann::ordered_json stateDump(Engine& engine);
// Writes the dump; false (with a reason) when the file cannot be written.
bool writeStateDump(Engine& engine, const std::string& path, std::string& error);

}  // namespace nw
