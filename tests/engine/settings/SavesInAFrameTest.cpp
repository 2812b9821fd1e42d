// The engine and the store together: what components save during a frame.
#include <cstdlib>
#include <filesystem>

#include "engine/settings/SettingsStore.h"
#include "support/SceneFixture.h"

namespace nw::test {
namespace {

// Counts itself into the store and saves at once, as a follower does.
struct Counted : Component {
  NW_COMPONENT(Counted)
 public:
  std::string nextScene;
  void setUp() override {
    // The read and the write go to the same store in memory, so each component adds to what the
    // one before it left, whether or not that is on disk yet.
    SettingsStore& s = engine().settings();
    s.setInt("HumanSaved", s.getInt("HumanSaved") + 1);
    s.save();
    // Asked for after save(), so the count is already handed to the store when the scene change is
    // requested; an empty name asks for none.
    if (!nextScene.empty()) engine().loadScene(nextScene);
  }
  void reflect(Reflector&) override {}
};

struct SavesInAFrame : EngineFixture {
  void SetUp() override {
    char tmpl[] = "/tmp/nw-saves-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    store = std::make_unique<SettingsStore>(dir);
    engine.setSettings(store.get());
  }
  void TearDown() override {
    EngineFixture::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Opens a second store on the directory, so only what reached the file counts and values held in
  // memory do not.
  int onDisk() const { return SettingsStore(dir).getInt("HumanSaved"); }

  std::filesystem::path dir;
  std::unique_ptr<SettingsStore> store;
};

TEST_F(SavesInAFrame, TenSavesInOneFrameAreOneWriteThatLosesNoIncrement) {
  start([](Scene& s) {
    for (int i = 0; i < 10; ++i) s.createObject("Follower")->add<Counted>();
  });
  frames(1);
  EXPECT_EQ(store->writes(), 1);
  EXPECT_EQ(onDisk(), 10);
  frames(3);
  EXPECT_EQ(store->writes(), 1) << "frames that save nothing write nothing";
}

TEST_F(SavesInAFrame, WhatAFrameSavedIsOnDiskBeforeTheSceneItAskedForLoads) {
  // -1 tells "the scene never loaded" apart from 0, which a load before the write would give.
  int seenByNextScene = -1;
  source.add("Next", [&](Scene&) { seenByNextScene = onDisk(); });
  start([](Scene& s) { s.createObject("Leaver")->add<Counted>().nextScene = "Next"; });
  frames(1);
  EXPECT_EQ(engine.scene()->name(), "Next");
  EXPECT_EQ(seenByNextScene, 1);
}

}  // namespace
}  // namespace nw::test
