#pragma once
// How far outside input may reach. Content, options and scripts come from files a
// player or a modder can edit; anything beyond these is refused where it is read,
// with the place it came from, so no value ever sizes an allocation or a loop it
// could never finish.
#include <cstddef>
#include <cstdint>

namespace nw::limits {

// Nesting of JSON arrays and objects: our content goes about ten deep, and copies
// and prints of a value recurse once per level.
constexpr int kJsonDepth = 256;
// Any one file read as input (content, scripts, the settings store).
constexpr size_t kInputFileBytes = size_t(64) << 20;
// The longest run anything may ask for: a year of unscaled time, at the highest frame rate.
constexpr double kRunSeconds = 365.0 * 24 * 3600;
constexpr double kMaxFps = 1000;
constexpr int64_t kRunFrames = int64_t(kRunSeconds * kMaxFps);
// Positions and scales of authored objects: a level is a few kilometres across,
// and float coordinates lose centimetres beyond this.
constexpr float kWorldCoordinate = 100000;
constexpr float kObjectScale = 10000;
// Copies components make in one frame, and objects a scene may hold before copies
// are refused: content whose copies make copies must slow down, not fill memory.
// A level's generators make a few thousand in their first frame.
constexpr int kSpawnsPerFrame = 10000;
constexpr size_t kSceneObjects = 1000000;
// Events one animator fires in one frame: a state far shorter than a frame would
// otherwise call its methods (and make what they make) without end.
constexpr int kAnimationEventsPerFrame = 32;
// The shortest animator state, in seconds: a hundredth, well under a frame.
constexpr float kShortestStateSeconds = 0.01f;

}  // namespace nw::limits
