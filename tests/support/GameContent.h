#pragma once
// The game's real content and services on a headless engine: the components
// registered, content/ read and checked as it loads, input, navigation, physics,
// animation and (silent) audio installed. Targets that use it define
// NIGHTWAVE_CONTENT_DIR.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/GameSetup.h"

namespace nw::test {

inline std::unique_ptr<ContentLibrary> installGame(Engine& engine) {
  registerAllComponents();
  auto lib = std::make_unique<ContentLibrary>(NIGHTWAVE_CONTENT_DIR);
  registerAssetKinds(*lib);
  std::string error;
  EXPECT_TRUE(installServices(engine, "", error)) << error;
  return lib;
}

}  // namespace nw::test
