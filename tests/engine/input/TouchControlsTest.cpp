// Which frame a press, release or stick movement belongs to.
#include <cmath>
#include <iterator>

#include "InputHarness.h"

namespace nw::test {
namespace {

// Presses a button in the frameStart of one frame, as a device or a script would.
class PressAtFrame : public EngineService {
 public:
  PressAtFrame(Engine& e, std::string button, int64_t frame) : engine_(e), button_(std::move(button)), frame_(frame) {}
  // The controls are looked up on each call and not in the constructor, as one instance is added
  // to the engine before they are. The release comes one frame after the press, so the button is
  // held for exactly one frame.
  void frameStart(Scene&) override {
    auto* t = engine_.service<TouchControls>();
    if (engine_.time().frame == frame_) t->press(button_);
    if (engine_.time().frame == frame_ + 1) t->release(button_);
  }

 private:
  Engine& engine_;
  std::string button_;
  int64_t frame_;
};

using TouchControlsTest = InputFixture;

TEST_F(TouchControlsTest, APressInFrameStartIsDownForThatFrameOnlyWhateverTheServiceOrder) {
  engine.addService(std::make_shared<PressAtFrame>(engine, "jumpBtn", 2));  // runs before the controls
  addInputServices();
  engine.addService(std::make_shared<PressAtFrame>(engine, "altBtn", 2));  // and after them
  start();
  frames(5);
  // The index in seen is the engine's frame number, counted from 0. The release at the start of
  // frame 3 already shows in frame 3, so held is true in frame 2 alone for either order of
  // services.
  for (size_t f = 0; f < seen.size(); ++f) {
    EXPECT_EQ(seen[f].jumpDown, f == 2) << "frame " << f;
    EXPECT_EQ(seen[f].altDown, f == 2) << "frame " << f;
    EXPECT_EQ(seen[f].jumpHeld, f == 2) << "frame " << f;
  }
}

TEST_F(TouchControlsTest, FeedingBetweenFramesCountsForTheNextFrameAndTapsAreNotLost) {
  addInputServices();
  start();
  frames(1);
  touch().press("fireBtn");
  frames(3);  // frames 1..3
  touch().release("fireBtn");
  frames(2);  // frames 4, 5
  touch().press("fireBtn");  // a tap shorter than a frame
  touch().release("fireBtn");
  frames(1);  // frame 6

  // The table below has seven rows, one for each of the 1 + 3 + 2 + 1 frames run, and the loop
  // would read past it if more were seen.
  ASSERT_EQ(seen.size(), 7u);
  struct Expect {
    bool down, held, up;
  };
  // Rows are frames 0 to 6. The press after frame 0 gives down and held in frame 1, then held in 2
  // and 3, and the release gives up in 4. The tap before frame 6 reports down and up together
  // while held stays false, since the button is already up when the frame reads it.
  const Expect want[] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 1}};
  for (size_t f = 0; f < seen.size(); ++f) {
    EXPECT_EQ(seen[f].fireDown, want[f].down) << "frame " << f;
    EXPECT_EQ(seen[f].fireHeld, want[f].held) << "frame " << f;
    EXPECT_EQ(seen[f].fireUp, want[f].up) << "frame " << f;
  }
}

TEST_F(TouchControlsTest, SticksHoldTheirValueAndMovementCountsForOneFrame) {
  addInputServices();
  start();
  touch().setAxis("Joystick", {0, 1});
  touch().addAxisDelta("Touchpad", {2, 0});
  // Movement fed before the same frame adds up: (2, 0) and (1, -1) are read as (3, -1), then as
  // zero in the next frame.
  touch().addAxisDelta("Touchpad", {1, -1});
  frames(1);
  frames(1);
  touch().setAxis("Touchpad", {0.5f, 0});
  touch().addAxisDelta("Touchpad", {1, 1});
  frames(1);
  // Clears the held stick values too, not just movement: without it the Touchpad would still read
  // (0.5, 0) in the last frame.
  touch().reset();
  frames(1);

  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].joystick, Vec2(0, 1));
  EXPECT_EQ(seen[0].touchpad, Vec2(3, -1));
  EXPECT_EQ(seen[1].joystick, Vec2(0, 1));
  EXPECT_EQ(seen[1].touchpad, Vec2(0, 0));
  // A held value and movement on one axis are summed: (0.5, 0) plus (1, 1) gives (1.5, 1).
  EXPECT_EQ(seen[2].touchpad, Vec2(1.5f, 1));
  EXPECT_EQ(seen[3].joystick, Vec2(0, 0));
  EXPECT_EQ(seen[3].touchpad, Vec2(0, 0));
}

// A stick ends at its rim whatever feeds it; a touchpad's drag over a frame does not.
TEST_F(TouchControlsTest, AStickReadsNoLongerThanOneWhateverFeedsIt) {
  addInputServices();
  start();
  struct Feed {
    Vec2 held, moved, reads;
  } feeds[] = {
      {{0.6f, 1}, {0, 0}, glm::normalize(Vec2(0.6f, 1))},  // the bot's old sidestep and walk
      {{-50, 0}, {0, 0}, {-1, 0}},                         // a script's "axis Joystick -50 0"
      {{0.3f, 0.4f}, {0, 0}, {0.3f, 0.4f}},                // inside the rim: as it comes
      {{0.8f, 0}, {0.8f, 0}, {1, 0}},                      // held and moved add up to the rim
      {{NAN, 1}, {0, 0}, {0, 0}},                          // not a number: the centre
  };
  for (const Feed& f : feeds) {
    touch().setAxis("Joystick", f.held);
    touch().addAxisDelta("Joystick", f.moved);
    touch().addAxisDelta("Touchpad", {5, 0});
    frames(1);
  }
  ASSERT_EQ(seen.size(), std::size(feeds));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_NEAR(seen[i].joystick.x, feeds[i].reads.x, 1e-5f) << "feed " << i;
    EXPECT_NEAR(seen[i].joystick.y, feeds[i].reads.y, 1e-5f) << "feed " << i;
    EXPECT_EQ(seen[i].touchpad, Vec2(5, 0)) << "a drag is not a stick";
  }
}

TEST_F(TouchControlsTest, KeysFollowTheSameFrameRule) {
  addInputServices();
  start();
  keyboard().press("f1");
  frames(1);
  keyboard().press("f1");  // a device's key repeat is not a new press
  frames(1);
  keyboard().release("f1");
  frames(1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].f1Down && seen[0].f1Held);
  EXPECT_TRUE(!seen[1].f1Down && seen[1].f1Held);
  EXPECT_TRUE(!seen[2].f1Down && !seen[2].f1Held);
}

TEST(KeyboardTest, KeyNames) {
  for (const char* k : {"a", "z", "0", "9", "f1", "f12", "escape", "space", "return", "left", "shift"})
    EXPECT_TRUE(Keyboard::isKeyName(k)) << k;
  // Names are case-sensitive, function keys run from f1 to f12 without a leading zero, and a
  // single letter outside ASCII is refused.
  for (const char* k : {"", "F1", "f0", "f13", "f01", "fx", "aa", "Escape", "esc", "ß"})
    EXPECT_FALSE(Keyboard::isKeyName(k)) << k;
}

// A component that reads a control the game does not have.
class Asker : public Component {
  NW_COMPONENT(Asker)
 public:
  ButtonControl shoot;
  AxisControl stick;
  bool everHeld = false;
  void setUp() override {
    shoot = ButtonControl(*this, "shootBtn");
    stick = AxisControl(*this, "Stick");
  }
  // Latches, so one wrong reading in any frame is still seen when the test checks after the last
  // one.
  void update() override { everHeld = everHeld || shoot.held() || stick.value() != Vec2(0); }
};

TEST_F(TouchControlsTest, AnUnknownControlIsReportedOnceNamingTheComponentAndTheControl) {
  addInputServices();
  Asker *a = nullptr, *b = nullptr;
  start([&](Scene& s) {
    a = &s.createObject("A")->add<Asker>();
    b = &s.createObject("B")->add<Asker>();
  });
  // A valid press beside the unknown one shows that the bad name does not stop the other controls
  // from working.
  touch().press("fireBtn");
  touch().press("shootBtn");  // fed by a name outside the layout: ignored, said once
  touch().press("shootBtn");
  frames(3);
  EXPECT_FALSE(a->everHeld || b->everHeld);
  EXPECT_FALSE(a->shoot) << "an unresolved handle says so";
  EXPECT_TRUE(seen.back().fireHeld);
  // Two objects each ask for both controls, yet there are two messages and not four: repeats from
  // the same component type are merged. The order follows the requests in setUp.
  const std::vector<std::string> want = {
      "Asker: no button \"shootBtn\" among the game's controls (buttons: fireBtn, jumpBtn, altBtn)",
      "Asker: no axis \"Stick\" among the game's controls (axes: Joystick, Touchpad)"};
  EXPECT_EQ(engine.contentErrors(), want);
  EXPECT_EQ(engine.log().count("TouchControls: no button \"shootBtn\" (buttons: fireBtn, jumpBtn, altBtn): input ignored"), 1u);
}

TEST_F(TouchControlsTest, WithoutTouchControlsHandlesReadAsUpAndTheAbsenceIsLoggedOnce) {
  // Starts without addInputServices, so the handles have no service to bind to.
  start([&](Scene& s) {
    s.createObject("A")->add<Asker>();
    s.createObject("B")->add<Asker>();
  });
  frames(2);
  EXPECT_EQ(engine.log().count("no TouchControls in the engine: Asker components run without it"), 1u);
  // The absence is logged once per component type, so the two Askers share one line and the
  // fixture's probe has its own.
  EXPECT_EQ(engine.log().count("no TouchControls in the engine: InputProbe components run without it"), 1u);
  // A missing service is logged but does not count as a content error, unlike a control name
  // missing from the layout.
  EXPECT_TRUE(engine.contentErrors().empty());
  EXPECT_FALSE(seen.back().fireHeld);
}

}  // namespace
}  // namespace nw::test
