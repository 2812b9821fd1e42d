/*
 * Reads the player's options from the settings store, bringing stored values into range, and
 * writes them back without checking ranges again.
 */
#include "PlayerSettings.h"

#include <algorithm>

#include "engine/settings/SettingsStore.h"

namespace nw {

namespace {

// A missing key or a value that is not an integer (a string, 1.5, true) gives the fallback; a
// stored 500 for 10..300 gives 300.
int readInt(const SettingsStore& store, const char* key, int fallback, int lo, int hi) {
  const auto& values = store.values();
  auto it = values.find(key);
  if (it == values.end() || !it->is_number_integer()) return fallback;
  return std::clamp(store.getInt(key), lo, hi);
}

// The clamp to 0..1 makes a stored 5 read as true and -3 as false.
bool readBool(const SettingsStore& store, const char* key, bool fallback) {
  return readInt(store, key, fallback ? 1 : 0, 0, 1) != 0;
}

}  // namespace

PlayerSettings PlayerSettings::load(const SettingsStore& store) {
  PlayerSettings s;
  s.lookSensitivity = readInt(store, kLookSensitivity, s.lookSensitivity, 10, 300);
  s.invertLook = readBool(store, kInvertLook, s.invertLook);
  s.volume = readInt(store, kVolume, s.volume, 0, 100);
  s.fullscreen = readBool(store, kFullscreen, s.fullscreen);
  s.showFps = readBool(store, kShowFps, s.showFps);
  s.renderScale = readInt(store, kRenderScale, s.renderScale, 0, 100);
  // 0 has to survive as the adapting mode, so only 1..49 is lifted: 30 becomes 50.
  if (s.renderScale > 0) s.renderScale = std::max(s.renderScale, 50);
  return s;
}

bool PlayerSettings::save(SettingsStore& store) const {
  store.setInt(kLookSensitivity, lookSensitivity);
  store.setInt(kInvertLook, invertLook ? 1 : 0);
  store.setInt(kVolume, volume);
  store.setInt(kFullscreen, fullscreen ? 1 : 0);
  store.setInt(kShowFps, showFps ? 1 : 0);
  store.setInt(kRenderScale, renderScale);
  return store.save();
}

}  // namespace nw
