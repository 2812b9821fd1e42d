// The player stepping off the map on the real Level1: off the plane's edge and off a
// tile's outer edge, onto the plain beyond, where nothing of the game happens. Once the
// plain had no ground: the player fell for as long as they played, the world far above
// and out of sight, and only a restart brought it back.
#include "engine/input/TouchControls.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "player/FootingRecovery.h"
#include "progression/CampaignFixture.h"

namespace nw::test {
namespace {

class FootingRecoveryTest : public CampaignTest {
 protected:
  Object& player() { return *scene().find("Player"); }
  FootingRecovery& recovery() { return *player().get<FootingRecovery>(); }

  // A place on the level's edge with open plain beyond it, and the way out: along the
  // plane's edge, or along the outer edges of the tiles that stand past it.
  bool edgeWithPlainBeyond(bool onATile, Vec3& at, Vec3& out) {
    for (Object* ground : scene().findAllWithTag(onATile ? "theGround" : "ThePlane")) {
      const auto* box = ground->get<BoxCollider>();
      const glm::mat4 m = ground->transform().localToWorld();
      const Vec3 half = box->size * 0.5f;
      for (Vec3 side : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
        for (float along = -0.4f; along <= 0.4f; along += 0.1f) {
          const Vec3 local = box->center + Vec3(half.x * (side.x + along * side.z), half.y, half.z * (side.z + along * side.x));
          const Vec3 edge = Vec3(m * Vec4(local, 1));
          const Vec3 way = glm::normalize(Vec3(m * Vec4(side, 0)));
          if (recovery().insideLevel(edge - 4.0f * way) && !recovery().insideLevel(edge + 3.0f * way) &&
              !recovery().insideLevel(edge + 12.0f * way)) {
            at = edge - 4.0f * way;
            out = way;
            return true;
          }
        }
    }
    return false;
  }
};

TEST_F(FootingRecoveryTest, APlayerWhoStepsOffTheMapIsBroughtBackToWhereTheyStood) {
  struct Case {
    const char* what;
    bool onATile;
  } cases[] = {{"off the plane's edge", false}, {"off a tile's outer edge", true}};
  for (uint64_t seed : {862089293ull, 3ull}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
      engine.random().reseed(seed);
      load("Level1");
      Vec3 start, out;
      ASSERT_TRUE(edgeWithPlainBeyond(c.onATile, start, out));
      const float feet = 1.05f;  // the player's origin above its feet
      player().transform().setPosition(start + Vec3(0, feet, 0));
      player().transform().setRotation(lookRotation(out));
      runSeconds(0.5);
      ASSERT_TRUE(player().get<CharacterController>()->isGrounded());
      engine.service<TouchControls>()->setAxis("Joystick", {0, 1});
      runSeconds(1.5);  // 7 m a second: well past the edge
      engine.service<TouchControls>()->setAxis("Joystick", {0, 0});
      const Vec3 outside = player().transform().position();
      size_t saidBefore = 0;
      for (const std::string& l : engine.log().lines()) saidBefore += l.rfind("Off the level at", 0) == 0;
      EXPECT_FALSE(recovery().insideLevel(outside)) << "walked out of the level";
      float lowest = outside.y;
      double back = -1;
      for (double t = 0; t < 5 && back < 0; t += kFrame) {
        runSeconds(kFrame);
        lowest = std::min(lowest, player().transform().position().y);
        if (recovery().insideLevel(player().transform().position())) back = t;
      }
      EXPECT_GT(lowest, -1.5f) << "stands on the plain, not in a fall out of the world";
      ASSERT_GE(back, 0) << "brought back";
      EXPECT_LT(back, 3.2) << "after three seconds out";
      const Vec3 at = player().transform().position();
      EXPECT_LT(glm::distance(Vec2(at.x, at.z), Vec2(start.x, start.z)), 5.0f) << "where they last stood";
      size_t said = 0;
      for (const std::string& l : engine.log().lines()) said += l.rfind("Off the level at", 0) == 0;
      EXPECT_EQ(said, saidBefore + 1);
      runSeconds(0.5);
      EXPECT_TRUE(player().get<CharacterController>()->isGrounded()) << "on their feet again";
    }
  }
}

}  // namespace
}  // namespace nw::test
