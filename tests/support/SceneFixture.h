#pragma once
// A headless engine on a scene built in code, stepped frame by frame. Tests of every
// module start from here.
#include <gtest/gtest.h>

#include "engine/core/CodeSceneSource.h"
#include "engine/core/Object.h"

namespace nw::test {

struct SceneFixture : ::testing::Test {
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
  // Whether a content error mentioning `part` was reported.
  bool reported(const std::string& part) const {
    for (auto& e : engine.contentErrors())
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
};

// The same, for tests in which any content error is a failure.
struct EngineFixture : SceneFixture {
  void TearDown() override { EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front(); }
};

}  // namespace nw::test
