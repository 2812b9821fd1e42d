#include "Replays.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/content/StateDump.h"
#include "engine/core/Files.h"
#include "engine/core/Utf8.h"
#include "engine/input/TouchControls.h"
#include "engine/settings/SettingsStore.h"

namespace nw {

namespace {

std::string listOf(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : " ") + n;
  return s.empty() ? "none" : s;
}

std::string controlsText(const ControlLayout& c) {
  return "buttons " + listOf(c.buttons) + "; axes " + listOf(c.axes);
}

// A fresh folder holding the recorded save, so a replay never touches a player's own.
bool makeOwnSave(const nlohmann::json& values, std::filesystem::path& dir, std::string& error) {
  std::string pattern = (std::filesystem::temp_directory_path() / "nightwave-replay-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    error = "--replay: cannot make a folder for the replay's save in " + std::filesystem::temp_directory_path().string();
    return false;
  }
  dir = pattern;
  std::ofstream out(dir / "settings.json", std::ios::binary);
  out << nlohmann::json{{"version", 1}, {"values", values}}.dump();
  if (!out.flush()) {
    error = "--replay: cannot write the replay's save in " + dir.string();
    return false;
  }
  return true;
}

}  // namespace

ReplaySession::~ReplaySession() {
  std::error_code ec;
  if (!ownSave_.empty()) std::filesystem::remove_all(ownSave_, ec);
}

bool ReplaySession::prepare(Options& o, const std::string& contentDir, std::string& error) {
  if (o.replay.empty() && o.record.empty()) return true;
  if (!o.record.empty()) {
    file_ = o.record;
    if (std::string why = whyNotWritable(o.record); !why.empty()) {
      error = "--record: " + o.record + " " + why;
      return false;
    }
  }
  content_ = folderIdentity(contentDir, error);
  if (content_.empty()) return false;
  if (o.replay.empty()) return true;
  file_ = o.replay;
  replay_ = Replay::load(o.replay, error);
  if (!replay_) return false;
  const ReplayHeader& h = replay_->header;
  if (h.content != content_) {
    error = o.replay + ": recorded with other content (content " + h.content + "; " + contentDir + " is " + content_ +
            "): it cannot be replayed here";
    return false;
  }
  const ControlLayout& ours = declaredControls();
  if (h.controls.buttons != ours.buttons || h.controls.axes != ours.axes) {
    error = o.replay + ": recorded with other touch controls (" + controlsText(h.controls) + "; this game has " +
            controlsText(ours) + ")";
    return false;
  }
  o.headless = true;
  o.seed = h.seed;
  o.scene = h.scene;
  o.sets = h.sets;
  if (!makeOwnSave(h.store, ownSave_, error)) return false;
  o.saveDir = ownSave_.string();
  return true;
}

bool ReplaySession::start(Engine& engine, const Options& o, const std::string& firstScene, const SettingsStore& store,
                          std::string& error) {
  if (replay_) {
    // Screenshots are named after the folder the recorded run saved in; a headless
    // run writes none.
    engine.saveDir = replay_->header.saveDir;
    player_ = std::make_shared<ReplayPlayer>(engine, std::move(*replay_), file_, &std::cerr);
    engine.addService(player_);
    return true;
  }
  if (o.record.empty()) return true;
  ReplayHeader h;
  h.seed = engine.random().seed();
  h.content = content_;
  h.scene = firstScene;
  h.saveDir = engine.saveDir.string();
  h.store = store.values();
  h.sets = o.sets;
  if (auto* t = engine.service<TouchControls>()) h.controls = t->layout();
  recorder_ = ReplayRecorder::open(engine, o.record, h, error);
  if (!recorder_) return false;
  engine.addService(recorder_);
  return true;
}

void ReplaySession::play(Engine& engine) {
  while (!engine.quitRequested()) {
    std::optional<float> dt = player_->nextFrameTime();
    if (!dt) break;
    player_->beforeFrame();
    engine.frame(*dt);
  }
}

int ReplaySession::finish(Engine& engine) {
  if (recorder_) {
    std::string error;
    if (recorder_->finish(endStateOf(stateDump(engine)), error)) return 0;
    std::cerr << "nightwave: --record: " << terminalText(error) << "\n";
    return 1;
  }
  if (!player_) return 0;
  const std::string recorded = player_->replay().endState, reached = endStateOf(stateDump(engine));
  const int64_t played = player_->framesPlayed(), frames = player_->framesRecorded();
  std::string why;
  if (player_->partedAt() >= 0)
    why = "at frame " + std::to_string(player_->partedAt()) + " (line " + std::to_string(player_->partedLine()) +
          ") the game's state is no longer the recorded one; the replay stopped there";
  else if (played < frames)
    why = "the game quit after " + std::to_string(played) + " of its " + std::to_string(frames) + " frames";
  else if (reached != recorded)
    why = "the end state differs from the recorded one (" + reached + ", recorded " + recorded + ")";
  else if (player_->problems() > 0)
    why = std::to_string(player_->problems()) + " recorded actions found nothing to act on";
  if (why.empty()) {
    std::cerr << "nightwave: replay " << terminalText(file_) << ": " << frames << " frames, the recorded end state\n";
    return 0;
  }
  std::cerr << "nightwave: replay " << terminalText(file_) << " diverged: " << terminalText(why) << "\n";
  return 1;
}

}  // namespace nw
