#pragma once
// An animator controller: the authored state machine that turns the parameters the
// game code sets into the state (and its tag) that the code reads back. Only layer 0
// exists; clips are names (the headless engine poses nothing), a state's length and
// loop flag are what give it a duration.
//
// Data format (content/controllers/NAME.json):
//
//   {
//     "parameters": [                                  // optional
//       {"name": "JUMP", "type": "bool", "default": false},
//       {"name": "RANDPUNCH", "type": "int", "default": 0}  // "default" optional (false / 0)
//     ],
//     "defaultState": "Idle",                           // optional: the first state
//     "states": [                                       // at least one
//       {
//         "name": "Idle",                               // unique
//         "tag": "IDLE",                                // optional, "" by default
//         "clip": "idle",                               // optional, informative
//         "length": 1.0,                                // seconds at speed 1, > 0 (default 1)
//         "loop": true,                                 // default false: holds at the end
//         "speed": 1.0,                                 // multiplier, >= 0 (default 1)
//         "events": [{"time": 0.5, "method": "FootStep"}],  // time normalised, 0..1
//         "transitions": [
//           {"to": "Jump",
//            "conditions": [{"param": "JUMP", "op": "true"},
//                           {"param": "RANDPUNCH", "op": "equals", "value": 2}],
//            "exitTime": 0.9,                           // optional, normalised
//            "duration": 0.1}                           // optional, accepted and ignored
//         ]
//       }
//     ],
//     "anyState": [ ...transitions as above... ]        // optional, tried first
//   }
//
// Condition ops: bool parameters take "true" / "false" (no "value"); int parameters
// take "equals", "notEquals", "greater", "less" with an integer "value". A transition
// needs at least one condition or an exit time: one with neither would fire every
// frame. Unknown keys are errors, so a misspelt "exittime" is caught at load.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/JsonReader.h"

namespace nw {

enum class AnimatorParamType { Bool, Int };

struct AnimatorParameter {
  std::string name;
  AnimatorParamType type = AnimatorParamType::Bool;
  int32_t defaultValue = 0;  // bools: 0 or 1
};

enum class ConditionOp { True, False, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
  int param = 0;  // index into AnimatorController::parameters
  ConditionOp op = ConditionOp::True;
  int32_t value = 0;
  bool holds(int32_t current) const;
};

struct AnimatorTransition {
  int to = 0;  // index into AnimatorController::states
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
  float duration = 0;  // no blending here: kept so authored data round-trips
};

struct AnimationEvent {
  float time = 0;  // normalised within one pass of the state
  std::string method;
};

struct AnimatorState {
  std::string name;
  std::string tag;
  std::string clip;
  float length = 1;
  bool loop = false;
  float speed = 1;
  std::vector<AnimationEvent> events;  // sorted by time, authored order among equals
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController : public Asset {
 public:
  static constexpr const char* kKind = "controllers";

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;
  int defaultState = 0;

  int parameterIndex(const std::string& name) const;  // -1 when undeclared
  int stateIndex(const std::string& name) const;      // -1 when unknown
};

// Builds a controller from its JSON data, found at `at`. A mistake throws ContentError
// with the file, the JSON path and what was expected there, e.g.
//   controllers/rig.json: /Rig/states/3/transitions/0/conditions/0: expected "param" to name a declared parameter
std::shared_ptr<Asset> loadAnimatorController(const std::string& name, const nlohmann::json& j, const JsonAt& at);

}  // namespace nw
