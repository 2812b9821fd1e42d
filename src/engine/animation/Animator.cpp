#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Limits.h"
#include "engine/core/Methods.h"
#include "engine/core/Object.h"

namespace nw {

namespace {

// A state shorter than a frame loops many times per frame; beyond this many passes
// the earlier ones' events are dropped rather than stalling the frame.
constexpr int64_t kMaxPassesPerFrame = 16;

const std::string kNone;

std::string num(double d) {
  std::ostringstream o;
  o << d;
  return o.str();
}

const char* paramTypeName(AnimatorParamType t) { return t == AnimatorParamType::Bool ? "bool" : "int"; }

}  // namespace

bool Animator::ready() {
  if (!controller || controller->states.empty()) {
    built_.reset();
    values_.clear();
    state_ = -1;
    return false;
  }
  if (built_ != controller) {
    built_ = controller;
    values_.clear();
    for (auto& p : built_->parameters) values_.push_back(p.defaultValue);
    enter(std::clamp(built_->defaultState, 0, int(built_->states.size()) - 1));
  }
  return true;
}

void Animator::report(const std::string& what) {
  if (!object().scene()) return;  // templates never run code that could get here
  engine().reportContentError(object().path() + ": Animator: " + what);
}

int32_t* Animator::slot(const std::string& name, AnimatorParamType type, const char* call) {
  if (!ready()) {
    report(std::string(call) + "(\"" + name + "\"): no controller is assigned");
    return nullptr;
  }
  int i = built_->parameterIndex(name);
  if (i < 0) {
    report(std::string(call) + "(\"" + name + "\"): controller \"" + built_->name + "\" has no parameter \"" + name +
           "\"");
    return nullptr;
  }
  const AnimatorParameter& p = built_->parameters[size_t(i)];
  if (p.type != type) {
    report(std::string(call) + "(\"" + name + "\"): \"" + name + "\" is a " + paramTypeName(p.type) + " parameter");
    return nullptr;
  }
  return &values_[size_t(i)];
}

void Animator::setBool(const std::string& name, bool value) {
  if (int32_t* v = slot(name, AnimatorParamType::Bool, "setBool")) *v = value ? 1 : 0;
}

bool Animator::getBool(const std::string& name) {
  int32_t* v = slot(name, AnimatorParamType::Bool, "getBool");
  return v && *v != 0;
}

void Animator::setInteger(const std::string& name, int32_t value) {
  if (int32_t* v = slot(name, AnimatorParamType::Int, "setInteger")) *v = value;
}

int32_t Animator::getInteger(const std::string& name) {
  int32_t* v = slot(name, AnimatorParamType::Int, "getInteger");
  return v ? *v : 0;
}

bool Animator::hasParameter(const std::string& name) const {
  return controller && controller->parameterIndex(name) >= 0;
}

const std::string& Animator::currentStateName() { return ready() ? built_->states[size_t(state_)].name : kNone; }

const std::string& Animator::currentStateTag() { return ready() ? built_->states[size_t(state_)].tag : kNone; }

float Animator::normalizedTime() { return ready() ? float(time_) : 0.0f; }

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  entered_ = true;
}

void Animator::advance(float dt) {
  if (!ready()) return;
  // Held here: an event may swap the controller, and the state we read must outlive that.
  std::shared_ptr<const AnimatorController> keep = built_;
  const AnimatorState& s = keep->states[size_t(state_)];
  double rate = double(std::max(0.0f, speed)) * double(s.speed) / double(s.length);
  double from = time_;
  double to = from + double(std::max(0.0f, dt)) * rate;
  // Events fire for at most kMaxPassesPerFrame loops a frame anyway; past that a
  // state authored absurdly fast (a speed of 1e38 over a length of 1e-38) would only
  // push the time beyond what its loop count can hold.
  to = std::min(to, from + double(kMaxPassesPerFrame));
  if (!s.loop) to = std::min(to, 1.0);
  time_ = std::max(from, to);
  fireEvents(s, from, time_);
  if (!stillRunning(keep.get())) return;
  takeTransition();
}

bool Animator::stillRunning(const AnimatorController* c) const {
  return isActiveAndEnabled() && built_.get() == c && controller == built_;
}

void Animator::fireEvents(const AnimatorState& s, double from, double to) {
  bool fromIncluded = entered_;
  entered_ = false;
  if (s.events.empty()) return;
  const AnimatorController* c = built_.get();
  int64_t last = s.loop ? int64_t(std::floor(to)) : 0;
  int64_t first = s.loop ? std::max(int64_t(std::floor(from)), last - kMaxPassesPerFrame + 1) : 0;
  int fired = 0;
  for (int64_t pass = first; pass <= last; ++pass) {
    for (const AnimationEvent& e : s.events) {
      double t = double(pass) + double(e.time);
      bool crossed = (t > from || (fromIncluded && t == from)) && t <= to;
      if (!crossed) continue;
      if (++fired > limits::kAnimationEventsPerFrame) {
        report("state \"" + s.name + "\" has more than " + std::to_string(limits::kAnimationEventsPerFrame) +
               " events due in one frame; the rest of them are dropped");
        return;
      }
      fireEvent(s, e);
      if (!stillRunning(c)) return;  // the method switched us off or swapped the controller
    }
  }
}

void Animator::fireEvent(const AnimatorState& s, const AnimationEvent& e) {
  // A copy: a method may add components to the object while we walk it.
  std::vector<std::shared_ptr<Component>> components = object().components();
  bool found = false;
  for (auto& c : components) {
    if (c->isDestroyed()) continue;
    if (MethodFn fn = findMethod(*c, e.method)) {
      fn(*c);
      found = true;
    }
  }
  if (!found)
    report("state \"" + s.name + "\" has an event at " + num(e.time) + " calling \"" + e.method +
           "\", and no component of the object has that method");
}

bool Animator::passes(const AnimatorTransition& t) const {
  if (t.exitTime && time_ < double(*t.exitTime)) return false;
  return std::all_of(t.conditions.begin(), t.conditions.end(),
                     [&](const AnimatorCondition& c) { return c.holds(values_[size_t(c.param)]); });
}

void Animator::takeTransition() {
  // Any-state transitions never re-enter the state already playing: they would
  // restart it every frame while their conditions hold.
  for (const AnimatorTransition& t : built_->anyState) {
    if (t.to != state_ && passes(t)) return enter(t.to);
  }
  for (const AnimatorTransition& t : built_->states[size_t(state_)].transitions) {
    if (passes(t)) return enter(t.to);
  }
}

const AnimatorState* Animator::shownState() const {
  if (!controller || controller->states.empty()) return nullptr;
  if (built_ == controller) return &built_->states[size_t(state_)];
  return &controller->states[size_t(std::clamp(controller->defaultState, 0, int(controller->states.size()) - 1))];
}

std::vector<std::string> Animator::shownParamNames() const {
  std::vector<std::string> names;
  if (shownState())
    for (auto& p : controller->parameters) names.push_back(p.name);
  return names;
}

std::vector<int32_t> Animator::shownParamValues() const {
  if (!shownState()) return {};
  if (built_ == controller) return values_;
  std::vector<int32_t> defaults;
  for (auto& p : controller->parameters) defaults.push_back(p.defaultValue);
  return defaults;
}

void Animator::reflect(Reflector& r) {
  r.pub("controller", controller);
  r.pub("speed", speed);
  // The running state for the state dump and the inspector; bool parameters show as 0 or 1.
  r.show("state", [this] { return shownState() ? shownState()->name : std::string(); });
  r.show("tag", [this] { return shownState() ? shownState()->tag : std::string(); });
  r.show("normalizedTime", [this] { return built_ && built_ == controller ? float(time_) : 0.0f; });
  r.show("paramNames", [this] { return shownParamNames(); });
  r.show("paramValues", [this] { return shownParamValues(); });
}

void Animator::onEnable() {
  // Without the system an animator stays in its first state.
  if (auto* system = service<AnimationSystem>()) system->add(this);
}

void Animator::onDisable() {
  if (auto* system = engine().service<AnimationSystem>()) system->remove(this);
}

}  // namespace nw
