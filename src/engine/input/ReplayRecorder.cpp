/*
 * Writes a run to a replay file as it happens. Between two calls of frameOver, note and the file
 * hook collect actions and answers; frameOver joins them with the input and time just read and
 * writes one frame. Text written through write also feeds the checksum, which finish puts on the
 * closing line.
 */
#include "engine/input/ReplayRecorder.h"

#include "engine/input/Keyboard.h"
#include "engine/input/TouchControls.h"

namespace nw {

ReplayRecorder::ReplayRecorder(Engine& engine, const std::filesystem::path& path)
    : engine_(engine), path_(path), out_(path, std::ios::binary | std::ios::trunc) {}

std::shared_ptr<ReplayRecorder> ReplayRecorder::open(Engine& engine, const std::filesystem::path& path,
                                                     const ReplayHeader& header, std::string& error) {
  auto r = std::make_shared<ReplayRecorder>(engine, path);
  r->write(Replay::headerText(header));
  // Flushing now makes a path that cannot be written show here, not at the end of the run.
  r->out_.flush();
  if (!r->out_) {
    error = path.string() + ": cannot write the replay";
    return nullptr;
  }
  // A shared_ptr in the hook would let the recorder keep itself alive through the engine.
  ReplayRecorder* self = r.get();
  engine.fileExistsHook = [self](const std::filesystem::path& p) {
    std::error_code ec;
    // With the error code, a failed lookup reads as absent and does not throw.
    bool there = std::filesystem::exists(p, ec);
    self->files_.emplace_back(p.string(), there);
    return there;
  };
  return r;
}

void ReplayRecorder::note(Engine& engine, ReplayAction::Verb verb, const std::string& name, const std::string& text) {
  auto* r = engine.service<ReplayRecorder>();
  if (!r) return;
  using When = ReplayAction::When;
  r->pending_.push_back({engine.inFrame() ? When::InFrame : When::BeforeFrame, verb, name, text});
}

void ReplayRecorder::write(const std::string& text) {
  checksum_.add(text);
  out_ << text;
}

void ReplayRecorder::frameOver(Scene&) {
  ReplayFrame f;
  f.dt = engine_.time().unscaledDeltaTime;
  if (auto* t = engine_.service<TouchControls>()) f.controls = t->reading();
  if (auto* k = engine_.service<Keyboard>()) f.keys = k->snapshot();
  f.actions = std::move(pending_);
  // A moved-from vector has no promised content, so it is cleared before reuse.
  pending_.clear();
  f.files = std::move(files_);
  files_.clear();
  // frames_ does not yet count this frame: the first pulse comes with frames_ at 59, in the 60th
  // frame.
  if ((frames_ + 1) % Replay::kPulseEvery == 0) f.pulse = statePulse(engine_);
  write(Replay::frameText(f));
  ++frames_;
}

ReplayRecorder::~ReplayRecorder() { engine_.fileExistsHook = nullptr; }

bool ReplayRecorder::finish(const std::string& endState, std::string& error) {
  // Bypasses write, as the checksum covers only what precedes the end line.
  out_ << Replay::endText(frames_, endState, checksum_.value());
  out_.flush();
  out_.close();
  if (out_.fail()) {
    error = path_.string() + ": the replay could not be written whole";
    return false;
  }
  return true;
}

}  // namespace nw
