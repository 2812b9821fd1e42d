// Playing a script into a running game: every verb, on the frames it should land on.
#include <sstream>

#include "InputHarness.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace nw::test {
namespace {

// Plays scripts through InputScriptPlayer into a small scene and compares what the game saw in
// each frame with what the script asked for. The fixtures parse the text and add the input
// services and the player; InputProbe then logs one entry per frame. Components such as this one
// stand at the far end of a click: a Button finds Start by its name through reflect, so the name
// here and the string set on the button must match.
class Counter : public Component {
  NW_COMPONENT(Counter)
 public:
  int clicks = 0;
  // Stays at -1 until the first click.
  int64_t clickedInFrame = -1;
  void Start() {
    ++clicks;
    clickedInFrame = time().frame;
  }
  void reflect(Reflector& r) override { NW_METHOD(r, Counter, Start); }
};

// Remembers whether its set-up had run when it was clicked.
class SetUpCheck : public Component {
  NW_COMPONENT(SetUpCheck)
 public:
  bool setUpDone = false;
  int clicksBeforeSetUp = 0, clicksAfterSetUp = 0;
  void setUp() override { setUpDone = true; }
  // The choice yields the counter itself, so the increment lands on one of the two.
  void Press() { ++(setUpDone ? clicksAfterSetUp : clicksBeforeSetUp); }
  void reflect(Reflector& r) override { NW_METHOD(r, SetUpCheck, Press); }
};

// The pointers stay null until play has built the scene, so a test must call play first.
struct PlayerFixture : InputFixture {
  Counter* counter = nullptr;
  InputField* field = nullptr;
  InputField* otherField = nullptr;
  Button* locked = nullptr;

  // If the text does not parse, the test fails but an empty script is played, so the scene is
  // still built and the pointers below are still set.
  InputScriptPlayer& play(const std::string& text) {
    std::string error;
    auto script = InputScript::parse(text, "test.script", error);
    EXPECT_TRUE(script) << error;
    addInputServices();
    auto& p = engine.addService(std::make_shared<InputScriptPlayer>(engine, script ? *script : InputScript()));
    start([this](Scene& s) {
      Object* menu = s.createObject("Menu");
      counter = &menu->add<Counter>();
      Button& b = s.createObject("StartButton")->add<Button>();
      b.target = menu;
      b.method = "Start";
      locked = &s.createObject("LockedButton")->add<Button>();
      // Leads to the same counter as the start button, so a click that got through would show up
      // as a second one.
      locked->target = menu;
      locked->method = "Start";
      locked->interactable = false;
      field = &s.createObject("NameField")->add<InputField>();
      otherField = &s.createObject("MottoField")->add<InputField>();
    });
    return p;
  }
  // Frame f starts with sinceStart = (f + 1) * dt.
  int64_t runUntilQuit(int limit) {
    for (int i = 0; i < limit && !engine.quitRequested(); ++i) engine.frame(dt);
    return engine.quitRequested() ? engine.time().frame - 1 : -1;
  }
  // Exactly once: a message repeated in later frames fails too.
  bool logged(const std::string& line) { return engine.log().count(line) == 1; }
};

struct ScriptPlaybackTest : PlayerFixture, ::testing::WithParamInterface<float> {};

TEST_P(ScriptPlaybackTest, EveryVerbLandsOnItsFramesInUnscaledTime) {
  engine.setTimeScale(GetParam());  // scripts follow the real clock, not game time
  auto& player = play(R"(# frame f starts at sinceStart (f + 1) / 8
0.25  press jumpBtn
0.5   hold fireBtn 0.5
0.375 axis Joystick 0.6 -0.8 0.5
0.3   axis Touchpad 2 0 0.01
0.625 key f1
0.75  click StartButton
0.75  type NameField "  Zoë \"the\" \\ 東京 # "
0.75  type MottoField O'Brien "quoted" \ back
1     click Missing
1     type Missing hello
1     click LockedButton
1.5   quit
)");
  int64_t quitFrame = runUntilQuit(40);
  EXPECT_EQ(quitFrame, 11);
  ASSERT_EQ(seen.size(), 12u);

  for (size_t f = 0; f < seen.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_EQ(seen[f].jumpDown, f == 1);
    EXPECT_EQ(seen[f].jumpHeld, f == 1);
    EXPECT_EQ(seen[f].fireDown, f == 3);
    EXPECT_EQ(seen[f].fireHeld, f >= 3 && f <= 6);
    EXPECT_EQ(seen[f].fireUp, f == 7);
    EXPECT_EQ(seen[f].joystick, f >= 2 && f <= 5 ? Vec2(0.6f, -0.8f) : Vec2(0));
    EXPECT_EQ(seen[f].touchpad, f == 2 ? Vec2(2, 0) : Vec2(0));  // shorter than a frame: still one
    EXPECT_EQ(seen[f].f1Down, f == 4);
    EXPECT_EQ(seen[f].f1Held, f == 4);
  }
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(counter->clickedInFrame, 5);
  EXPECT_EQ(field->text, "  Zoë \"the\" \\ 東京 # ");
  EXPECT_EQ(otherField->text, "O'Brien \"quoted\" \\ back");
  // Each names the script line it comes from.
  EXPECT_TRUE(logged("script: test.script:10: no button on \"Missing\""));
  EXPECT_TRUE(logged("script: test.script:11: no input field on \"Missing\""));
  EXPECT_TRUE(logged("script: test.script:12: button \"LockedButton\" cannot be clicked now"));
  EXPECT_TRUE(player.finished());
  EXPECT_TRUE(engine.contentErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ScriptPlaybackTest, ::testing::Values(1.0f, 0.25f));

// Fire is wanted from 0 to 1, by a press at 0.5, and from 0.75 to 1.25. The button counts as down
// while any of these lasts, and a new one that begins meanwhile is no second press.
TEST_F(PlayerFixture, OverlappingHoldsKeepAButtonDownUntilTheLastEnds) {
  auto& player = play(
      "0    hold fireBtn 1\n"
      "0.5  press fireBtn\n"
      "0.75 hold fireBtn 0.5\n"
      "0    axis Joystick 1 0 1\n"
      "0.25 axis Joystick 0 1 0.25\n");
  frames(12);
  ASSERT_EQ(seen.size(), 12u);
  for (size_t f = 0; f < seen.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    // The last hold starts at 0.75 and ends at 1.25, the frame that starts at 1.25.
    EXPECT_EQ(seen[f].fireHeld, f <= 8);
    EXPECT_EQ(seen[f].fireDown, f == 0);
    // The later run wins while it lasts, then the earlier one shows again.
    Vec2 want = f >= 1 && f <= 2 ? Vec2(0, 1) : f <= 6 ? Vec2(1, 0) : Vec2(0);
    EXPECT_EQ(seen[f].joystick, want);
  }
  EXPECT_TRUE(player.finished());
}

// Each ended hold once looked through every other: twenty thousand ending in one
// frame were four hundred million comparisons.
TEST_F(PlayerFixture, ThousandsOfOverlappingHoldsEndTogetherAndTheButtonGoesUpOnce) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "0 hold fireBtn " + std::to_string(0.1 + i * 1e-6) + "\n";
  text += "0 hold jumpBtn 0.5\n";
  auto& player = play(text);
  frames(3);  // 0.125 s per frame: every fireBtn hold ends in the second
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].fireHeld);
  EXPECT_FALSE(seen[1].fireHeld);
  EXPECT_FALSE(seen[2].fireHeld);
  EXPECT_FALSE(player.finished()) << "the jumpBtn hold is still on";
}

TEST_F(PlayerFixture, ActionsDueInOneLongFrameAllFire) {
  play("0.1 press jumpBtn\n0.2 type NameField one\n0.3 type NameField two\n0.4 click StartButton\n");
  // Frame 0 now starts at 1 s, so all four actions are already due in it.
  dt = 1;
  frames(2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].jumpDown);
  // A press lasts one frame, however long that frame is.
  EXPECT_FALSE(seen[1].jumpHeld);
  EXPECT_EQ(field->text, "two");  // in line order
  EXPECT_EQ(counter->clicks, 1);
}

// The input services and a player of `text` that says its problems into `terminal`.
struct TerminalFixture : InputFixture {
  std::ostringstream terminal;
  // Unlike PlayerFixture's play, this does not load a scene, so the test calls start afterwards
  // with its own.
  void play(const std::string& text, const std::string& fileName) {
    std::string error;
    auto script = InputScript::parse(text, fileName, error);
    ASSERT_TRUE(script) << error;
    addInputServices();
    engine.addService(std::make_shared<InputScriptPlayer>(engine, *script, &terminal));
  }
};

TEST_F(TerminalFixture, ActionsOfASceneFirstFrameWaitForItsSetUp) {
  // Frame 0 starts at 0.125 s, so both clicks are due before the scene has had any earlier frame
  // to set itself up.
  play("0 click Check\n0.125 click Check\n", "first.script");
  SetUpCheck* check = nullptr;
  start([&](Scene& s) {
    Object* o = s.createObject("Check");
    check = &o->add<SetUpCheck>();
    // No target is set, and the method is found on the button's own object.
    o->add<Button>().method = "Press";
  });
  frames(1);
  EXPECT_EQ(check->clicksBeforeSetUp, 0);
  EXPECT_EQ(check->clicksAfterSetUp, 2) << "both actions were due in the first frame";
  EXPECT_TRUE(terminal.str().empty()) << terminal.str();
}

TEST_F(TerminalFixture, AClickThatFindsNothingIsSaidOnTheTerminalWithFileAndLine) {
  play("# a comment\n0.2 click Nowhere\n", "levels/run.script");
  start();
  // The click is due in the second frame; the third would show a message that repeats.
  frames(3);
  EXPECT_EQ(terminal.str(), "nightwave: levels/run.script:2: no button on \"Nowhere\"\n");
}

}  // namespace
}  // namespace nw::test
