// The on-screen controls as fingers use them: where a finger lands decides what it
// works until it lifts, several fingers at once.
#include <gtest/gtest.h>

#include "OnScreenControls.h"

namespace nw {
namespace {

// Feeds touches by finger id into the controls on a 1280x720 screen and checks what comes out. The
// role of a finger is settled by down(), and later move() and up() calls with the same id act on
// that role. The stick is read as a current position, while touchpad movement and button edges
// pile up until a take call empties them, so the order of the reads matters.
class OnScreenControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { c.setScreen({1280, 720}); }
  // An unknown name records a failure and carries on, since gtest's fatal assertions cannot be
  // used in a function that returns a value.
  Vec2 centreOf(const char* button) const {
    for (const auto& b : c.buttons())
      if (std::string(b.name) == button) return b.centre;
    ADD_FAILURE() << "no button " << button;
    return {};
  }
  OnScreenControls c;
};

TEST_F(OnScreenControlsTest, TheJoystickCentresWhereTheFingerLands) {
  const float r = c.joystickRadius();
  struct Case {
    Vec2 drag;  // screen points, y down
    Vec2 expected;
  };
  // The expected tilt is the drag over the radius, cut to length 1, with y flipped. A drag of (r,
  // r) is 1.41 radii long, so it comes back to 0.7071 on each axis, with y negative because the
  // finger went down the screen.
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {{r / 2, 0}, {0.5f, 0}},
      {{0, -r}, {0, 1}},                   // up the screen is forward
      {{-3 * r, 0}, {-1, 0}},              // past the rim the stick stays at full tilt
      {{r, r}, {0.7071f, -0.7071f}},
  };
  for (Vec2 landing : {Vec2(150, 600), Vec2(500, 200)}) {
    for (const Case& k : cases) {
      c.down(1, landing);
      c.move(1, landing + k.drag);
      Vec2 v = c.joystick();
      EXPECT_NEAR(v.x, k.expected.x, 1e-3f) << "drag " << k.drag.x << "," << k.drag.y;
      EXPECT_NEAR(v.y, k.expected.y, 1e-3f) << "drag " << k.drag.x << "," << k.drag.y;
      c.up(1);
      EXPECT_EQ(c.joystick(), Vec2(0));
    }
  }
}

TEST_F(OnScreenControlsTest, TheRightHalfIsATouchpadOfPerFrameMovement) {
  EXPECT_EQ(c.down(7, {900, 300}), OnScreenControls::Role::Touchpad);
  c.move(7, {910, 300});
  c.move(7, {925, 290});
  Vec2 d = c.takeTouchpadDelta();
  EXPECT_FLOAT_EQ(d.x, 25);
  EXPECT_FLOAT_EQ(d.y, 10);  // up the screen is positive
  EXPECT_EQ(c.takeTouchpadDelta(), Vec2(0)) << "movement counts once";
  EXPECT_EQ(c.joystick(), Vec2(0)) << "a touchpad finger does not move the player";
}

TEST_F(OnScreenControlsTest, ButtonsStayDownWhileAnyFingerHoldsThemAlongsideTheSticks) {
  const Vec2 fire = centreOf("fireBtn");
  EXPECT_EQ(c.down(1, {200, 500}), OnScreenControls::Role::Joystick);
  c.move(1, {200 + c.joystickRadius(), 500});
  EXPECT_EQ(c.down(2, fire), OnScreenControls::Role::Button);
  EXPECT_EQ(c.down(3, fire + Vec2(10, 0)), OnScreenControls::Role::Button);
  c.move(2, fire + Vec2(500, 0));  // sliding off keeps the button: the finger owns it
  auto edges = c.takeEdges();
  ASSERT_EQ(edges.size(), 1u);
  EXPECT_EQ(edges[0].button, "fireBtn");
  EXPECT_TRUE(edges[0].down);

  // Finger 3 still holds the button, so lifting finger 2 gives no edge; the last lift does.
  c.up(2);
  EXPECT_TRUE(c.held("fireBtn"));
  EXPECT_TRUE(c.takeEdges().empty());
  c.up(3);
  EXPECT_FALSE(c.held("fireBtn"));
  edges = c.takeEdges();
  ASSERT_EQ(edges.size(), 1u);
  EXPECT_FALSE(edges[0].down);
  EXPECT_NEAR(c.joystick().x, 1, 1e-4f) << "the joystick finger was never disturbed";

  c.down(4, centreOf("jumpBtn"));
  c.releaseAll();
  edges = c.takeEdges();
  // Edge 0 comes from the down() just above and edge 1 from releaseAll(), which also lets go of
  // the joystick finger held since the start.
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[1].button, "jumpBtn");
  EXPECT_FALSE(edges[1].down);
  EXPECT_EQ(c.joystick(), Vec2(0));
}

TEST_F(OnScreenControlsTest, TheLayoutScalesWithTheScreen) {
  OnScreenControls big;
  big.setScreen({2560, 1440});
  for (size_t i = 0; i < c.buttons().size(); ++i) {
    EXPECT_FLOAT_EQ(big.buttons()[i].radius, 2 * c.buttons()[i].radius);
    Vec2 fromCorner = Vec2(1280, 720) - c.buttons()[i].centre;
    Vec2 bigFromCorner = Vec2(2560, 1440) - big.buttons()[i].centre;
    EXPECT_FLOAT_EQ(bigFromCorner.x, 2 * fromCorner.x);
    EXPECT_FLOAT_EQ(bigFromCorner.y, 2 * fromCorner.y);
    EXPECT_GT(c.buttons()[i].centre.x, 640) << "buttons sit on the right, clear of the joystick";
  }
}

}  // namespace
}  // namespace nw
