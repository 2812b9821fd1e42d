#pragma once
// Plays a replay into the engine (--replay FILE). The runner asks for each frame's
// time and calls beforeFrame() ahead of Engine::frame, where the window took its
// clicks and typing; in the frame's frameStart the player makes the touch controls
// and the keyboard read what the recorded frame read, then takes the UI actions a
// script took in it. An action that finds nothing to act on means the run has gone
// another way than the recording: it is said (file, line) and counted.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Replay.h"

namespace nw {

class ReplayPlayer : public EngineService {
 public:
  ReplayPlayer(Engine& engine, Replay replay, std::string fileName, std::ostream* terminal);
  ~ReplayPlayer() override;

  // The unscaled time of the next frame; nullopt once every recorded frame has run.
  std::optional<float> nextFrameTime() const;
  void beforeFrame();
  void frameStart(Scene& scene) override;
  // Checks the frame's pulse, if it has one; a replay whose state parts from the
  // recording's is said and ends there.
  void frameOver(Scene&) override;

  int64_t framesPlayed() const { return int64_t(next_); }
  // The first frame whose pulse differed from the recording's, and its line; -1 for none.
  int64_t partedAt() const { return partedAt_; }
  int partedLine() const { return partedLine_; }
  int64_t framesRecorded() const { return int64_t(replay_.frames.size()); }
  int problems() const { return problems_; }
  const Replay& replay() const { return replay_; }

 private:
  void fire(ReplayAction::When when);
  bool take(const ReplayAction& a, Scene& scene);
  void say(const ReplayFrame& f, const std::string& what);
  bool answer(const std::filesystem::path& p);

  Engine& engine_;
  Replay replay_;
  std::string fileName_;
  std::ostream* terminal_;
  size_t next_ = 0;
  size_t nextFile_ = 0;  // of the frame's recorded answers
  int problems_ = 0;
  int64_t partedAt_ = -1;
  int partedLine_ = 0;
};

}  // namespace nw
