/*
 * Builds an AnimatorController from a JSON tree, and provides the name lookups and the condition
 * test that go with it. Reading runs from readController down through states, transitions and
 * conditions, with shape and keys checked before values are taken. Names become indices on the
 * way, so parameters are read first, then all state names are declared, and then come the
 * transitions that refer to both. The JsonAt handed down grows with each step, which lets a
 * failure name the spot where it was found.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Limits.h"

#include "engine/core/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace nw {

// Bools are integers here too: True and False look at whether current is zero and ignore value.
// Greater and Less are strict, so Greater with value 2 holds for 3 but not for 2.
bool AnimatorCondition::holds(int32_t current) const {
  switch (op) {
    case ConditionOp::True: return current != 0;
    case ConditionOp::False: return current == 0;
    case ConditionOp::Equals: return current == value;
    case ConditionOp::NotEquals: return current != value;
    case ConditionOp::Greater: return current > value;
    case ConditionOp::Less: return current < value;
  }
  return false;
}

// Searches in list order. The loader also calls this while the list is still filling, where -1
// means the name is free to declare.
int AnimatorController::parameterIndex(const std::string& n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return int(i);
  return -1;
}

int AnimatorController::stateIndex(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return int(i);
  return -1;
}

namespace {

using Json = nlohmann::json;

void expectShape(const Json& j, const JsonAt& at, const char* what) {
  if (!j.is_object()) at.fail(std::string("expected ") + what + " (a JSON object), got " + describe(j));
}

// Integers that do not fit are rejected rather than wrapped.
bool fitsInt32(const Json& v) {
  // A JSON integer may be held signed or unsigned, and 2.0 counts as neither. The unsigned form is
  // compared in its own width first: read as int64_t, 18446744073709551615 would become -1 and
  // pass the test below. 3000000000 is refused here because it exceeds 2147483647.
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max());
  int64_t i = v.get<int64_t>();
  return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
}

// A missing key, another type and an empty string fail alike, and the failure is placed on the
// enclosing object because the key may not exist.
std::string requireString(const Json& j, const JsonAt& at, const char* key) {
  const Json* v = member(j, key);
  if (!v || !v->is_string() || v->get<std::string>().empty())
    at.fail(std::string("expected \"") + key + "\" to be a non-empty string");
  return v->get<std::string>();
}

std::string optionalString(const Json& j, const JsonAt& at, const char* key) {
  const Json* v = member(j, key);
  if (!v) return "";
  return readString(*v, at / key);
}

// The range applies to a value that is present; fallback is returned unchecked. An infinite hi
// means no authored upper limit, and loOpen excludes lo itself.
float optionalNumber(const Json& j, const JsonAt& at, const char* key, float fallback, float lo, float hi,
                     bool loOpen = false) {
  const Json* v = member(j, key);
  if (!v) return fallback;
  const std::string range = std::isinf(hi) ? (loOpen ? "above " : "of at least ") + numberText(lo)
                                            : "from " + numberText(lo) + " to " + numberText(hi);
  // An open range is still bounded: a float holds nothing past its largest value.
  const double top = std::isinf(hi) ? std::numeric_limits<float>::max() : hi;
  double d = readNumber(*v, at / key, lo, top, "expected a number " + range);
  if (loOpen && d <= lo) (at / key).fail("expected a number " + range + ", got " + describe(*v));
  return float(d);
}

bool optionalBool(const Json& j, const JsonAt& at, const char* key, bool fallback) {
  const Json* v = member(j, key);
  if (!v) return fallback;
  return readBool(*v, at / key);
}

const Json& optionalArray(const Json& j, const JsonAt& at, const char* key) {
  // Static, so an absent key can still be answered by reference after the call returns. Callers
  // then simply loop zero times.
  static const Json empty = Json::array();
  const Json* v = member(j, key);
  if (!v) return empty;
  return readArray(*v, at / key, "a list");
}

AnimatorParameter readParameter(const Json& j, const JsonAt& at) {
  expectShape(j, at, "a parameter");
  allowKeys(j, at, {"name", "type", "default"});
  AnimatorParameter p;
  p.name = requireString(j, at, "name");
  std::string type = requireString(j, at, "type");
  const Json* def = member(j, "default");
  if (type == "bool") {
    p.type = AnimatorParamType::Bool;
    if (def && !def->is_boolean()) (at / "default").fail("expected true or false for a bool parameter");
    // An absent default and false both store 0, and true stores 1.
    p.defaultValue = def && def->get<bool>() ? 1 : 0;
  } else if (type == "int") {
    p.type = AnimatorParamType::Int;
    if (def && !fitsInt32(*def))
      (at / "default").fail("expected an integer for an int parameter, got " + describe(*def));
    p.defaultValue = def ? def->get<int32_t>() : 0;
  } else {
    (at / "type").fail("expected \"bool\" or \"int\", got \"" + type + "\"");
  }
  return p;
}

// The accepted names depend on the parameter's type, so "equals" on a bool fails just as "true" on
// an int does. A missing or non-string op matches no name and ends in the same failure.
ConditionOp readOp(const Json& j, const JsonAt& at, const AnimatorParameter& p) {
  const Json* v = member(j, "op");
  std::string op = v && v->is_string() ? v->get<std::string>() : "";
  if (p.type == AnimatorParamType::Bool) {
    if (op == "true") return ConditionOp::True;
    if (op == "false") return ConditionOp::False;
    at.fail("expected \"op\" to be \"true\" or \"false\" for bool parameter \"" + p.name + "\"");
  }
  if (op == "equals") return ConditionOp::Equals;
  if (op == "notEquals") return ConditionOp::NotEquals;
  if (op == "greater") return ConditionOp::Greater;
  if (op == "less") return ConditionOp::Less;
  at.fail("expected \"op\" to be \"equals\", \"notEquals\", \"greater\" or \"less\" for int parameter \"" +
                            p.name + "\"");
}

AnimatorCondition readCondition(const Json& j, const JsonAt& at, const AnimatorController& c) {
  expectShape(j, at, "a condition");
  allowKeys(j, at, {"param", "op", "value"});
  const Json* param = member(j, "param");
  // A missing, non-string or undeclared param all become -1 and share one failure. This needs
  // c.parameters to be complete already.
  int index = param && param->is_string() ? c.parameterIndex(param->get<std::string>()) : -1;
  if (index < 0) {
    std::string got = param ? ", got " + describe(*param) : "";
    at.fail("expected \"param\" to name a declared parameter" + got);
  }
  const AnimatorParameter& p = c.parameters[size_t(index)];
  AnimatorCondition cond;
  cond.param = index;
  cond.op = readOp(j, at, p);
  const Json* value = member(j, "value");
  if (p.type == AnimatorParamType::Bool) {
    if (value) (at / "value").fail("a bool condition takes no \"value\": its \"op\" says true or false");
  } else {
    if (!value || !fitsInt32(*value))
      at.fail("expected \"value\" to be an integer to compare int parameter \"" + p.name + "\" with");
    cond.value = value->get<int32_t>();
  }
  return cond;
}

AnimatorTransition readTransition(const Json& j, const JsonAt& at, const AnimatorController& c) {
  expectShape(j, at, "a transition");
  allowKeys(j, at, {"to", "conditions", "exitTime", "duration"});
  AnimatorTransition t;
  std::string to = requireString(j, at, "to");
  // Resolves against the names declareStates has put in c.states, so a state may point to itself
  // or to one whose body has not been read yet.
  t.to = c.stateIndex(to);
  if (t.to < 0) (at / "to").fail("expected the name of a state, got \"" + to + "\"");
  const Json& conds = optionalArray(j, at, "conditions");
  for (size_t i = 0; i < conds.size(); ++i) t.conditions.push_back(readCondition(conds[i], at / "conditions" / i, c));
  // Presence matters as well as value: an authored 0 sets the optional, while an absent key leaves
  // it empty. The check below tests for presence, so an exitTime of 0 without conditions is
  // accepted. Values above 1 are accepted too.
  if (member(j, "exitTime")) t.exitTime = optionalNumber(j, at, "exitTime", 0, 0, INFINITY);
  t.duration = optionalNumber(j, at, "duration", 0, 0, INFINITY);
  if (t.conditions.empty() && !t.exitTime)
    at.fail("expected \"conditions\" or an \"exitTime\": without either the transition fires every frame");
  return t;
}

AnimationEvent readEvent(const Json& j, const JsonAt& at) {
  expectShape(j, at, "an event");
  allowKeys(j, at, {"time", "method"});
  // Checked here because optionalNumber would quietly turn a missing time into 0 and place the
  // event at the start of the state.
  if (!member(j, "time")) at.fail("expected \"time\", a normalised time from 0 to 1");
  AnimationEvent e;
  e.time = optionalNumber(j, at, "time", 0, 0, 1);
  e.method = requireString(j, at, "method");
  return e;
}

// Fills in a state that declareStates has already named and checked for unknown keys. The
// reference s points into c.states, so nothing called from here may add or remove states.
void readState(const Json& j, const JsonAt& at, AnimatorController& c, AnimatorState& s) {
  s.tag = optionalString(j, at, "tag");
  s.clip = optionalString(j, at, "clip");
  // Shorter than this a looping state would fire its events many times a frame.
  s.length = optionalNumber(j, at, "length", 1, limits::kShortestStateSeconds, INFINITY);
  s.loop = optionalBool(j, at, "loop", false);
  s.speed = optionalNumber(j, at, "speed", 1, 0, INFINITY);
  const Json& events = optionalArray(j, at, "events");
  for (size_t i = 0; i < events.size(); ++i) s.events.push_back(readEvent(events[i], at / "events" / i));
  // Events authored at 0.5, 0.2, 0.5 end up as 0.2 and then the two at 0.5 in their authored
  // order, which a plain sort would not guarantee.
  std::stable_sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  const Json& trans = optionalArray(j, at, "transitions");
  for (size_t i = 0; i < trans.size(); ++i)
    s.transitions.push_back(readTransition(trans[i], at / "transitions" / i, c));
}

// States are named before any is read, so transitions may point forward.
void declareStates(const Json& states, const JsonAt& at, AnimatorController& c) {
  if (states.empty()) at.fail("expected at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    const JsonAt sa = at / i;
    expectShape(states[i], sa, "a state");
    allowKeys(states[i], sa, {"name", "tag", "clip", "length", "loop", "speed", "events", "transitions"});
    AnimatorState s;
    s.name = requireString(states[i], sa, "name");
    // Looked up before the push, otherwise each state would find itself and be reported as a
    // duplicate.
    if (c.stateIndex(s.name) >= 0) (sa / "name").fail("state \"" + s.name + "\" is declared twice");
    c.states.push_back(std::move(s));
  }
}

void readController(const Json& j, const JsonAt& at, AnimatorController& c) {
  expectShape(j, at, "an animator controller");
  allowKeys(j, at, {"parameters", "defaultState", "states", "anyState"});
  const Json& params = optionalArray(j, at, "parameters");
  for (size_t i = 0; i < params.size(); ++i) {
    AnimatorParameter p = readParameter(params[i], at / "parameters" / i);
    if (c.parameterIndex(p.name) >= 0)
      (at / "parameters" / i / "name").fail("parameter \"" + p.name + "\" is declared twice");
    c.parameters.push_back(std::move(p));
  }
  // Without this check an absent list would read as an empty one and get the less exact message
  // from declareStates.
  if (!member(j, "states")) at.fail("expected \"states\", the list of states");
  const Json& states = optionalArray(j, at, "states");
  declareStates(states, at / "states", c);
  // The same i fits both lists because declareStates pushes exactly one state per JSON element, in
  // order.
  for (size_t i = 0; i < states.size(); ++i) readState(states[i], at / "states" / i, c, c.states[i]);
  const Json& any = optionalArray(j, at, "anyState");
  for (size_t i = 0; i < any.size(); ++i) c.anyState.push_back(readTransition(any[i], at / "anyState" / i, c));
  // When the key is absent defaultState keeps its initial 0, a valid index because an empty state
  // list has already been refused.
  if (member(j, "defaultState")) {
    std::string def = requireString(j, at, "defaultState");
    c.defaultState = c.stateIndex(def);
    if (c.defaultState < 0) (at / "defaultState").fail("expected the name of a state, got \"" + def + "\"");
  }
}

}  // namespace

// The name comes from the caller; the JSON has no top-level key for it. A mistake throws out of
// readController, so a half-filled controller is never returned.
std::shared_ptr<Asset> loadAnimatorController(const std::string& name, const nlohmann::json& j, const JsonAt& at) {
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  readController(j, at, *c);
  return c;
}

}  // namespace nw
