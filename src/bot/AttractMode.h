#pragma once
// The window's attract mode: level select left untouched for `kIdleSeconds` starts a
// demo in which the bot plays; any touch, key or click ends it and brings the player
// back to level select. The window client reports that activity (noteActivity); the
// rest happens in the frame.
//
// The demo plays on a campaign record of its own (a settings store in a folder of
// its own), so a demo never overwrites the player's campaign.
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"

namespace nw {

class AutoPlayer;
class SettingsStore;

class AttractMode : public EngineService {
 public:
  static constexpr double kIdleSeconds = 30;
  // What the window shows while the demo plays, so nobody takes it for their own game.
  static constexpr const char* kBanner = "DEMO — touch to play";

  AttractMode(Engine& engine, AutoPlayer& bot, std::filesystem::path demoSaveDir);
  ~AttractMode() override;

  // A touch, key or click from the player: ends a demo, restarts the idle wait.
  void noteActivity() { activity_ = true; }
  bool demoRunning() const { return demo_; }

  void frameStart(Scene& scene) override;

 private:
  void startDemo();
  void endDemo();

  Engine& engine_;
  AutoPlayer& bot_;
  std::filesystem::path demoDir_;
  std::unique_ptr<SettingsStore> demoStore_;
  SettingsStore* playerStore_ = nullptr;
  double idleSince_ = 0;
  bool activity_ = false;
  bool demo_ = false;
};

}  // namespace nw
