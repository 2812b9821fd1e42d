#include "engine/animation/AnimatorController.h"

#include "engine/core/DataCheck.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace nw {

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

using data::at;
using data::checkKeys;
using data::DataError;
using data::Json;
using data::member;
using data::num;

void expectObject(const Json& j, const std::string& path, const char* what) {
  if (!j.is_object()) throw DataError(path, std::string("expected ") + what + " (a JSON object)");
}


// Integers that do not fit are rejected rather than wrapped.
bool fitsInt32(const Json& v) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max());
  int64_t i = v.get<int64_t>();
  return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
}


std::string requireString(const Json& j, const std::string& path, const char* key) {
  const Json* v = member(j, key);
  if (!v || !v->is_string() || v->get<std::string>().empty())
    throw DataError(path, std::string("expected \"") + key + "\" to be a non-empty string");
  return v->get<std::string>();
}

std::string optionalString(const Json& j, const std::string& path, const char* key) {
  const Json* v = member(j, key);
  if (!v) return "";
  if (!v->is_string()) throw DataError(at(path, key), "expected a string");
  return v->get<std::string>();
}

float optionalNumber(const Json& j, const std::string& path, const char* key, float fallback, float lo, float hi,
                     bool loOpen = false) {
  const Json* v = member(j, key);
  if (!v) return fallback;
  const std::string range = std::isinf(hi) ? (loOpen ? "above " : "of at least ") + num(lo)
                                            : "from " + num(lo) + " to " + num(hi);
  if (!v->is_number()) throw DataError(at(path, key), "expected a number " + range);
  double d = v->get<double>();
  if (!std::isfinite(d) || d < lo || d > hi || (loOpen && d <= lo))
    throw DataError(at(path, key), "expected a number " + range + ", got " + v->dump());
  return float(d);
}

bool optionalBool(const Json& j, const std::string& path, const char* key, bool fallback) {
  const Json* v = member(j, key);
  if (!v) return fallback;
  if (!v->is_boolean()) throw DataError(at(path, key), "expected true or false");
  return v->get<bool>();
}

const Json& optionalArray(const Json& j, const std::string& path, const char* key) {
  static const Json empty = Json::array();
  const Json* v = member(j, key);
  if (!v) return empty;
  if (!v->is_array()) throw DataError(at(path, key), "expected a list");
  return *v;
}

AnimatorParameter readParameter(const Json& j, const std::string& path) {
  expectObject(j, path, "a parameter");
  checkKeys(j, path, {"name", "type", "default"});
  AnimatorParameter p;
  p.name = requireString(j, path, "name");
  std::string type = requireString(j, path, "type");
  const Json* def = member(j, "default");
  if (type == "bool") {
    p.type = AnimatorParamType::Bool;
    if (def && !def->is_boolean()) throw DataError(at(path, "default"), "expected true or false for a bool parameter");
    p.defaultValue = def && def->get<bool>() ? 1 : 0;
  } else if (type == "int") {
    p.type = AnimatorParamType::Int;
    if (def && !fitsInt32(*def))
      throw DataError(at(path, "default"), "expected an integer for an int parameter");
    p.defaultValue = def ? def->get<int32_t>() : 0;
  } else {
    throw DataError(at(path, "type"), "expected \"bool\" or \"int\", got \"" + type + "\"");
  }
  return p;
}

ConditionOp readOp(const Json& j, const std::string& path, const AnimatorParameter& p) {
  const Json* v = member(j, "op");
  std::string op = v && v->is_string() ? v->get<std::string>() : "";
  if (p.type == AnimatorParamType::Bool) {
    if (op == "true") return ConditionOp::True;
    if (op == "false") return ConditionOp::False;
    throw DataError(path, "expected \"op\" to be \"true\" or \"false\" for bool parameter \"" + p.name + "\"");
  }
  if (op == "equals") return ConditionOp::Equals;
  if (op == "notEquals") return ConditionOp::NotEquals;
  if (op == "greater") return ConditionOp::Greater;
  if (op == "less") return ConditionOp::Less;
  throw DataError(path, "expected \"op\" to be \"equals\", \"notEquals\", \"greater\" or \"less\" for int parameter \"" +
                            p.name + "\"");
}

AnimatorCondition readCondition(const Json& j, const std::string& path, const AnimatorController& c) {
  expectObject(j, path, "a condition");
  checkKeys(j, path, {"param", "op", "value"});
  const Json* param = member(j, "param");
  int index = param && param->is_string() ? c.parameterIndex(param->get<std::string>()) : -1;
  if (index < 0) {
    std::string got = param ? ", got " + param->dump() : "";
    throw DataError(path, "expected \"param\" to name a declared parameter" + got);
  }
  const AnimatorParameter& p = c.parameters[size_t(index)];
  AnimatorCondition cond;
  cond.param = index;
  cond.op = readOp(j, path, p);
  const Json* value = member(j, "value");
  if (p.type == AnimatorParamType::Bool) {
    if (value) throw DataError(at(path, "value"), "a bool condition takes no \"value\": its \"op\" says true or false");
  } else {
    if (!value || !fitsInt32(*value))
      throw DataError(path, "expected \"value\" to be an integer to compare int parameter \"" + p.name + "\" with");
    cond.value = value->get<int32_t>();
  }
  return cond;
}

AnimatorTransition readTransition(const Json& j, const std::string& path, const AnimatorController& c) {
  expectObject(j, path, "a transition");
  checkKeys(j, path, {"to", "conditions", "exitTime", "duration"});
  AnimatorTransition t;
  std::string to = requireString(j, path, "to");
  t.to = c.stateIndex(to);
  if (t.to < 0) throw DataError(at(path, "to"), "expected the name of a state, got \"" + to + "\"");
  const Json& conds = optionalArray(j, path, "conditions");
  for (size_t i = 0; i < conds.size(); ++i) t.conditions.push_back(readCondition(conds[i], at(at(path, "conditions"), i), c));
  if (member(j, "exitTime")) t.exitTime = optionalNumber(j, path, "exitTime", 0, 0, INFINITY);
  t.duration = optionalNumber(j, path, "duration", 0, 0, INFINITY);
  if (t.conditions.empty() && !t.exitTime)
    throw DataError(path, "expected \"conditions\" or an \"exitTime\": without either the transition fires every frame");
  return t;
}

AnimationEvent readEvent(const Json& j, const std::string& path) {
  expectObject(j, path, "an event");
  checkKeys(j, path, {"time", "method"});
  if (!member(j, "time")) throw DataError(path, "expected \"time\", a normalised time from 0 to 1");
  AnimationEvent e;
  e.time = optionalNumber(j, path, "time", 0, 0, 1);
  e.method = requireString(j, path, "method");
  return e;
}

void readState(const Json& j, const std::string& path, AnimatorController& c, AnimatorState& s) {
  s.tag = optionalString(j, path, "tag");
  s.clip = optionalString(j, path, "clip");
  s.length = optionalNumber(j, path, "length", 1, 0, INFINITY, true);
  s.loop = optionalBool(j, path, "loop", false);
  s.speed = optionalNumber(j, path, "speed", 1, 0, INFINITY);
  const Json& events = optionalArray(j, path, "events");
  for (size_t i = 0; i < events.size(); ++i) s.events.push_back(readEvent(events[i], at(at(path, "events"), i)));
  std::stable_sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  const Json& trans = optionalArray(j, path, "transitions");
  for (size_t i = 0; i < trans.size(); ++i)
    s.transitions.push_back(readTransition(trans[i], at(at(path, "transitions"), i), c));
}

// States are named before any is read, so transitions may point forward.
void declareStates(const Json& states, AnimatorController& c) {
  if (states.empty()) throw DataError("/states", "expected at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    std::string path = at("/states", i);
    expectObject(states[i], path, "a state");
    checkKeys(states[i], path, {"name", "tag", "clip", "length", "loop", "speed", "events", "transitions"});
    AnimatorState s;
    s.name = requireString(states[i], path, "name");
    if (c.stateIndex(s.name) >= 0) throw DataError(at(path, "name"), "state \"" + s.name + "\" is declared twice");
    c.states.push_back(std::move(s));
  }
}

void readController(const Json& j, AnimatorController& c) {
  expectObject(j, "", "an animator controller");
  checkKeys(j, "", {"parameters", "defaultState", "states", "anyState"});
  const Json& params = optionalArray(j, "", "parameters");
  for (size_t i = 0; i < params.size(); ++i) {
    AnimatorParameter p = readParameter(params[i], at("/parameters", i));
    if (c.parameterIndex(p.name) >= 0)
      throw DataError(at(at("/parameters", i), "name"), "parameter \"" + p.name + "\" is declared twice");
    c.parameters.push_back(std::move(p));
  }
  if (!member(j, "states")) throw DataError("", "expected \"states\", the list of states");
  const Json& states = optionalArray(j, "", "states");
  declareStates(states, c);
  for (size_t i = 0; i < states.size(); ++i) readState(states[i], at("/states", i), c, c.states[i]);
  const Json& any = optionalArray(j, "", "anyState");
  for (size_t i = 0; i < any.size(); ++i) c.anyState.push_back(readTransition(any[i], at("/anyState", i), c));
  if (member(j, "defaultState")) {
    std::string def = requireString(j, "", "defaultState");
    c.defaultState = c.stateIndex(def);
    if (c.defaultState < 0) throw DataError("/defaultState", "expected the name of a state, got \"" + def + "\"");
  }
}

}  // namespace

std::shared_ptr<Asset> loadAnimatorController(const std::string& name, const nlohmann::json& j, std::string& error) {
  return data::load<Asset>(error, [&] {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    readController(j, *c);
    return c;
  });
}

}  // namespace nw
