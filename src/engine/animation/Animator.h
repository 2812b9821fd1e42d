#pragma once
// Plays an animator controller on its object: holds the parameter values that game
// code sets and the state that layer 0 is in. The state only moves in the animation
// system's pass at the end of the frame (after scheduled calls), so a parameter set
// in frame N shows in the state tag read in frame N + 1, never in frame N.
//
// Each pass, in order: the state's normalised time advances by
// dt * speed * state speed / state length (a looping state keeps counting past 1, a
// non-looping one holds at 1); the events it crossed fire, each once per pass of the
// state, by calling the named method on every component of this object that has it
// (enabled or not, like the authored animation expects); then any-state transitions,
// then the current state's, are tried in authored order and the first that holds
// enters its state at time 0. At most one transition per frame.
//
// Parameters and state survive the animator being switched off and on; a copy (a
// template instance) starts from the controller's defaults.
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace nw {

class Animator : public Component {
  NW_COMPONENT(Animator)
 public:

  AssetRef<AnimatorController> controller;
  float speed = 1;  // playback speed: 2 plays every state twice as fast

  // Unknown names and parameters of the other type are reported as content errors.
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name);
  void setInteger(const std::string& name, int32_t value);
  int32_t getInteger(const std::string& name);
  bool hasParameter(const std::string& name) const;

  // Layer 0. Empty names and tags while there is no controller.
  const std::string& currentStateName();
  const std::string& currentStateTag();
  bool isTag(const std::string& tag) { return currentStateTag() == tag; }
  float normalizedTime();

  // The animation system's per-frame pass.
  void advance(float dt);

  void reflect(Reflector& r) override;
  void onEnable() override;
  void onDisable() override;

 private:
  bool ready();
  int32_t* slot(const std::string& name, AnimatorParamType type, const char* call);
  bool stillRunning(const AnimatorController* c) const;
  void fireEvents(const AnimatorState& s, double from, double to);
  void fireEvent(const AnimatorState& s, const AnimationEvent& e);
  bool passes(const AnimatorTransition& t) const;
  void takeTransition();
  void enter(int state);
  // What the dump shows of layer 0, without building anything: the running state, or
  // where the controller starts before the animator has run.
  const AnimatorState* shownState() const;
  std::vector<std::string> shownParamNames() const;
  std::vector<int32_t> shownParamValues() const;
  void report(const std::string& what);

  // The controller the runtime below was built from; another one resets it.
  std::shared_ptr<const AnimatorController> built_;
  std::vector<int32_t> values_;
  int state_ = -1;
  double time_ = 0;       // normalised, past 1 in looping states
  bool entered_ = true;   // nothing of the state has played yet: events at 0 are still due

};

}  // namespace nw
