// The day clock wraps to exactly zero once per day; the sky follows the sun.
#include <cmath>

#include "support/SceneFixture.h"
#include "engine/graphics/DayNightCycle.h"

namespace nw::test {
namespace {

// Reads the clock in its update, after the cycle's (it is made later), as game schedules do.
class ClockReader : public Component {
  NW_COMPONENT(ClockReader)
 public:
  struct Reading {
    double sinceStart;
    float timeOfDay;
    int day;
  };
  // Must be set before the first frame, since update reads through it without a check.
  Ref<DayNightCycle> cycle;
  std::vector<Reading> readings;
  // Adds one reading per frame, so neighbouring entries are neighbouring frames.
  void update() override { readings.push_back({time().sinceStart, cycle->timeOfDay, cycle->currentDay}); }
};

using DayNightCycleTest = SceneFixture;

TEST_F(DayNightCycleTest, TheDayWrapsToExactlyZeroAndCountsUpInTheSameFrame) {
  struct Case {
    float timeScale, dt, dayLength, startTime;
  };
  // 1/64 has an exact binary form, so from 0.5 a one second day ends after exactly 32 frames at
  // full speed. In the 2.5 s cases the end is 105 full-speed frames away on paper, but 1/60 and
  // 0.3 are rounded, so a running sum may land just beside 1. Both kinds must still give exactly
  // 0.
  const Case cases[] = {
      {1, 1 / 64.f, 1, 0.5f},
      {0.5f, 1 / 64.f, 1, 0.5f},  // half speed: twice the real time per day
      {1, 1 / 60.f, 2.5f, 0.3f},
      {0.5f, 1 / 60.f, 2.5f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.timeScale) + " dt " + std::to_string(c.dt) + " dayLength " +
                 std::to_string(c.dayLength));
    // A fresh engine for each case, so that game time, time scale and day count start anew.
    Engine e(1);
    CodeSceneSource src;
    ClockReader* reader = nullptr;
    src.add("Day", [&](Scene& s) {
      Object* sky = s.createObject("Sky");
      auto& cycle = sky->add<DayNightCycle>();
      cycle.dayLength = c.dayLength;
      cycle.startTime = c.startTime;
      reader = &sky->add<ClockReader>();
      reader->cycle = &cycle;
    });
    e.setSceneSource(&src);
    e.loadSceneNow("Day");
    e.setTimeScale(c.timeScale);
    // Real seconds per day: 2.5 s of game time at half speed take 5 s.
    const double realDay = c.dayLength / c.timeScale;
    // Real time until the first wrap. Starting at 0.3 with a 5 s day it is 0.7 * 5 = 3.5 s, and
    // the loop then runs to 14 s: past the wraps near 3.5, 8.5 and 13.5, well short of a fourth at
    // 18.5.
    const double firstWrap = (1 - c.startTime) * realDay;
    while (e.time().sinceStart < firstWrap + 2 * realDay + 0.5) e.frame(c.dt);

    int zeros = 0;
    int day = 0;
    // The first day is only partly lived, so its start is set back to where a full day would have
    // begun, 3.5 - 5 = -1.5 s in that example. The length check below then fits it too.
    double dayStarted = firstWrap - realDay;
    for (size_t i = 0; i < reader->readings.size(); ++i) {
      const auto& r = reader->readings[i];
      ASSERT_GE(r.timeOfDay, 0.0f);
      ASSERT_LT(r.timeOfDay, 1.0f);
      // Counted on every frame, not only at a wrap, so a clock that stayed at zero for a second
      // frame would push the total past 3.
      if (r.timeOfDay == 0.0f) ++zeros;
      if (r.day != day) {
        EXPECT_EQ(r.day, day + 1);
        EXPECT_EQ(r.timeOfDay, 0.0f) << "the new day starts at exactly 0, frame " << i;
        // Stops the test before the line below would read the entry before the first.
        ASSERT_GT(i, 0u);
        // A frame moves the clock by at most 1/64 of a day, about 0.016, so the last reading
        // before a wrap has to be close to 1. A jump to zero from mid-day would fail here.
        EXPECT_GT(reader->readings[i - 1].timeOfDay, 0.95f);
        // Dropping the overshoot at the wrap can make a day up to one frame longer, never shorter.
        double length = r.sinceStart - dayStarted;
        // The small allowance is for rounding in the summed time only.
        EXPECT_GE(length, realDay - 1e-6) << "day " << r.day;
        EXPECT_LE(length, realDay + c.dt * 1.01) << "day " << r.day;
        dayStarted = r.sinceStart;
        day = r.day;
      }
    }
    EXPECT_EQ(day, 3);
    EXPECT_EQ(zeros, 3) << "exactly one zero per day";
  }
}

TEST_F(DayNightCycleTest, TheClockStartsAtStartTimeUnlessTimeOfDayWasGiven) {
  DayNightCycle *fresh = nullptr, *given = nullptr, *paused = nullptr, *broken = nullptr;
  start([&](Scene& s) {
    fresh = &s.createObject("Fresh")->add<DayNightCycle>();
    fresh->startTime = 0.6f;
    given = &s.createObject("Given")->add<DayNightCycle>();
    given->startTime = 0.6f;
    // A time set before the first frame wins over startTime, so this clock goes on from 0.1 and
    // not from 0.6.
    given->timeOfDay = 0.1f;
    paused = &s.createObject("Paused")->add<DayNightCycle>();
    paused->timeOfDay = 0.8f;
    paused->paused = true;
    broken = &s.createObject("Broken")->add<DayNightCycle>();
    // Both settings are out of range, and each must get its own report.
    broken->dayLength = 0;
    broken->startTime = 1.25f;
  });
  // One long frame moves a running clock by 1.2 / 240 = 0.005, so `fresh` ends at 0.605 and
  // `given` at 0.105, while `paused` stays at 0.8.
  engine.frame(1.2f);  // 1.2 s of a 240 s day
  EXPECT_FLOAT_EQ(fresh->timeOfDay, 0.6f + 1.2f / 240);
  EXPECT_FLOAT_EQ(given->timeOfDay, 0.1f + 1.2f / 240);
  EXPECT_FLOAT_EQ(paused->timeOfDay, 0.8f);
  EXPECT_TRUE(reported("Broken: DayNightCycle.dayLength must be > 0"));
  EXPECT_TRUE(reported("Broken: DayNightCycle.startTime must be in [0, 1)"));
  // After the reports the clock still runs: the day length becomes 240 s and the start time 1.25
  // loses its whole day, leaving 0.25, so the reading is 0.255.
  EXPECT_FLOAT_EQ(broken->dayLength, 240);
  EXPECT_FLOAT_EQ(broken->timeOfDay, 0.25f + 1.2f / 240);
}

// The Rec. 709 weights for linear red, green and blue. They add up to 1, so white gives 1, and
// green counts most.
float luminance(Vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST(SkyTest, TheSunCrossesFromEastToWestAndTheMoonLightsADarkBlueNight) {
  // Time is a fraction of the day: 0 is midnight and 0.5 is noon.
  SkyState night = skyAt(0), dawn = skyAt(0.25f), noon = skyAt(0.5f), dusk = skyAt(0.75f);
  // sunDirection is the way the light travels: from the east at dawn goes west (-x).
  EXPECT_LT(dawn.sunDirection.x, -0.9f);
  EXPECT_NEAR(dawn.sunDirection.y, 0, 0.05f);
  EXPECT_GT(dusk.sunDirection.x, 0.9f);
  EXPECT_NEAR(dusk.sunDirection.y, 0, 0.05f);
  EXPECT_LT(noon.sunDirection.y, -0.9f);
  // The same field carries whichever light is up, so at midnight it also points steeply down.
  EXPECT_LT(night.sunDirection.y, -0.9f);  // the moon, high at midnight
  for (float t : {0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.75f, 0.9f})
    EXPECT_NEAR(glm::length(skyAt(t).sunDirection), 1, 1e-5f) << t;
  // Every hour but the moment the light passes from moon to sun, it comes from above.
  for (float t : {0.0f, 0.1f, 0.15f, 0.3f, 0.5f, 0.7f, 0.85f, 0.9f, 0.95f})
    EXPECT_LT(skyAt(t).sunDirection.y, -0.25f) << t;

  EXPECT_GT(night.sunIntensity, 0.2f);
  EXPECT_LT(night.sunIntensity, 0.5f * noon.sunIntensity);
  EXPECT_GT(noon.sunIntensity, dawn.sunIntensity);
  EXPECT_GT(dawn.sunIntensity, 0);
  EXPECT_GT(luminance(noon.skyColor), 3 * luminance(night.skyColor));
  EXPECT_GT(luminance(noon.ambientColor), luminance(night.ambientColor));
  for (Vec4 c : {night.skyColor, night.ambientColor, night.fogColor}) {
    EXPECT_GT(c.b, c.r);
    EXPECT_GT(c.b, c.g);
    // Ambient light may be a little brighter than sky and fog. With the lower bound below, its
    // luminance has to lie between 0.18 and 0.3.
    EXPECT_LT(luminance(c), c == night.ambientColor ? 0.3f : 0.2f);
  }
  EXPECT_GT(luminance(night.ambientColor), 0.18f);  // dark, yet the level stays readable
  EXPECT_GT(dawn.skyColor.r, dawn.skyColor.b);
  EXPECT_GT(dusk.skyColor.r, dusk.skyColor.b);
}

TEST(SkyTest, TheSkyIsContinuousAcrossTheDay) {
  for (int i = 0; i < 1000; ++i) {
    float t = i / 1000.0f;
    // Compares times a thousandth of a day apart, so a sudden jump in colour or brightness shows.
    // The last pair reaches about 1, the end of the day, which the clock itself never shows.
    SkyState a = skyAt(t), b = skyAt(t + 0.001f);
    EXPECT_LT(glm::length(a.skyColor - b.skyColor), 0.05f) << t;
    EXPECT_LT(std::abs(a.sunIntensity - b.sunIntensity), 0.05f) << t;
  }
}

TEST_F(DayNightCycleTest, TheCycleDrivesItsLights) {
  DayNightCycle* cycle = nullptr;
  Light *sun = nullptr, *ambient = nullptr;
  start([&](Scene& s) {
    sun = &s.createObject("Sun")->add<Light>();
    ambient = &s.createObject("Ambient")->add<Light>();
    ambient->type = LightKind::Ambient;
    cycle = &s.createObject("Sky")->add<DayNightCycle>();
    // Noon, so after one frame the driven light must point almost straight down.
    cycle->startTime = 0.5f;
    cycle->sun = sun;
    cycle->ambient = ambient;
  });
  engine.frame(1 / 60.f);
  // The direction is compared within a small distance, while the colours must be exact copies of
  // the cycle's sky.
  EXPECT_LT(glm::length(sun->direction() - cycle->sky.sunDirection), 1e-4f);
  EXPECT_EQ(sun->color, cycle->sky.sunColor);
  EXPECT_FLOAT_EQ(sun->intensity, cycle->sky.sunIntensity);
  EXPECT_EQ(ambient->color, cycle->sky.ambientColor);
  EXPECT_LT(sun->direction().y, -0.9f);
}

}  // namespace
}  // namespace nw::test
