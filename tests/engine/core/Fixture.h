#pragma once
// A headless engine on a scene built in code, stepped frame by frame.
#include <gtest/gtest.h>

#include "engine/core/CodeSceneSource.h"
#include "engine/core/Object.h"

namespace nw::test {

struct EngineFixture : ::testing::Test {
  Engine engine{7};
  CodeSceneSource source;
  float dt = 1.0f / 60.0f;

  Scene& start(CodeSceneSource::Builder b = [](Scene&) {}) {
    source.add("Test", std::move(b));
    engine.setSceneSource(&source);
    engine.loadSceneNow("Test");
    return *engine.scene();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  void TearDown() override { EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front(); }
};

}  // namespace nw::test
