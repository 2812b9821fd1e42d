// The attract mode on the real level select: untouched for 30 s it starts a demo in
// which the bot plays on a campaign record of its own; a touch ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "bot/AttractMode.h"
#include "bot/AutoPlayer.h"
#include "engine/content/ContentLibrary.h"
#include "engine/input/TouchControls.h"
#include "engine/settings/SettingsStore.h"
#include "game/GameSetup.h"
#include "progression/LevelSelect.h"

namespace nw {
namespace {

namespace fs = std::filesystem;
// The fixture builds a real Engine on the game's content with a settings store in a scratch
// folder, and steps it in frames of a sixtieth of a second. SetUp wires the store, services,
// attract mode and bot before it loads the scene they act on. The tests then move the clock to
// just before and just after a deadline and check both sides. They tell the player's record from
// the demo's by the address of engine.settings() and by which folder holds a settings.json.
constexpr float kFrame = 1.0f / 60.0f;

class AttractModeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerAllComponents(); }

  void SetUp() override {
    LevelSelect::resetStatics();
    // The process id and the test name keep tests that run side by side out of each other's
    // folder; remove_all then clears leftovers under the same name.
    dir = fs::temp_directory_path() / ("nw-attract-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    lib = std::make_unique<ContentLibrary>(NIGHTWAVE_CONTENT_DIR);
    registerAssetKinds(*lib);
    store = std::make_unique<SettingsStore>(dir);
    engine.setSettings(store.get());
    std::string error;
    ASSERT_TRUE(installServices(engine, "", error)) << error;
    bot = std::make_shared<AutoPlayer>(engine, AutoPlayer::Goal::Endless, false);
    attract = &engine.addService(std::make_shared<AttractMode>(engine, *bot, dir / "demo"));
    engine.addService(bot);
    engine.setSceneSource(lib.get());
    engine.loadSceneNow("LevelSelect");
  }
  void TearDown() override {
    EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
    LevelSelect::resetStatics();
    fs::remove_all(dir);
  }

  // Takes an absolute time, not a duration. The 1e-9 slack stops rounding in the summed frame
  // times from adding an extra frame.
  void runUntil(double sinceStart) {
    while (engine.time().sinceStart < sinceStart - 1e-9) engine.frame(kFrame);
  }

  Engine engine{5};
  fs::path dir;
  std::unique_ptr<ContentLibrary> lib;
  std::unique_ptr<SettingsStore> store;
  std::shared_ptr<AutoPlayer> bot;
  AttractMode* attract = nullptr;
};

TEST_F(AttractModeTest, ThirtySecondsUntouchedStartADemoOnItsOwnRecordAndATouchEndsIt) {
  runUntil(AttractMode::kIdleSeconds - 0.5);
  EXPECT_FALSE(attract->demoRunning());
  EXPECT_FALSE(bot->active());

  runUntil(AttractMode::kIdleSeconds + 0.1);
  ASSERT_TRUE(attract->demoRunning());
  EXPECT_TRUE(bot->active());
  // Compares addresses: during the demo the engine must hand out another settings object, not the
  // player's store with other values.
  EXPECT_NE(&engine.settings(), store.get()) << "the demo keeps to a record of its own";

  // The bot taps start; the level comes and the bot plays in it.
  runUntil(AttractMode::kIdleSeconds + AutoPlayer::kStartWait + 3);
  ASSERT_EQ(engine.scene()->name(), "Level1");
  EXPECT_TRUE(fs::exists(dir / "demo/settings.json"));
  EXPECT_FALSE(fs::exists(dir / "settings.json")) << "the player's campaign record is left alone";
  EXPECT_EQ(store->getInt("CurrentBoss"), 0);
  EXPECT_FALSE(store->getString("PlayerName").has_value());

  attract->noteActivity();
  engine.frame(kFrame);
  EXPECT_FALSE(attract->demoRunning());
  EXPECT_FALSE(bot->active());
  EXPECT_EQ(&engine.settings(), store.get());
  EXPECT_EQ(engine.scene()->name(), "LevelSelect");
  // The bot has let go of the stick.
  TouchControls* touch = engine.service<TouchControls>();
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->axis(touch->layout().axisIndex("Joystick")), Vec2(0));
}

TEST_F(AttractModeTest, ATouchDuringTheWaitStartsItAgain) {
  runUntil(20);
  attract->noteActivity();
  // With 30 idle seconds the touch at 20 moves the start from 30 to 50, so at 49.5 a wait that had
  // not restarted would already show a demo.
  runUntil(20 + AttractMode::kIdleSeconds - 0.5);
  EXPECT_FALSE(attract->demoRunning());
  runUntil(20 + AttractMode::kIdleSeconds + 0.1);
  EXPECT_TRUE(attract->demoRunning());
}

}  // namespace
}  // namespace nw
