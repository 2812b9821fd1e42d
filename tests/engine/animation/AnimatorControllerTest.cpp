// Loading animator controllers from their data: what a good file becomes, and that
// every kind of bad file is refused with the JSON path of the fault.
#include <gtest/gtest.h>

#include "engine/animation/AnimatorController.h"

namespace {

using nlohmann::json;

// A refused controller leaves `error` as "<JSON path>: <what>"; the file is checked to come first.
std::shared_ptr<nw::AnimatorController> parse(const std::string& text, std::string& error) {
  // Only a ContentError counts as a refusal. Text that is not JSON at all throws nlohmann's own
  // exception, which passes through here and fails the calling test, so a typo in a case cannot
  // pass for a rejected controller.
  try {
    error.clear();
    // The loader hands back a general asset pointer. An asset of another type would turn into null
    // here with `error` still empty, which is why callers check both the pointer and the text.
    return std::dynamic_pointer_cast<nw::AnimatorController>(
        nw::loadAnimatorController("test", json::parse(text), nw::JsonAt{"controllers/rig.json", ""}));
  } catch (const nw::ContentError& e) {
    EXPECT_EQ(e.file(), "controllers/rig.json");
    // A fault at the root has an empty path and is written as "/", so a file that is a list gives
    // "/: expected an animator controller (a JSON object)".
    error = (e.path().empty() ? "/" : e.path()) + ": " + e.expected();
    EXPECT_EQ(std::string(e.what()), "controllers/rig.json: " + error);
  }
  return nullptr;
}

// The data is written out of order on purpose of the checks: Idle leads to Run before Run is
// declared, the default state is not the first one, and the events are not sorted by time. Names
// must come out as indices into the lists, with Idle as 0 and Run as 1.
TEST(AnimatorControllerLoad, BuildsTheStateMachineFromData) {
  std::string error;
  auto c = parse(R"({
    "parameters": [{"name": "JUMP", "type": "bool", "default": true},
                   {"name": "RANDPUNCH", "type": "int", "default": -3},
                   {"name": "HURT", "type": "bool"}],
    "defaultState": "Run",
    "states": [
      {"name": "Idle", "tag": "IDLE", "clip": "idle", "length": 2, "loop": true, "speed": 0.5,
       "events": [{"time": 0.75, "method": "Late"}, {"time": 0.25, "method": "Early"}, {"time": 0.75, "method": "Late2"}],
       "transitions": [{"to": "Run", "conditions": [{"param": "RANDPUNCH", "op": "greater", "value": 2},
                                                    {"param": "JUMP", "op": "false"}],
                        "exitTime": 0.5, "duration": 0.25}]},
      {"name": "Run", "transitions": [{"to": "Idle", "exitTime": 1}]}
    ],
    "anyState": [{"to": "Idle", "conditions": [{"param": "HURT", "op": "true"}]}]
  })",
                 error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->name, "test");
  ASSERT_EQ(c->parameters.size(), 3u);
  EXPECT_EQ(c->parameters[0].type, nw::AnimatorParamType::Bool);
  // Bool and int parameters share one integer default, so true is kept as 1. HURT gives no default
  // and gets 0, which reads as false.
  EXPECT_EQ(c->parameters[0].defaultValue, 1);
  EXPECT_EQ(c->parameters[1].type, nw::AnimatorParamType::Int);
  EXPECT_EQ(c->parameters[1].defaultValue, -3);
  EXPECT_EQ(c->parameters[2].defaultValue, 0);
  // "Run" is the second state, so its index is 1; a loader that ignored the key and took the first
  // state would give 0.
  EXPECT_EQ(c->defaultState, 1);

  const nw::AnimatorState& idle = c->states[0];
  EXPECT_EQ(idle.tag, "IDLE");
  EXPECT_EQ(idle.clip, "idle");
  EXPECT_FLOAT_EQ(idle.length, 2);
  EXPECT_TRUE(idle.loop);
  EXPECT_FLOAT_EQ(idle.speed, 0.5f);
  // Events come sorted by time, authored order kept among equal times.
  ASSERT_EQ(idle.events.size(), 3u);
  EXPECT_EQ(idle.events[0].method, "Early");
  EXPECT_EQ(idle.events[1].method, "Late");
  EXPECT_EQ(idle.events[2].method, "Late2");

  ASSERT_EQ(idle.transitions.size(), 1u);
  const nw::AnimatorTransition& t = idle.transitions[0];
  EXPECT_EQ(t.to, 1);
  // The exit time is optional, so a transition that has none can be told from one whose exit time
  // is 0.
  ASSERT_TRUE(t.exitTime.has_value());
  EXPECT_FLOAT_EQ(*t.exitTime, 0.5f);
  ASSERT_EQ(t.conditions.size(), 2u);
  // Conditions refer to parameters by their place in the list: RANDPUNCH is declared second, hence
  // 1.
  EXPECT_EQ(t.conditions[0].param, 1);
  EXPECT_EQ(t.conditions[0].op, nw::ConditionOp::Greater);
  EXPECT_EQ(t.conditions[0].value, 2);
  EXPECT_EQ(t.conditions[1].op, nw::ConditionOp::False);

  const nw::AnimatorState& run = c->states[1];
  // Run gives only a name and a transition, so these are the defaults for a state: no tag, a
  // length of 1 and no looping.
  EXPECT_EQ(run.tag, "");
  EXPECT_FLOAT_EQ(run.length, 1);
  EXPECT_FALSE(run.loop);
  ASSERT_EQ(c->anyState.size(), 1u);
  EXPECT_EQ(c->anyState[0].to, 0);
}

TEST(AnimatorControllerLoad, ConditionsCompareLikeTheirOps) {
  struct Case {
    nw::ConditionOp op;
    // `value` is the condition's own operand and `current` is what the parameter holds, so Greater
    // with 3 and 4 asks whether 4 is above 3. Greater and Less are strict: both fail when the two
    // are equal. True holds with an operand of 0, so it looks at the parameter alone.
    int32_t value, current;
    bool holds;
  } cases[] = {
      {nw::ConditionOp::True, 0, 1, true},      {nw::ConditionOp::True, 0, 0, false},
      {nw::ConditionOp::False, 0, 0, true},     {nw::ConditionOp::False, 0, 1, false},
      {nw::ConditionOp::Equals, 3, 3, true},    {nw::ConditionOp::Equals, 3, 4, false},
      {nw::ConditionOp::NotEquals, 3, 4, true}, {nw::ConditionOp::NotEquals, 3, 3, false},
      {nw::ConditionOp::Greater, 3, 4, true},   {nw::ConditionOp::Greater, 3, 3, false},
      {nw::ConditionOp::Less, 3, 2, true},      {nw::ConditionOp::Less, 3, 3, false},
  };
  for (const Case& c : cases) {
    // The leading 0 is the parameter index. It plays no part here, because the current value is
    // passed straight to holds().
    nw::AnimatorCondition cond{0, c.op, c.value};
    EXPECT_EQ(cond.holds(c.current), c.holds) << int(c.op) << " " << c.value << " vs " << c.current;
  }
}

// One valid state in front, so the faulty one sits at index 3 where the path must say so.
std::string withFourthState(const std::string& state) {
  // A, B and C take indices 0 to 2, which puts the given state at 3. GO and N offer one bool and
  // one int parameter, so a case can break a condition's rules for either type. The text passed in
  // must be one whole JSON object, as the closing brackets are added after it.
  return R"({"parameters": [{"name": "GO", "type": "bool"}, {"name": "N", "type": "int"}],
             "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}, )" +
         state + "]}";
}

// A missing key is reported at the object that should hold it, as with "/states/0" for a state
// without a name, while a wrong value is mostly reported at the value itself, as with
// "/states/0/length". Conditions differ: a bad "param", "op" or "value" is reported at the
// condition, even when the key is there. Only a "value" given to a bool condition is named by its
// own path.
TEST(AnimatorControllerLoad, RejectsBadDataNamingThePath) {
  struct Case {
    std::string text;
    // The start of the expected message, path first. A case may leave off the end, as the one for
    // length 0.0001 does by stopping before the value that was found. The integer cases share one
    // message: 1.5 has a fraction, and 9999999999 is beyond the int32 limit of 2147483647.
    std::string error;
  } cases[] = {
      {R"([1, 2])", "/: expected an animator controller (a JSON object)"},
      {R"({"parameters": []})", "/: expected \"states\""},
      {R"({"states": []})", "/states: expected at least one state"},
      {R"({"states": {}})", "/states: expected a list"},
      {R"({"states": [{"name": "A"}], "layers": []})", "/layers: unknown key \"layers\""},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name: state \"A\" is declared twice"},
      {R"({"states": [{"tag": "X"}]})", "/states/0: expected \"name\" to be a non-empty string"},
      {R"({"states": [{"name": "A", "length": 0}]})", "/states/0/length: expected a number of at least 0.01, got 0"},
      // Looped thousands of times a frame, firing its events each time.
      {R"({"states": [{"name": "A", "length": 0.0001}]})", "/states/0/length: expected a number of at least 0.01"},
      {R"({"states": [{"name": "A", "speed": -1}]})", "/states/0/speed: expected a number of at least 0, got -1"},
      {R"({"states": [{"name": "A", "loop": 1}]})", "/states/0/loop: expected true or false"},
      {R"({"states": [{"name": "A", "tag": 5}]})", "/states/0/tag: expected a string"},
      {R"({"states": [{"name": "A", "events": [{"time": 1.5, "method": "M"}]}]})",
       "/states/0/events/0/time: expected a number from 0 to 1, got 1.5"},
      {R"({"states": [{"name": "A", "events": [{"time": 0.5}]}]})",
       "/states/0/events/0: expected \"method\" to be a non-empty string"},
      {R"({"states": [{"name": "A", "events": [{"method": "M"}]}]})", "/states/0/events/0: expected \"time\""},
      {R"({"states": [{"name": "A", "transitions": [{"to": "Nowhere", "exitTime": 1}]}]})",
       "/states/0/transitions/0/to: expected the name of a state, got \"Nowhere\""},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
       "/states/0/transitions/0: expected \"conditions\" or an \"exitTime\""},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "exittime": 1}]}]})",
       "/states/0/transitions/0/exittime: unknown key \"exittime\""},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "exitTime": -0.5}]}]})",
       "/states/0/transitions/0/exitTime: expected a number of at least 0"},
      {withFourthState(R"({"name": "D", "transitions": [{"to": "A", "conditions": [{"op": "true"}]}]})"),
       "/states/3/transitions/0/conditions/0: expected \"param\" to name a declared parameter"},
      {withFourthState(R"({"name": "D", "transitions": [{"to": "A", "conditions": [{"param": "STOP", "op": "true"}]}]})"),
       "/states/3/transitions/0/conditions/0: expected \"param\" to name a declared parameter, got \"STOP\""},
      {withFourthState(R"({"name": "D", "transitions": [{"to": "A", "conditions": [{"param": "GO", "op": "equals"}]}]})"),
       "/states/3/transitions/0/conditions/0: expected \"op\" to be \"true\" or \"false\" for bool parameter \"GO\""},
      {withFourthState(R"({"name": "D", "transitions": [{"to": "A", "conditions": [{"param": "GO", "op": "true", "value": 1}]}]})"),
       "/states/3/transitions/0/conditions/0/value: a bool condition takes no \"value\""},
      {withFourthState(R"({"name": "D", "transitions": [{"to": "A", "conditions": [{"param": "N", "op": "true"}]}]})"),
       "/states/3/transitions/0/conditions/0: expected \"op\" to be \"equals\", \"notEquals\", \"greater\" or \"less\" "
       "for int parameter \"N\""},
      {withFourthState(R"({"name": "D", "transitions": [{"to": "A", "conditions": [{"param": "N", "op": "less"}]}]})"),
       "/states/3/transitions/0/conditions/0: expected \"value\" to be an integer"},
      {withFourthState(R"({"name": "D", "transitions": [{"to": "A", "conditions": [{"param": "N", "op": "less", "value": 1.5}]}]})"),
       "/states/3/transitions/0/conditions/0: expected \"value\" to be an integer"},
      {withFourthState(R"({"name": "D", "transitions": [{"to": "A", "conditions": [{"param": "N", "op": "less", "value": 9999999999}]}]})"),
       "/states/3/transitions/0/conditions/0: expected \"value\" to be an integer"},
      {R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}]})",
       "/parameters/0/type: expected \"bool\" or \"int\", got \"float\""},
      {R"({"parameters": [{"name": "F", "type": "bool", "default": 1}], "states": [{"name": "A"}]})",
       "/parameters/0/default: expected true or false for a bool parameter"},
      {R"({"parameters": [{"name": "F", "type": "int", "default": "2"}], "states": [{"name": "A"}]})",
       "/parameters/0/default: expected an integer for an int parameter"},
      {R"({"parameters": [{"name": "F", "type": "int"}, {"name": "F", "type": "bool"}], "states": [{"name": "A"}]})",
       "/parameters/1/name: parameter \"F\" is declared twice"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState: expected the name of a state, got \"B\""},
      {R"({"states": [{"name": "A"}], "anyState": [{"to": "B", "exitTime": 1}]})",
       "/anyState/0/to: expected the name of a state, got \"B\""},
  };
  for (const Case& c : cases) {
    std::string error;
    auto ctrl = parse(c.text, error);
    EXPECT_FALSE(ctrl) << c.text;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. If a bad file were accepted, `error` would be empty and this would fail along with the
    // check above.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for " << c.text << "\n got: " << error << "\n want: " << c.error;
  }
}

}  // namespace
