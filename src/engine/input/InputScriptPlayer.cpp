/*
 * Feeds the actions of a script into the input services and the UI, frame by frame. frameStart
 * ends holds that are due, fires each action whose time has come and then sets the axes. Press,
 * hold and key go through startHold into a queue ordered by end time, with a count of holds per
 * control; axis actions become runs that driveAxes reports until they end. Click and type act at
 * once on what is found at that moment. Problems go through say, and the action is then skipped.
 */
#include "engine/input/InputScriptPlayer.h"

#include <algorithm>
#include <iostream>

#include "engine/core/Utf8.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchControls.h"
#include "engine/input/UiInput.h"
#include "engine/ui/PauseMenu.h"
#include "engine/ui/UiSystem.h"

namespace nw {

InputScriptPlayer::InputScriptPlayer(Engine& engine, InputScript script, std::ostream* terminal)
    : engine_(engine), script_(std::move(script)), terminal_(terminal) {}

InputScriptPlayer::InputScriptPlayer(Engine& engine, InputScript script)
    : InputScriptPlayer(engine, std::move(script), &std::cerr) {}

// The drivenAxes_ test keeps this false until driveAxes has sent the closing (0, 0) of the last
// run, one step after the run itself is gone.
bool InputScriptPlayer::finished() const {
  return next_ >= script_.actions().size() && held_.empty() && axisRuns_.empty() && drivenAxes_.empty();
}

void InputScriptPlayer::frameStart(Scene& scene) {
  const double now = engine_.time().sinceStart;
  const int64_t frame = engine_.time().frame;
  // Must come before firing. A press is stored with its own time as its end, which has already
  // passed, so ending holds afterwards would release it in the frame it went down.
  endHolds(now);
  const auto& actions = script_.actions();
  while (next_ < actions.size() && actions[next_].time <= now) fire(actions[next_++], scene, frame);
  driveAxes(now, frame);
}

void InputScriptPlayer::say(const ScriptAction& a, const std::string& what) {
  const std::string where = script_.fileName() + ":" + std::to_string(a.line) + ": ";
  engine_.log().line("script: " + where + what);
  if (terminal_) *terminal_ << "nightwave: " << terminalText(where + what) << std::endl;
}

TouchControls* InputScriptPlayer::touch(const ScriptAction& a) {
  auto* t = engine_.service<TouchControls>();
  if (!t) say(a, std::string("no touch controls for \"") + verbName(a.verb) + " " + a.name + "\"");
  return t;
}

Keyboard* InputScriptPlayer::keyboard(const ScriptAction& a) {
  auto* k = engine_.service<Keyboard>();
  if (!k) say(a, "no keyboard for \"key " + a.name + "\"");
  return k;
}

void InputScriptPlayer::fire(const ScriptAction& a, Scene& scene, int64_t frame) {
  using Verb = ScriptAction::Verb;
  switch (a.verb) {
    case Verb::Press:
      // The end is the start time itself: a press at 0.5 fired in the frame at 0.51 is released by
      // endHolds in the next frame.
      if (touch(a)) startHold(false, a.name, a.time);
      break;
    case Verb::Hold:
      if (touch(a)) startHold(false, a.name, a.time + a.duration);
      break;
    case Verb::Key:
      if (keyboard(a)) startHold(true, a.name, a.time);
      // Runs even when there is no Keyboard service: the menu is toggled here directly, apart from
      // the key state.
      if (a.name == "escape")
        if (auto* menu = engine_.service<PauseMenu>()) UiInput::setMenuOpen(*menu, !menu->isOpen());
      break;
    case Verb::Axis:
      // The end counts from the scripted time, not from the frame that fires it, so a late frame
      // does not push the end back.
      if (touch(a)) axisRuns_.push_back({a.name, a.value, a.time + a.duration, frame});
      break;
    case Verb::Click:
      click(scene, a);
      break;
    case Verb::Type:
      type(scene, a);
      break;
    case Verb::Quit:
      engine_.requestQuit();
      break;
  }
}

// The service must exist, which fire() checks through touch() or keyboard() just before. Each call
// adds one queue entry and one count in holders_; endHolds takes both off again, so the two must
// change together.
void InputScriptPlayer::startHold(bool key, const std::string& name, double until) {
  if (key)
    engine_.service<Keyboard>()->press(name);
  else
    engine_.service<TouchControls>()->press(name);
  held_.push({until, holdsBegun_++, key, name});
  ++holders_[{key, name}];
}

void InputScriptPlayer::endHolds(double now) {
  while (!held_.empty() && now >= held_.top().until) {
    // A copy, because pop() destroys the element that top() refers to.
    const Held e = held_.top();
    held_.pop();
    auto holders = holders_.find({e.key, e.name});
    // Holds of one button from 1 to 3 s and from 2 to 5 s count 2. At 3 s the count drops to 1 and
    // the button stays down; at 5 s it reaches 0 and the button is released.
    if (--holders->second > 0) continue;
    holders_.erase(holders);
    // The services were there when it went down; they may have gone since.
    if (e.key) {
      if (auto* k = engine_.service<Keyboard>()) k->release(e.name);
    } else if (auto* t = engine_.service<TouchControls>()) {
      t->release(e.name);
    }
  }
}

void InputScriptPlayer::driveAxes(double now, int64_t frame) {
  // The since test keeps a run through its first frame even if its end has already passed, as when
  // one long frame covers a short run.
  std::erase_if(axisRuns_, [&](const AxisRun& r) { return r.since < frame && now >= r.until; });
  auto* t = engine_.service<TouchControls>();
  if (!t) return;
  std::vector<std::string> driven;
  // Later runs come later in the list: setting in order lets the last one win.
  for (const AxisRun& r : axisRuns_) {
    t->setAxis(r.name, r.value);
    if (std::find(driven.begin(), driven.end(), r.name) == driven.end()) driven.push_back(r.name);
  }
  // Axes set last frame but not in this one go back to rest. The new list below no longer holds
  // them, so the zero is sent once.
  for (const std::string& name : drivenAxes_)
    if (std::find(driven.begin(), driven.end(), name) == driven.end()) t->setAxis(name, Vec2(0));
  drivenAxes_ = std::move(driven);
}

void InputScriptPlayer::click(Scene& scene, const ScriptAction& a) {
  // The open menu covers the scene: nothing behind it takes a click.
  if (auto* menu = engine_.service<PauseMenu>(); menu && menu->isOpen()) return clickMenu(a);
  Button* b = UiSystem::findButton(scene, a.name);
  if (!b) return say(a, "no button on \"" + a.name + "\"");
  // Tested when the action fires; a button that becomes clickable later is not waited for.
  if (!b->canClick()) return say(a, "button \"" + a.name + "\" cannot be clicked now");
  UiInput::click(*b);
}

void InputScriptPlayer::clickMenu(const ScriptAction& a) {
  auto* menu = engine_.service<PauseMenu>();
  if (UiInput::clickMenu(*menu, a.name)) return;
  std::string offered;
  for (const PauseMenu::Entry& e : menu->entries()) offered += (offered.empty() ? "" : ", ") + e.name;
  say(a, "the pause menu is open and has no entry \"" + a.name + "\" (it offers " + offered + ")");
}

void InputScriptPlayer::type(Scene& scene, const ScriptAction& a) {
  if (auto* menu = engine_.service<PauseMenu>(); menu && menu->isOpen())
    return say(a, "the pause menu is open: nothing to type into");
  InputField* f = UiSystem::findInputField(scene, a.name);
  if (!f) return say(a, "no input field on \"" + a.name + "\"");
  if (!f->interactable || !f->isActiveAndEnabled())
    return say(a, "input field \"" + a.name + "\" is not interactable");
  UiInput::type(*f, a.text);
}

}  // namespace nw
