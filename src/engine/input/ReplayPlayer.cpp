/*
 * Feeds a recorded run back into the engine one frame at a time. next_ is the frame being played:
 * beforeFrame() and frameStart() take their input from it, file questions are answered from it,
 * and frameOver() checks its pulse and moves on. The calls must come in that order for each frame.
 * Once all frames are played, the steps do nothing more except that next_ keeps counting.
 */
#include "engine/input/ReplayPlayer.h"

#include <ostream>

#include "engine/core/Utf8.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchControls.h"
#include "engine/input/UiInput.h"
#include "engine/ui/UiSystem.h"

namespace nw {

using When = ReplayAction::When;
using Verb = ReplayAction::Verb;

ReplayPlayer::ReplayPlayer(Engine& engine, Replay replay, std::string fileName, std::ostream* terminal)
    : engine_(engine), replay_(std::move(replay)), fileName_(std::move(fileName)), terminal_(terminal) {
  // The hook holds a pointer to this player, so the destructor has to clear it, and the engine
  // must outlive the player.
  engine_.fileExistsHook = [this](const std::filesystem::path& p) { return answer(p); };
}

ReplayPlayer::~ReplayPlayer() { engine_.fileExistsHook = nullptr; }

// The disk as the recorded run found it: the answers of this frame, in the order asked.
bool ReplayPlayer::answer(const std::filesystem::path& p) {
  if (next_ < replay_.frames.size()) {
    const ReplayFrame& f = replay_.frames[next_];
    // An answer is used up only when the path matches. After a mismatch nextFile_ stays put, so
    // the expected question can still be answered later in the frame.
    if (nextFile_ < f.files.size() && f.files[nextFile_].first == p.string()) return f.files[nextFile_++].second;
    say(f, "the game asks whether " + p.string() + " is there, which the recorded run did not ask here");
  }
  return false;
}

std::optional<float> ReplayPlayer::nextFrameTime() const {
  if (next_ >= replay_.frames.size()) return std::nullopt;
  return replay_.frames[next_].dt;
}

void ReplayPlayer::say(const ReplayFrame& f, const std::string& what) {
  ++problems_;
  const std::string line = fileName_ + ":" + std::to_string(f.line) + ": frame " + std::to_string(next_) + ": " + what;
  engine_.log().line("replay: " + line);
  if (terminal_) *terminal_ << "nightwave: " << terminalText(line) << std::endl;
}

void ReplayPlayer::beforeFrame() { fire(When::BeforeFrame); }

void ReplayPlayer::frameOver(Scene&) {
  if (next_ < replay_.frames.size()) {
    const ReplayFrame& f = replay_.frames[next_];
    // Runs before next_ advances, so the pulse belongs to the frame just finished. partedAt_ keeps
    // the first difference only.
    if (!f.pulse.empty() && partedAt_ < 0 && statePulse(engine_) != f.pulse) {
      partedAt_ = int64_t(next_);
      partedLine_ = f.line;
      engine_.requestQuit();
    }
  }
  ++next_;
  nextFile_ = 0;
}

void ReplayPlayer::frameStart(Scene&) {
  if (next_ >= replay_.frames.size()) return;
  const ReplayFrame& f = replay_.frames[next_];
  // Controls and keys are restored before the actions fire. A mismatch is counted as a problem,
  // but the replay goes on.
  if (auto* t = engine_.service<TouchControls>(); t && !t->restore(f.controls))
    say(f, "the touch controls do not match the recorded ones");
  if (auto* k = engine_.service<Keyboard>()) k->restore(f.keys);
  fire(When::InFrame);
}

void ReplayPlayer::fire(When when) {
  if (next_ >= replay_.frames.size() || !engine_.scene()) return;
  const ReplayFrame& f = replay_.frames[next_];
  for (const ReplayAction& a : f.actions)
    if (a.when == when && !take(a, *engine_.scene()))
      say(f, "the recorded " + std::string(a.verb == Verb::Type ? "typing into \"" : "action on \"") + a.name +
                 "\" finds nothing to act on: the run has gone another way than the recording");
}

bool ReplayPlayer::take(const ReplayAction& a, Scene& scene) {
  auto* menu = engine_.service<PauseMenu>();
  switch (a.verb) {
    case Verb::Click: {
      Button* b = UiSystem::findButton(scene, a.name);
      return b && UiInput::click(*b);
    }
    case Verb::Type: {
      InputField* f = UiSystem::findInputField(scene, a.name);
      return f && f->interactable && f->isActiveAndEnabled() && UiInput::type(*f, a.text);
    }
    case Verb::OpenMenu:
    case Verb::CloseMenu:
      // Counts as done whenever there is a pause menu, even if it was already in the wanted state.
      if (menu) UiInput::setMenuOpen(*menu, a.verb == Verb::OpenMenu);
      return menu != nullptr;
    case Verb::MenuEntry: return menu && UiInput::clickMenu(*menu, a.name);
  }
  return false;
}

}  // namespace nw
