#include "engine/input/InputScriptPlayer.h"

#include <algorithm>

#include "engine/input/Keyboard.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/UiSystem.h"

namespace nw {

InputScriptPlayer::InputScriptPlayer(Engine& engine, InputScript script)
    : engine_(engine), script_(std::move(script)) {}

bool InputScriptPlayer::finished() const {
  return next_ >= script_.actions().size() && held_.empty() && axisRuns_.empty() && drivenAxes_.empty();
}

void InputScriptPlayer::frameStart(Scene& scene) {
  const double now = engine_.time().sinceStart;
  const int64_t frame = engine_.time().frame;
  endHolds(now);
  const auto& actions = script_.actions();
  while (next_ < actions.size() && actions[next_].time <= now) fire(actions[next_++], scene, frame);
  driveAxes(now, frame);
}

void InputScriptPlayer::say(const std::string& what) { engine_.log().line("script: " + what); }

TouchControls* InputScriptPlayer::touch(const ScriptAction& a) {
  auto* t = engine_.service<TouchControls>();
  if (!t) say(std::string("no touch controls for \"") + verbName(a.verb) + " " + a.name + "\"");
  return t;
}

Keyboard* InputScriptPlayer::keyboard(const ScriptAction& a) {
  auto* k = engine_.service<Keyboard>();
  if (!k) say("no keyboard for \"key " + a.name + "\"");
  return k;
}

void InputScriptPlayer::fire(const ScriptAction& a, Scene& scene, int64_t frame) {
  using Verb = ScriptAction::Verb;
  switch (a.verb) {
    case Verb::Press:
      if (touch(a)) startHold(false, a.name, a.time);
      break;
    case Verb::Hold:
      if (touch(a)) startHold(false, a.name, a.time + a.duration);
      break;
    case Verb::Key:
      if (keyboard(a)) startHold(true, a.name, a.time);
      break;
    case Verb::Axis:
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

void InputScriptPlayer::startHold(bool key, const std::string& name, double until) {
  if (key)
    engine_.service<Keyboard>()->press(name);
  else
    engine_.service<TouchControls>()->press(name);
  held_.push_back({key, name, until});
}

void InputScriptPlayer::endHolds(double now) {
  std::vector<Held> ended;
  auto over = [&](const Held& h) { return now >= h.until; };
  for (const Held& h : held_)
    if (over(h)) ended.push_back(h);
  std::erase_if(held_, over);
  for (const Held& e : ended) {
    bool stillHeld = std::any_of(held_.begin(), held_.end(),
                                 [&](const Held& h) { return h.key == e.key && h.name == e.name; });
    if (stillHeld) continue;
    // The services were there when it went down; they may have gone since.
    if (e.key) {
      if (auto* k = engine_.service<Keyboard>()) k->release(e.name);
    } else if (auto* t = engine_.service<TouchControls>()) {
      t->release(e.name);
    }
  }
}

void InputScriptPlayer::driveAxes(double now, int64_t frame) {
  std::erase_if(axisRuns_, [&](const AxisRun& r) { return r.since < frame && now >= r.until; });
  auto* t = engine_.service<TouchControls>();
  if (!t) return;
  std::vector<std::string> driven;
  // Later runs come later in the list: setting in order lets the last one win.
  for (const AxisRun& r : axisRuns_) {
    t->setAxis(r.name, r.value);
    if (std::find(driven.begin(), driven.end(), r.name) == driven.end()) driven.push_back(r.name);
  }
  for (const std::string& name : drivenAxes_)
    if (std::find(driven.begin(), driven.end(), name) == driven.end()) t->setAxis(name, Vec2(0));
  drivenAxes_ = std::move(driven);
}

void InputScriptPlayer::click(Scene& scene, const ScriptAction& a) {
  Button* b = UiSystem::findButton(scene, a.name);
  if (!b) return say("no button on \"" + a.name + "\"");
  if (!b->canClick()) return say("button \"" + a.name + "\" cannot be clicked now");
  b->click();
}

void InputScriptPlayer::type(Scene& scene, const ScriptAction& a) {
  InputField* f = UiSystem::findInputField(scene, a.name);
  if (!f) return say("no input field on \"" + a.name + "\"");
  if (!f->interactable || !f->isActiveAndEnabled()) return say("input field \"" + a.name + "\" is not interactable");
  f->setText(a.text);
}

}  // namespace nw
