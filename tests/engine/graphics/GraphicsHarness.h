#pragma once
// A headless engine on a scene built in code.
#include <gtest/gtest.h>

#include "engine/core/CodeSceneSource.h"

namespace nw::test {

struct SceneFixture : ::testing::Test {
  Engine engine{1};
  CodeSceneSource source;
  Scene& start(CodeSceneSource::Builder b) {
    source.add("Test", std::move(b));
    engine.setSceneSource(&source);
    engine.loadSceneNow("Test");
    return *engine.scene();
  }
  bool reported(const std::string& part) const {
    for (auto& e : engine.contentErrors())
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace nw::test
