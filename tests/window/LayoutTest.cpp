// Level select laid out on the screens players have: wide and square desktop
// windows, tablets, phones held either way. Every button and field stays whole on
// screen and clear of every other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneUi.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/GameSetup.h"

namespace nw {
namespace {

TEST(LevelSelectLayoutTest, EveryWidgetIsWholeOnScreenAndClearOfTheOthersAtAnyAspect) {
  registerAllComponents();
  ContentLibrary lib(NIGHTWAVE_CONTENT_DIR);
  registerAssetKinds(lib);
  Engine engine;
  engine.setSceneSource(&lib);
  engine.loadSceneNow("LevelSelect");
  const Vec2 screens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}, {1000, 720}, {960, 720},
                          {800, 720},  {720, 720},   {400, 700},   {360, 780},  {320, 480}, {1280, 400}};
  for (Vec2 screen : screens) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    std::vector<std::pair<std::string, SceneUi::Rect>> boxes;
    for (Component* c : engine.scene()->components())
      if (auto box = SceneUi::widgetBox(*c, screen)) boxes.emplace_back(c->object().name(), *box);
    ASSERT_GE(boxes.size(), 6u);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const auto& [name, r] = boxes[i];
      EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y) << name << " is cut off";
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const auto& [other, o] = boxes[j];
        bool apart = r.max.x <= o.min.x || o.max.x <= r.min.x || r.max.y <= o.min.y || o.max.y <= r.min.y;
        EXPECT_TRUE(apart) << name << " overlaps " << other;
      }
    }
  }
}

}  // namespace
}  // namespace nw
