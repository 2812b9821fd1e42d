// The view watch on the real Level1: the ground is in view wherever the player stands
// in the level; a player far below the world (once, a fall off the map) sees none of
// it, and the watch says so.
#include "ViewWatch.h"
#include "progression/CampaignFixture.h"

namespace nw::test {
namespace {

class ViewWatchTest : public CampaignTest {};

TEST_F(ViewWatchTest, FramesWithoutTheGroundAreCountedAndSaid) {
  auto& watch = engine.addService(std::make_shared<ViewWatch>(engine));
  engine.random().reseed(862089293);
  load("Level1");
  runSeconds(1);
  EXPECT_EQ(watch.framesWithoutGround(), 0);
  // Where the fall had taken the player after a minute and a half.
  scene().find("Player")->transform().setPosition({10, -3000, 10});
  runSeconds(0.5);
  EXPECT_GT(watch.framesWithoutGround(), 20);
  size_t said = 0;
  for (const std::string& l : engine.log().lines()) said += l.rfind("view: Level1 frame ", 0) == 0;
  EXPECT_EQ(said, 1u) << "once for the stretch";
}

}  // namespace
}  // namespace nw::test
