// The level's clock as the player keeps it: the evening boss, its departure at
// daybreak and the night waves, run once a frame from the player's per-frame step.
#include "player/FirstPersonExample.h"

namespace nw {

void FirstPersonExample::runDayNightSchedule() {
  // ---- the night's schedule is run here ------------------------------------------
  // Reads the day-night cycle (dayNight(), currentDay()), keeps theCurrentTime,
  // brings the boss in the evening and sends it away at daybreak (showMissionText()),
  // and raises the night wave once a night. Left empty until the enemies exist.
}

}  // namespace nw
