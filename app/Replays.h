#pragma once
// --record FILE and --replay FILE around one run of the game. A replay is played
// headless from what it recorded: its seed, first scene, --set values and save, on
// the same content, every frame with its recorded time and input; at the end the
// state must be the recorded one.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Options.h"
#include "engine/core/Engine.h"
#include "engine/input/Replay.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/input/ReplayRecorder.h"

namespace nw {

class SettingsStore;

class ReplaySession {
 public:
  ~ReplaySession();

  // Before the game is set up. For --replay: reads and checks the file (against this
  // content and these controls) and makes `o` the options it was recorded with, its
  // save in a folder of its own. For --record: checks the file can be written.
  // False with a message (the file and the line) when the run cannot go ahead.
  bool prepare(Options& o, const std::string& contentDir, std::string& error);
  // Once the services are installed: starts the recording or the player.
  bool start(Engine& engine, const Options& o, const std::string& firstScene, const SettingsStore& store,
             std::string& error);
  bool playing() const { return player_ != nullptr; }
  // Runs the replay's frames.
  void play(Engine& engine);
  // After the run: ends the recording, or says whether the replay reached the recorded
  // state. The exit status: 0, or 1 when the recording failed or the replay diverged.
  int finish(Engine& engine);

 private:
  std::string file_;
  std::optional<Replay> replay_;
  std::string content_;
  std::filesystem::path ownSave_;  // a replay's save, removed at the end
  std::shared_ptr<ReplayRecorder> recorder_;
  std::shared_ptr<ReplayPlayer> player_;
};

}  // namespace nw
