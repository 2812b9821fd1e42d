#pragma once
// Puts the game together on the engine: every component type and asset kind that
// content may name, and the services that take part in the frame. The headless
// runner, the window client, tests and benchmarks all assemble the game through
// here, so they run the same thing.
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"

namespace nw {

void registerAllComponents();
void registerAssetKinds(ContentLibrary& lib);

// `script` may be empty. False, with a message naming the file and line, when the
// script cannot be used.
bool installServices(Engine& engine, const std::string& script, std::string& error);

}  // namespace nw
