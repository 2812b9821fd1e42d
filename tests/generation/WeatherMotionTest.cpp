// Weather keeps moving in game time: drops fall and start over at the top, fog and
// clouds wander no further than their range, dust spins.
#include "generation/WeatherMotion.h"
#include "support/SceneFixture.h"

namespace nw::test {
namespace {

using WeatherMotionTest = EngineFixture;

TEST_F(WeatherMotionTest, EachModeMovesAsItSays) {
  Object* rain = nullptr;
  Object* fog = nullptr;
  Object* dust = nullptr;
  start([&](Scene& s) {
    rain = s.createObject("Rain");
    auto& fall = rain->add<WeatherMotion>();
    fall.mode = "fall";
    fall.speed = 10;
    fall.top = 12;
    for (int i = 0; i < 3; ++i) s.createObject("Drop", rain)->transform().setLocalPosition({0, 2.0f + 4 * i, 0});
    fog = s.createObject("Fog");
    fog->transform().setPosition({30, 0, -5});
    auto& drift = fog->add<WeatherMotion>();
    drift.speed = 2;
    drift.range = 6;
    dust = s.createObject("Dust");
    auto& swirl = dust->add<WeatherMotion>();
    swirl.mode = "swirl";
    swirl.speed = 90;
    swirl.range = 0;
  });
  float furthest = 0;
  for (int f = 0; f < 120; ++f) {
    frames(1);
    for (size_t i = 0; i < 3; ++i) {
      float y = rain->child(i)->transform().localPosition().y;
      EXPECT_TRUE(y >= 0 && y <= 12) << "drop " << i << " at " << y;
    }
    furthest = std::max(furthest, glm::distance(fog->transform().position(), Vec3(30, 0, -5)));
  }
  EXPECT_LE(furthest, 6.01f);
  EXPECT_GT(furthest, 2.0f) << "the fog drifts";
  // Two seconds of falling at 10 from 2: twice round the column, back near the start.
  EXPECT_NEAR(rain->child(0)->transform().localPosition().y, 2 - 20 + 24, 0.05);
  EXPECT_NEAR(dust->transform().euler().y, 180, 0.5) << "90 degrees a second";
}

TEST_F(WeatherMotionTest, ItStopsWithGameTime) {
  Object* rain = nullptr;
  start([&](Scene& s) {
    rain = s.createObject("Rain");
    auto& fall = rain->add<WeatherMotion>();
    fall.mode = "fall";
    fall.speed = 10;
    s.createObject("Drop", rain)->transform().setLocalPosition({0, 5, 0});
  });
  frames(1);
  engine.setTimeScale(0);
  float y = rain->child(0)->transform().localPosition().y;
  frames(30);
  EXPECT_EQ(rain->child(0)->transform().localPosition().y, y);
}

}  // namespace
}  // namespace nw::test
