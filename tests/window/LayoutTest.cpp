// Level select laid out on the screens players have: wide and square desktop
// windows, tablets, phones held either way; with no campaign, with one under way
// (CONTINUE shown), while START asks about it and with one won. Every button and
// field shown stays whole on screen and clear of every other, and no hero, however
// tall, stands behind any of the menu's text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SceneUi.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/GameSetup.h"
#include "progression/CampaignMenu.h"
#include "progression/LevelSelect.h"
#include "support/ScratchDir.h"

namespace nw {
namespace {

const Vec2 kScreens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}, {1000, 720}, {960, 720},
                         {800, 720},  {720, 720},   {400, 700},   {360, 780},  {320, 480}, {1280, 400}};

using Rect = SceneUi::Rect;
bool apart(const Rect& a, const Rect& b) {
  return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
}
std::string sizeName(Vec2 s) { return std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)); }

struct MenuState {
  const char* what;
  std::optional<int> boss;  // the saved campaign's boss; nullopt: nothing saved
  bool asking;              // START pressed with the campaign under way
};

void PrintTo(const MenuState& s, std::ostream* os) { *os << s.what; }

struct LevelSelectLayoutTest : ::testing::TestWithParam<MenuState> {
  static void SetUpTestSuite() { registerAllComponents(); }

  void SetUp() override {
    LevelSelect::resetStatics();
    store = std::make_unique<SettingsStore>(dir.path());
    const MenuState& s = GetParam();
    if (s.boss) {
      store->setString("PlayerName", "Ada");
      store->setInt("CurrentBoss", *s.boss);
    }
    registerAssetKinds(lib);
    engine.setSettings(store.get());
    engine.setSceneSource(&lib);
    engine.loadSceneNow("LevelSelect");
    engine.frame(1.0f / 60);  // set-ups show what the record asks for
    if (s.asking) engine.scene()->find("CampaignMenu")->get<CampaignMenu>()->StartGame();
  }
  void TearDown() override { LevelSelect::resetStatics(); }

  // Buttons and fields the player can see now.
  std::vector<std::pair<std::string, Rect>> widgets(Vec2 screen) {
    std::vector<std::pair<std::string, Rect>> out;
    for (Component* c : engine.scene()->components())
      if (c->isActiveAndEnabled())
        if (auto box = SceneUi::widgetBox(*c, screen)) out.emplace_back(c->object().name(), *box);
    return out;
  }

  // Screen labels shown now, in boxes a little wider than the font draws them
  // (0.62 of the size per character is wider than DejaVu Sans averages), shrunk as
  // the window shrinks a line too wide for a narrow screen.
  std::vector<std::pair<std::string, Rect>> labels(Vec2 screen) {
    std::vector<std::pair<std::string, Rect>> out;
    const float scale = SceneUi::scaleFor(screen);
    for (Component* c : engine.scene()->components()) {
      auto* t = dynamic_cast<Text*>(c);
      if (!t || !t->isActiveAndEnabled() || t->worldSpace || t->text.empty()) continue;
      size_t longest = 0, lines = 1, run = 0;
      for (char ch : t->text) {
        if (ch == '\n') {
          ++lines;
          run = 0;
        } else if ((ch & 0xC0) != 0x80) {
          longest = std::max(longest, ++run);
        }
      }
      Vec2 box(0.62f * t->fontSize * scale * float(longest), t->fontSize * scale * float(lines));
      const float room = screen.x - 2 * SceneUi::kLabelMargin * scale;
      if (box.x > room) box *= room / box.x;
      SceneUi::Placement at = SceneUi::placementOn(screen, *t, {t->anchor, t->pivot, t->offset});
      out.emplace_back(c->object().name(), SceneUi::placeOn(screen, at, box));
    }
    return out;
  }

  // Where hero i shows through the menu's camera: the box round every corner of its parts.
  Rect heroOnScreen(int hero, Vec2 screen) {
    Camera* camera = Camera::main(*engine.scene());
    camera->aspect = screen.x / screen.y;
    Object* o = engine.scene()->find("LevelSelect")->child(size_t(hero));
    const Transform& t = o->transform();
    Rect r{Vec2(1e9f), Vec2(-1e9f)};
    for (const MeshPart& part : o->get<MeshRenderer>()->mesh->parts)
      for (int corner = 0; corner < 8; ++corner) {
        Vec3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        Vec3 local = part.position + part.rotation * (unit * part.scale);
        Vec3 v = camera->worldToViewportPoint(t.position() + t.rotation() * (local * t.lossyScale()));
        Vec2 p(v.x * screen.x, (1 - v.y) * screen.y);
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
      }
    return r;
  }

  nwtest::ScratchDir dir{"nw-layout-"};
  std::unique_ptr<SettingsStore> store;
  ContentLibrary lib{NIGHTWAVE_CONTENT_DIR};
  Engine engine;
};

TEST_P(LevelSelectLayoutTest, EveryWidgetIsWholeOnScreenAndClearOfTheOthersAtAnyAspect) {
  for (Vec2 screen : kScreens) {
    SCOPED_TRACE(sizeName(screen));
    const auto boxes = widgets(screen);
    ASSERT_GE(boxes.size(), GetParam().asking ? 2u : 6u);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const auto& [name, r] = boxes[i];
      EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y) << name << " is cut off";
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_TRUE(apart(r, boxes[j].second)) << name << " overlaps " << boxes[j].first;
    }
  }
}

// Buttons and fields draw on a plate of their own; a label is bare text, which a
// hat behind it makes unreadable.
TEST_P(LevelSelectLayoutTest, NoHeroStandsBehindTheMenusText) {
  for (Vec2 screen : kScreens) {
    SCOPED_TRACE(sizeName(screen));
    const auto shown = labels(screen);
    for (int hero = 0; hero < 19; ++hero) {
      const Rect body = heroOnScreen(hero, screen);
      for (const auto& [name, r] : shown)
        EXPECT_TRUE(apart(body, r)) << "hero " << hero << " stands behind " << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Campaigns, LevelSelectLayoutTest,
                         ::testing::Values(MenuState{"NoCampaign", std::nullopt, false},
                                           MenuState{"UnderWay", 3, false}, MenuState{"Asking", 3, true},
                                           MenuState{"Won", 12, false}),
                         [](const ::testing::TestParamInfo<MenuState>& i) { return std::string(i.param.what); });

}  // namespace
}  // namespace nw
