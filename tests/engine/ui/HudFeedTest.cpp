// What the game tells the player in passing: one message at a time, a newer one
// cutting the one before short, the same words again keeping it up rather than
// queueing, a screenshot's message kept out of its own picture, and nothing of it
// carried into a new scene.
#include <gtest/gtest.h>

#include "engine/core/CodeSceneSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/HudFeed.h"

namespace nw {
namespace {

class HudFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    feed = &engine.addService(std::make_shared<HudFeed>(engine));
    source.add("A", [](Scene& s) { s.createObject("Boss"); });
    engine.setSceneSource(&source);
    engine.loadSceneNow("A");
    engine.frame(kFrame);
  }
  void seconds(double s) {
    const double end = engine.time().sinceStart + s;
    while (engine.time().sinceStart < end - 1e-9) engine.frame(kFrame);
  }
  std::string shown() const { return feed->message() ? feed->message()->text : ""; }

  static constexpr float kFrame = 0.1f;
  Engine engine;
  CodeSceneSource source;
  HudFeed* feed = nullptr;
};

TEST_F(HudFeedTest, MessagesFollowOneAnotherAndRepeatsStayUp) {
  feed->say("Food: +5 life", 2.5);
  feed->say("Picked up: Spear", 2.5);
  EXPECT_EQ(shown(), "Food: +5 life");
  seconds(1.0);
  EXPECT_EQ(shown(), "Food: +5 life") << "the first stays up a moment";
  seconds(0.5);
  EXPECT_EQ(shown(), "Picked up: Spear") << "then the newer one takes over";
  feed->say("Picked up: Spear", 2.5);
  seconds(2.2);
  EXPECT_EQ(shown(), "Picked up: Spear") << "the same words again keep it up";
  seconds(1.0);
  EXPECT_EQ(shown(), "");
}

TEST_F(HudFeedTest, AScreenshotsMessageIsNotInItsOwnPictureAndANewSceneStartsClean) {
  // Posted as the frame runs; the window draws its picture once the counter has moved on.
  feed->say("Screenshot saved: screenshot1.png", 1, true);
  engine.frame(kFrame);
  EXPECT_EQ(shown(), "") << "in the picture being saved";
  engine.frame(kFrame);
  EXPECT_EQ(shown(), "Screenshot saved: screenshot1.png");

  Object* boss = engine.scene()->find("Boss");
  feed->mark(*boss, "Rotking");
  feed->hurt(Vec3(1, 0, 0));
  feed->fell();
  ASSERT_EQ(feed->markers().size(), 1u);
  engine.scene()->destroy(boss);
  engine.frame(kFrame);
  EXPECT_TRUE(feed->markers().empty()) << "a destroyed boss loses its marker";
  engine.loadSceneNow("A");
  EXPECT_EQ(feed->message(), nullptr);
  EXPECT_EQ(feed->lastBlow(), nullptr);
  EXPECT_LT(feed->fellAt(), 0);
}

}  // namespace
}  // namespace nw
