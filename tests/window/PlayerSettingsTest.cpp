// The window client's settings live beside the campaign's keys in one store.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "PlayerSettings.h"
#include "engine/settings/SettingsStore.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// Each test works in a directory of its own, so stores opened on dir_ within one test see the same
// saved data and the next test starts with none.
class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes running at the same time out of each other's
    // directory.
    dir_ = fs::temp_directory_path() / ("nw-settings-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PlayerSettingsTest, SavedSettingsComeBackAndLeaveTheCampaignAlone) {
  {
    // The block destroys this store before a second one opens on dir_, so the values checked later
    // have to come back through the directory.
    SettingsStore store(dir_);
    store.setInt("CurrentBoss", 4);
    store.setString("PlayerName", "Ada");
    PlayerSettings s;
    s.lookSensitivity = 180;
    s.invertLook = true;
    s.volume = 35;
    s.fullscreen = true;
    s.showFps = true;
    s.renderScale = 70;
    ASSERT_TRUE(s.save(store));
  }
  SettingsStore again(dir_);
  PlayerSettings s = PlayerSettings::load(again);
  EXPECT_EQ(s.lookSensitivity, 180);
  EXPECT_TRUE(s.invertLook);
  EXPECT_EQ(s.volume, 35);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_TRUE(s.showFps);
  EXPECT_EQ(s.renderScale, 70);
  EXPECT_EQ(again.getInt("CurrentBoss"), 4);
  EXPECT_EQ(again.getString("PlayerName"), "Ada");
  // rfind with position 0 can match only at the start of the key, so a result of 0 means the
  // prefix is there.
  for (auto& [key, value] : again.values().items()) {
    if (key != "CurrentBoss" && key != "PlayerName") {
      EXPECT_EQ(key.rfind("settings.", 0), 0u) << key;
    }
  }
}

TEST_F(PlayerSettingsTest, MissingOddOrOutOfRangeValuesFallBackOrAreBroughtInRange) {
  SettingsStore store(dir_);
  EXPECT_EQ(PlayerSettings::load(store), PlayerSettings{});
  // Numbers out of range go to the nearest limit, while any non-zero integer, here 7, reads as
  // true.
  store.setInt(PlayerSettings::kLookSensitivity, 5000);
  store.setInt(PlayerSettings::kVolume, -20);
  store.setString(PlayerSettings::kInvertLook, "yes");
  store.setInt(PlayerSettings::kShowFps, 7);
  PlayerSettings s = PlayerSettings::load(store);
  EXPECT_EQ(s.lookSensitivity, 300);
  EXPECT_EQ(s.volume, 0);
  EXPECT_FALSE(s.invertLook) << "a string is not a setting";
  EXPECT_TRUE(s.showFps);
  // A scale too small to read the scene by is the smallest the game draws.
  for (auto [stored, loaded] : {std::pair{20, 50}, {250, 100}, {-3, 0}, {0, 0}}) {
    // Zero and below load as 0 instead of rising to 50, because RenderScale::fromPercent(0)
    // selects the adaptive scale.
    store.setInt(PlayerSettings::kRenderScale, stored);
    EXPECT_EQ(PlayerSettings::load(store).renderScale, loaded) << stored;
  }
}

}  // namespace
}  // namespace nw
