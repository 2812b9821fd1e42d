#pragma once
// A headless game on the real content with a save folder of its own, for driving
// the campaign scenes the way a player does: clicking buttons, typing, waiting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "progression/LevelSelect.h"

namespace nw::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class CampaignTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerAllComponents(); }

  void SetUp() override {
    LevelSelect::resetStatics();
    char tmpl[] = "/tmp/nw-campaign-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    saveDir = tmpl;
    lib = std::make_unique<ContentLibrary>(NIGHTWAVE_CONTENT_DIR);
    registerAssetKinds(*lib);
    openStore();
    engine.setSceneSource(lib.get());
    std::string error;
    ASSERT_TRUE(installServices(engine, "", error)) << error;
  }

  void TearDown() override {
    EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
    LevelSelect::resetStatics();
    std::filesystem::remove_all(saveDir);
  }

  // A store as the game opens it at start-up, reading what is on disk.
  void openStore() {
    store = std::make_unique<SettingsStore>(saveDir);
    engine.setSettings(store.get());
  }

  void load(const std::string& scene) {
    engine.loadSceneNow(scene);
    engine.frame(kFrame);  // set-ups run in the first frame
  }

  void runSeconds(double seconds) {
    double end = engine.time().gameTime + seconds;
    while (engine.time().gameTime < end - 1e-9) engine.frame(kFrame);
  }

  Scene& scene() { return *engine.scene(); }

  void click(const std::string& button) {
    Button* b = UiSystem::findButton(scene(), button);
    ASSERT_NE(b, nullptr) << "no button " << button << " in " << scene().name();
    EXPECT_TRUE(b->click()) << button;
  }
  void clickTimes(const std::string& button, int n) {
    for (int i = 0; i < n; ++i) {
      click(button);
      engine.frame(kFrame);
    }
  }

  InputField& nameField() {
    Object* o = scene().findWithTag("InputPlayerName");
    EXPECT_NE(o, nullptr);
    return *o->get<InputField>();
  }

  LevelSelect& menu() { return *scene().find("LevelSelect")->get<LevelSelect>(); }

  Object& character(int i) { return *scene().find("LevelSelect")->child(size_t(i)); }

  // The clothes texture a character shows.
  std::shared_ptr<const Texture> clothesOf(int i) {
    return character(i).get<MeshRenderer>()->sharedMaterial->texture("_MainTex");
  }
  std::shared_ptr<const Texture> skin(int i) { return menu().textureLists.at(size_t(i)); }

  // Which characters are switched on.
  std::vector<int> shownCharacters() {
    std::vector<int> out;
    Object* ls = scene().find("LevelSelect");
    for (size_t i = 0; i < ls->childCount(); ++i)
      if (ls->child(i)->activeSelf()) out.push_back(int(i));
    return out;
  }

  // What a later run of the game would find: the settings file as saved.
  nlohmann::json savedValues() {
    std::ifstream in(saveDir / "settings.json");
    EXPECT_TRUE(in.good()) << "nothing saved";
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in).at("values");
  }

  size_t pressedLines() { return engine.log().count("Button was pressed!"); }

  std::filesystem::path saveDir;
  std::unique_ptr<ContentLibrary> lib;
  std::unique_ptr<SettingsStore> store;
  Engine engine{7};
};

}  // namespace nw::test
