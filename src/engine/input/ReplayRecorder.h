#pragma once
// Records a replay of the running game (--record FILE): the header first, then,
// at the end of every frame (paused ones too), what that frame read of the touch
// controls and the keyboard, its time, and the UI actions taken before it (the
// window's, between frames) and in it (a script's). Lines go to the file as the
// run goes; a run that ends without finish() leaves a file a replay calls cut short.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Hash.h"
#include "engine/input/Replay.h"

namespace nw {

class ReplayRecorder : public EngineService {
 public:
  // Nullptr, with `error` naming the file, when it cannot be written.
  static std::shared_ptr<ReplayRecorder> open(Engine& engine, const std::filesystem::path& path,
                                              const ReplayHeader& header, std::string& error);
  ReplayRecorder(Engine& engine, const std::filesystem::path& path);
  ~ReplayRecorder() override;

  // Notes a UI action in the frame it belongs to; nothing when no replay is recorded.
  static void note(Engine& engine, ReplayAction::Verb verb, const std::string& name = "", const std::string& text = "");

  void frameOver(Scene& scene) override;
  // Ends the file with the frame count, the end state (endStateOf the dump) and the
  // checksum. False, with `error`, when the file could not be written whole.
  bool finish(const std::string& endState, std::string& error);

 private:
  void write(const std::string& text);

  Engine& engine_;
  std::filesystem::path path_;
  std::ofstream out_;
  Fnv1a checksum_;
  int64_t frames_ = 0;
  std::vector<ReplayAction> pending_;
  std::vector<std::pair<std::string, bool>> files_;
};

}  // namespace nw
