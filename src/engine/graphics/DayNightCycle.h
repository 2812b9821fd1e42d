#pragma once
// The clock of the day and the sky it gives. timeOfDay runs 0 <= t < 1 (0 midnight,
// 0.25 dawn, 0.5 noon, 0.75 dusk) and advances by game time / dayLength in update().
// When it reaches 1 it becomes exactly 0 (not the remainder) and currentDay goes up
// by one in the same step: game schedules wait for timeOfDay == 0 to start a new
// day, so each day must show that value once.
//
// The clock starts at startTime unless timeOfDay was given (content or --set before
// the first frame); timeOfDay < 0 means "not given".
#include "engine/core/Object.h"
#include "engine/graphics/Light.h"

namespace nw {

// What a renderer needs from the time of day.
struct SkyState {
  Vec3 sunDirection{0, -1, 0};  // the way sunlight travels (from the sun toward the ground)
  Vec4 sunColor{1, 1, 1, 1};
  float sunIntensity = 1;
  Vec4 ambientColor{1, 1, 1, 1};
  Vec4 skyColor{1, 1, 1, 1};
  Vec4 fogColor{1, 1, 1, 1};
};

// The sky at a time of day (wrapped into 0..1). The sun rises in the east (+x),
// stands high and a little to the south (-z) at noon and sets in the west; at
// night a weaker, bluer moon stands where the sun would be at noon twelve hours
// on, and a dark blue ambient keeps the level readable.
SkyState skyAt(float timeOfDay);

class DayNightCycle : public Component {
  NW_COMPONENT(DayNightCycle)
 public:
  int32_t currentDay = 0;
  float timeOfDay = -1;
  float dayLength = 240;  // game seconds
  float startTime = 0.3f;
  bool paused = false;
  // Optional lights to drive: the sun turns and tints, the ambient tints.
  Ref<Light> sun;
  Ref<Light> ambient;

  // Computed every frame (and at set-up).
  SkyState sky;

  void setUp() override;
  void update() override;
  void reflect(Reflector& r) override;

 private:
  void validate();
  void advance(float days);
  void applySky();
};

}  // namespace nw
