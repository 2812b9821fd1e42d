/*
 * Records a run to a file, or plays a recorded one back and judges whether it ended in the same
 * state. The calls go in a fixed order: prepare() before the engine exists, start() once the
 * services are in, play() for a replay, then finish() for the verdict. prepare() rewrites the
 * options from the replay's header, so the rest of the set-up follows the recording; start() hands
 * the loaded replay to a player or opens a recorder.
 */
#include "Replays.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Shared by makeOwnSave(), which names folders with it, and removeLeftSaves(), which finds them by
// it.
constexpr std::string_view kOwnSavePrefix = "nightwave-replay-";

// Where temporaries go: $TMPDIR when it names a folder, else /tmp. (An empty TMPDIR,
// or one naming nothing, made the library throw before the replay began.)
std::filesystem::path tempRoot() {
  std::error_code ec;
  const char* t = std::getenv("TMPDIR");
  if (t && *t && std::filesystem::is_directory(t, ec)) return t;
  return "/tmp";
}

// The save folders of replays whose game is gone (killed before it could tidy up):
// named nightwave-replay-PID-XXXXXX, so a live game's folder is never touched.
void removeLeftSaves(const std::filesystem::path& root) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kOwnSavePrefix)) continue;
    const std::string rest = name.substr(kOwnSavePrefix.size());
    const size_t dash = rest.find('-');
    // Accepts only digits before the first dash: "4312-a1B2c3" has its dash at 4 and gives process
    // 4312. At most nine digits keeps stol() in range even where long has 32 bits.
    if (dash == 0 || dash == std::string::npos || dash > 9 ||
        rest.find_first_not_of("0123456789") != dash)
      continue;
    const long pid = std::stol(rest.substr(0, dash));
    // Signal 0 sends nothing and only asks whether the process exists. Success or EPERM (it exists
    // but belongs to someone else) means the process is alive, so its folder stays. A pid of 0
    // would address our own process group.
    if (pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno == EPERM) continue;
    std::error_code gone;
    // is_directory() follows links, so links are ruled out separately. A folder that cannot be
    // removed is left where it is.
    if (it->is_directory(gone) && !it->is_symlink(gone)) std::filesystem::remove_all(it->path(), gone);
  }
}

// A fresh folder holding the recorded save, so a replay never touches a player's own.
bool makeOwnSave(const nlohmann::json& values, std::filesystem::path& dir, std::string& error) {
  const std::filesystem::path root = tempRoot();
  removeLeftSaves(root);
  std::string pattern = (root / (std::string(kOwnSavePrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  // mkdtemp() replaces the six X's inside pattern, so afterwards pattern holds the real path.
  if (!::mkdtemp(pattern.data())) {
    error = "--replay: cannot make a folder for the replay's save in " + root.string() + ": " + std::strerror(errno);
    return false;
  }
  // dir is the session's ownSave_: it is set before the file is written, so the destructor removes
  // the folder even when writing fails.
  dir = pattern;
  std::ofstream out(dir / "settings.json", std::ios::binary);
  out << nlohmann::json{{"version", 1}, {"values", values}}.dump();
  // A failed open shows up here too, since the stream stays in its failed state.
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
  // Needed both ways: a recording stores it in its header, a replay's header is compared with it.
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
  o.setPlaces.clear();
  // Gives each --set a place such as "run.replay:3: ", which run() puts before the message when an
  // override is bad; "?" stands in when the header has no line for it.
  for (size_t i = 0; i < h.sets.size(); ++i)
    o.setPlaces.push_back(o.replay + ":" + (i < h.setLines.size() ? std::to_string(h.setLines[i]) : "?") + ": ");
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
    // Moves the replay out, so header.saveDir has to be read before this, and finish() asks
    // player_ for the replay instead of replay_.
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
    // The order matters: the recorded time, then beforeFrame(), then the frame itself. No time
    // ends the replay.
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
  // The first cause that fits is the one reported. A replay that parted may also be short of
  // frames and end in another state, so parting is tested first. Recorded actions that found no
  // target count as a divergence even when the end state matches.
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
