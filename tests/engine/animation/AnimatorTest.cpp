// Animators driven through the headless engine, frame by frame: when states change,
// exit times, events by method name, playback speed, and what the state dump sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Register.h"
#include "engine/core/CodeSceneSource.h"
#include "engine/core/Registry.h"

namespace {

// A power of two, so normalised times land exactly on 0.25, 0.5, 1 ...
constexpr float kDt = 1.0f / 64.0f;

// Stands in for the game's components: records what it saw in its per-frame step
// and counts the calls that animation events make by name.
class Probe : public nw::Component {
  NW_COMPONENT(Probe)
 public:
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onStep;
  int steps = 0, hits = 0;
  std::vector<float> stepTimes;

  void Step() {
    ++steps;
    if (onStep) onStep(*this);
  }
  void Hit() { ++hits; }
  void update() override {
    if (onUpdate) onUpdate(*this);
  }
  void reflect(nw::Reflector& r) override {
    NW_METHOD(r, Probe, Step);
    NW_METHOD(r, Probe, Hit);
  }
};

std::shared_ptr<nw::AnimatorController> controllerFrom(const std::string& text) {
  auto a = nw::loadAnimatorController("rig", nlohmann::json::parse(text), nw::JsonAt{"controllers/test.json", "/rig"});
  return std::dynamic_pointer_cast<nw::AnimatorController>(a);
}

// One object "Hero" carrying an animator on the given controller and a probe.
struct Rig {
  nw::Engine engine;
  nw::CodeSceneSource source;
  nw::Animator* anim = nullptr;
  Probe* probe = nullptr;

  explicit Rig(const std::string& controllerText) {
    engine.addService(std::make_shared<nw::AnimationSystem>());
    auto ctrl = controllerFrom(controllerText);
    source.add("Test", [this, ctrl](nw::Scene& s) {
      nw::Object* o = s.createObject("Hero");
      anim = &o->add<nw::Animator>();
      anim->controller = ctrl;  // after the animator went live, as a loader may do it
      probe = &o->add<Probe>();
    });
    engine.setSceneSource(&source);
    engine.loadSceneNow("Test");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
  // Frames until the animator leaves `state` (seen from the per-frame step), at most `limit`.
  int framesIn(const std::string& state, int limit = 1000) {
    int n = 0;
    probe->onUpdate = [&](Probe&) {
      if (anim->currentStateName() == state) ++n;
    };
    for (int i = 0; i < limit && (i == 0 || anim->currentStateName() == state); ++i) engine.frame(kDt);
    probe->onUpdate = nullptr;
    return n;
  }
};

const char* kJumpController = R"({
  "parameters": [{"name": "JUMP", "type": "bool"}, {"name": "DEATH", "type": "bool"}],
  "states": [
    {"name": "Idle", "tag": "IDLE", "loop": true,
     "transitions": [{"to": "Jump", "conditions": [{"param": "JUMP", "op": "true"}]}]},
    {"name": "Jump", "tag": "JUMP", "length": 0.5,
     "transitions": [{"to": "Idle", "conditions": [{"param": "JUMP", "op": "false"}], "exitTime": 1}]},
    {"name": "Death", "tag": "DEATH"}
  ],
  "anyState": [{"to": "Death", "conditions": [{"param": "DEATH", "op": "true"}]}]
})";

TEST(Animator, ABoolSetInAFrameShowsInTheTagOfTheNextFrame) {
  Rig rig(kJumpController);
  std::vector<std::string> tagsSeen;
  std::vector<bool> boolSeen;
  int frame = 0;
  rig.probe->onUpdate = [&](Probe&) {
    ++frame;
    if (frame == 3) rig.anim->setBool("JUMP", true);
    tagsSeen.push_back(rig.anim->currentStateTag());
    boolSeen.push_back(rig.anim->getBool("JUMP"));
    EXPECT_EQ(rig.anim->isTag("JUMP"), tagsSeen.back() == "JUMP");
  };
  rig.frames(5);
  ASSERT_EQ(tagsSeen.size(), 5u);
  EXPECT_EQ(tagsSeen, (std::vector<std::string>{"IDLE", "IDLE", "IDLE", "JUMP", "JUMP"}));
  // The parameter itself reads back at once; only the state waits for the pass.
  EXPECT_EQ(boolSeen, (std::vector<bool>{false, false, true, true, true}));
  EXPECT_TRUE(rig.engine.contentErrors().empty());
}

TEST(Animator, AnyStateTransitionsComeFirstAndNeverRestartTheirTarget) {
  Rig rig(kJumpController);
  rig.anim->setBool("JUMP", true);
  rig.anim->setBool("DEATH", true);  // both hold: the any-state one wins
  rig.frames(1);
  EXPECT_EQ(rig.anim->currentStateName(), "Death");
  rig.frames(16);
  // Still true, yet the state keeps playing instead of starting over each frame.
  EXPECT_FLOAT_EQ(rig.anim->normalizedTime(), 16 * kDt);
}

TEST(Animator, ExitTimeHoldsTheTransitionUntilThatPointOfTheState) {
  Rig rig(kJumpController);
  rig.anim->setBool("JUMP", true);
  rig.frames(1);
  ASSERT_EQ(rig.anim->currentStateName(), "Jump");
  rig.anim->setBool("JUMP", false);  // the condition holds from now, the exit time not yet
  // 0.5 s at 1/64 s a frame: 32 frames in the state, the last one ending at time 1.
  EXPECT_EQ(rig.framesIn("Jump"), 32);
  EXPECT_EQ(rig.anim->currentStateName(), "Idle");

  // Past the exit time, the transition waits for its condition.
  rig.anim->setBool("JUMP", true);
  rig.frames(1);
  ASSERT_EQ(rig.anim->currentStateName(), "Jump");
  rig.frames(40);
  EXPECT_EQ(rig.anim->currentStateName(), "Jump");
  EXPECT_FLOAT_EQ(rig.anim->normalizedTime(), 1.0f);  // a non-looping state holds at its end
  rig.anim->setBool("JUMP", false);
  rig.frames(1);
  EXPECT_EQ(rig.anim->currentStateName(), "Idle");
}

TEST(Animator, IntegerConditionsPickTheTransition) {
  const char* text = R"({
    "parameters": [{"name": "RANDPUNCH", "type": "int", "default": 0}],
    "states": [
      {"name": "Idle", "loop": true, "transitions": [
        {"to": "Low", "conditions": [{"param": "RANDPUNCH", "op": "less", "value": 0}]},
        {"to": "One", "conditions": [{"param": "RANDPUNCH", "op": "equals", "value": 1}]},
        {"to": "High", "conditions": [{"param": "RANDPUNCH", "op": "greater", "value": 2},
                                      {"param": "RANDPUNCH", "op": "notEquals", "value": 5}]}]},
      {"name": "Low"}, {"name": "One"}, {"name": "High"}
    ]})";
  struct Case {
    int32_t value;
    const char* state;
  } cases[] = {{-1, "Low"}, {0, "Idle"}, {1, "One"}, {2, "Idle"}, {3, "High"}, {5, "Idle"}, {6, "High"}};
  for (const Case& c : cases) {
    Rig rig(text);
    rig.anim->setInteger("RANDPUNCH", c.value);
    rig.frames(1);
    EXPECT_EQ(rig.anim->currentStateName(), c.state) << "RANDPUNCH = " << c.value;
    EXPECT_EQ(rig.anim->getInteger("RANDPUNCH"), c.value);
  }
}

TEST(Animator, PlaybackSpeedScalesTheTimeSpentInAState) {
  const char* text = R"({"states": [
      {"name": "Attack", "length": 1, "speed": %STATE%, "transitions": [{"to": "Idle", "exitTime": 1}]},
      {"name": "Idle", "loop": true}]})";
  struct Case {
    float animatorSpeed, stateSpeed, timeScale;
    int frames;
  } cases[] = {
      {1, 1, 1, 64},  {2, 1, 1, 32},    {1, 2, 1, 32}, {2, 2, 1, 16},
      {0.5f, 1, 1, 128}, {1, 1, 0.5f, 128},  // game time, not real time, drives the animator
      {2, 1, 0.5f, 64},  // bullet time: the player's animator at double speed keeps real-time pace
  };
  for (const Case& c : cases) {
    std::string t = text;
    t.replace(t.find("%STATE%"), 7, std::to_string(c.stateSpeed));
    Rig rig(t);
    rig.anim->speed = c.animatorSpeed;
    rig.engine.setTimeScale(c.timeScale);
    EXPECT_EQ(rig.framesIn("Attack"), c.frames)
        << "speed " << c.animatorSpeed << ", state speed " << c.stateSpeed << ", time scale " << c.timeScale;
    EXPECT_EQ(rig.anim->currentStateName(), "Idle");
  }
}

TEST(Animator, EventsFireOncePerPassWhenTimeCrossesThem) {
  struct Case {
    const char* name;
    bool loop;
    float length;
    float speed;
    std::vector<float> stepAt;  // normalised event times calling Step
    int frames;
    int expectedSteps;
  } cases[] = {
      {"loop, event inside", true, 1, 1, {0.25f}, 3 * 64, 3},
      {"loop, event at 0 fires on entry and each new pass", true, 1, 1, {0}, 3 * 64, 4},
      {"loop, two events", true, 0.5f, 1, {0.1f, 0.9f}, 64, 4},
      {"loop at double speed", true, 1, 2, {0.25f}, 3 * 64, 6},
      {"holding at the end fires nothing more", false, 1, 1, {0.5f, 1}, 5 * 64, 2},
      {"not reached yet", false, 1, 1, {0.75f}, 47, 0},
      {"reached in the frame that crosses it", false, 1, 1, {0.75f}, 48, 1},
      {"a state shorter than a frame", true, 0.01f, 1, {0.5f}, 2, 3},
      // Once a time past what the pass count holds; now 16 passes of time a frame,
      // of which the 15 whole ones are crossed.
      {"absurdly fast", true, 1, 1e30f, {0.5f}, 3, 3 * 15},
      // 16 passes of twenty events each are due every frame; a frame fires 32 of them.
      {"many events run fast", true, 0.01f, 100, std::vector<float>(20, 0.5f), 3, 3 * 32},
  };
  for (const Case& c : cases) {
    nlohmann::json events = nlohmann::json::array();
    for (float t : c.stepAt) events.push_back({{"time", t}, {"method", "Step"}});
    nlohmann::json j = {{"states", {{{"name", "S"}, {"loop", c.loop}, {"length", c.length}, {"events", events}}}}};
    Rig rig(j.dump());
    rig.anim->speed = c.speed;
    rig.frames(c.frames);
    EXPECT_EQ(rig.probe->steps, c.expectedSteps) << c.name;
    const bool cut = c.expectedSteps == 3 * 32;
    EXPECT_EQ(rig.engine.contentErrors().size(), cut ? 1u : 0u) << c.name << ": a frame cut short is reported once";
  }
}

TEST(Animator, EventsCallEveryComponentThatHasTheMethodAndReportWhenNoneHas) {
  Rig rig(R"({"states": [{"name": "Swing", "length": 1, "events": [
      {"time": 0.5, "method": "Hit"}, {"time": 0.5, "method": "Missing"}]}]})");
  Probe& second = rig.anim->object().add<Probe>();
  rig.frames(31);
  EXPECT_EQ(rig.probe->hits, 0);
  rig.frames(1);
  EXPECT_EQ(rig.probe->hits, 1);
  EXPECT_EQ(second.hits, 1);
  ASSERT_EQ(rig.engine.contentErrors().size(), 1u);
  const std::string& e = rig.engine.contentErrors()[0];
  EXPECT_NE(e.find("Hero"), std::string::npos) << e;
  EXPECT_NE(e.find("\"Swing\""), std::string::npos) << e;
  EXPECT_NE(e.find("\"Missing\""), std::string::npos) << e;
}

TEST(Animator, AnEventThatSwitchesTheObjectOffStopsTheRestOfThePass) {
  Rig rig(R"({"states": [{"name": "S", "length": 1, "loop": true, "events": [
      {"time": 0.5, "method": "Step"}, {"time": 0.5, "method": "Hit"}]}]})");
  rig.probe->onStep = [](Probe& p) { p.object().setActive(false); };
  rig.frames(40);
  EXPECT_EQ(rig.probe->steps, 1);
  EXPECT_EQ(rig.probe->hits, 0);
  float held = rig.anim->normalizedTime();
  rig.frames(40);  // off: no time passes, no events
  EXPECT_FLOAT_EQ(rig.anim->normalizedTime(), held);
  rig.probe->onStep = nullptr;
  rig.anim->object().setActive(true);
  rig.frames(64);  // back on, the state carries on from where it was
  EXPECT_EQ(rig.probe->steps, 2);
  EXPECT_FLOAT_EQ(rig.anim->normalizedTime(), held + 64 * kDt);
}

TEST(Animator, UnknownOrMistypedParametersAreReportedNotApplied) {
  Rig rig(kJumpController);
  rig.anim->setBool("JUMPP", true);
  rig.anim->setInteger("JUMP", 1);
  EXPECT_FALSE(rig.anim->getBool("JUMP"));
  rig.frames(2);
  EXPECT_EQ(rig.anim->currentStateName(), "Idle");
  const auto& errors = rig.engine.contentErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Hero: Animator: setBool(\"JUMPP\"): controller \"rig\" has no parameter \"JUMPP\""),
            std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("\"JUMP\" is a bool parameter"), std::string::npos) << errors[1];
}

// Collects the reflected fields and the shown values the state dump would write.
struct FieldGrab : nw::Reflector {
  std::map<std::string, nw::FieldPtr> fields;
  std::map<std::string, std::string> texts;
  std::map<std::string, float> numbers;
  std::map<std::string, std::vector<std::string>> textLists;
  std::map<std::string, std::vector<int32_t>> intLists;
  void field(const char* name, nw::FieldPtr p, nw::Access) override { fields.emplace(name, p); }
  bool showsValues() const override { return true; }
  void shown(const char* name, nw::FieldPtr p) override {
    if (auto* s = std::get_if<std::string*>(&p.v)) texts[name] = **s;
    if (auto* f = std::get_if<float*>(&p.v)) numbers[name] = **f;
    if (auto* l = std::get_if<nw::ListField>(&p.v)) {
      for (size_t i = 0; i < l->ops->size(l->vec); ++i) {
        nw::FieldPtr e = l->ops->at(l->vec, i);
        if (auto* s = std::get_if<std::string*>(&e.v)) textLists[name].push_back(**s);
        if (auto* n = std::get_if<int32_t*>(&e.v)) intLists[name].push_back(**n);
      }
    }
  }
};

TEST(Animator, TheStateDumpShowsStateTagTimeAndParameters) {
  Rig rig(kJumpController);
  rig.anim->setBool("JUMP", true);
  rig.frames(9);
  FieldGrab g;
  rig.anim->reflect(g);
  EXPECT_EQ(g.texts.at("state"), "Jump");
  EXPECT_EQ(g.texts.at("tag"), "JUMP");
  EXPECT_FLOAT_EQ(g.numbers.at("normalizedTime"), 8 * kDt / 0.5f);
  EXPECT_EQ(g.textLists.at("paramNames"), (std::vector<std::string>{"JUMP", "DEATH"}));
  EXPECT_EQ(g.intLists.at("paramValues"), (std::vector<int32_t>{1, 0}));
  EXPECT_FLOAT_EQ(*std::get<float*>(g.fields.at("speed").v), 1.0f);
  EXPECT_EQ(g.fields.count("state"), 0u) << "the running state is shown, not a field content could set";

  // Content sets the controller by name through the same fields.
  auto& asset = std::get<nw::AssetField>(g.fields.at("controller").v);
  EXPECT_STREQ(asset.kind, "controllers");
  EXPECT_FALSE(asset.set(asset.ref, std::make_shared<nw::Mesh>()));
  auto other = controllerFrom(R"({"states": [{"name": "Other", "tag": "T"}]})");
  EXPECT_TRUE(asset.set(asset.ref, other));
  EXPECT_EQ(rig.anim->currentStateTag(), "T");  // a new controller starts from its default state
}

TEST(Animator, ACopyStartsFromTheControllerDefaultsAndRunsOnItsOwn) {
  Rig rig(kJumpController);
  rig.anim->setBool("JUMP", true);
  rig.frames(1);
  nw::Object* copy = rig.engine.scene()->instantiate(rig.anim->object(), nw::Vec3(0), nw::Quat(1, 0, 0, 0));
  auto* copyAnim = copy->get<nw::Animator>();
  ASSERT_NE(copyAnim, nullptr);
  EXPECT_EQ(copyAnim->currentStateName(), "Idle");
  EXPECT_FALSE(copyAnim->getBool("JUMP"));
  rig.frames(2);
  EXPECT_EQ(copyAnim->currentStateName(), "Idle");
  EXPECT_EQ(rig.anim->currentStateName(), "Jump");
}

TEST(Animator, RegisteredForContentByName) {
  nw::registerAnimationComponents();
  auto c = nw::ComponentRegistry::instance().create("Animator");
  ASSERT_TRUE(c);
  EXPECT_STREQ(c->typeName(), "Animator");
}

}  // namespace
