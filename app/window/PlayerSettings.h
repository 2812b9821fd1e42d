#pragma once
// The player's options of the window client, kept in the settings store under
// "settings." so that no campaign key can collide with them, and saved as soon as
// one changes.
#include <string>

namespace nw {

class SettingsStore;

struct PlayerSettings {
  static constexpr const char* kLookSensitivity = "settings.lookSensitivity";  // percent
  static constexpr const char* kInvertLook = "settings.invertLook";
  static constexpr const char* kVolume = "settings.volume";  // percent
  static constexpr const char* kFullscreen = "settings.fullscreen";
  static constexpr const char* kShowFps = "settings.showFps";
  // Percent of the window's width the 3-D scene is drawn at; 0 lets it adapt.
  static constexpr const char* kRenderScale = "settings.renderScale";

  int lookSensitivity = 100;  // 10 .. 300
  bool invertLook = false;
  int volume = 80;  // 0 .. 100
  bool fullscreen = false;
  bool showFps = false;
  int renderScale = 0;  // 0 (adapts) or 50 .. 100

  // Values missing from the store keep their defaults; out-of-range ones are brought in range.
  static PlayerSettings load(const SettingsStore& store);
  // Writes every value and saves the store; false when the file could not be written.
  bool save(SettingsStore& store) const;

  float lookScale() const { return float(lookSensitivity) / 100.0f; }
  float volumeScale() const { return float(volume) / 100.0f; }
  bool operator==(const PlayerSettings&) const = default;
};

}  // namespace nw
