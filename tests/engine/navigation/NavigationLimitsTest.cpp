// Levels and agents far beyond anything a game needs: the mesh build refuses them
// before allocating or calling Recast, naming the source or the extent, and the
// crowd never hangs on an agent's size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestScene.h"

using namespace nw;
using namespace navtest;

namespace {

TEST(NavigationLimits, ExtremeLevelsAreRefusedBeforeTheBuild) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vec3 scale;           // of a second source beside a 40 m ground
    Vec3 position;
    bool meshBuilt;       // the ground alone still makes a mesh
    const char* says;     // in the log
  } cases[] = {
      // Once asked for terabytes of tile lists, then looped for ever on overflowed voxel coordinates.
      {"a ground scaled by 1e7", {1e7f, 1, 1e7f}, Vec3(0), true, "Slab: NavMeshSource reaches beyond 100000 m"},
      // Once corrupted the stack inside the rasteriser.
      {"a huge negative scale", {-1e9f, -1e9f, 1}, Vec3(0), true, "Slab: NavMeshSource reaches beyond"},
      // Now refused as it is written: the slab keeps its scale and the mesh is built.
      {"a scale that is not a number", {nan, 1, 1}, Vec3(0), true, "pose: Slab: code outside the frame wrote a scale"},
      {"within the world, too many tiles", {150000, 1, 150000}, Vec3(0), false, "navigation tiles of 32 m: more than 16384"},
      {"taller than spans can say", {2, 2000, 2}, {10, 1000, 10}, false, "rises 2000 m from its lowest to its highest point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavWorld w;
    w.load([&](Scene& s) {
      ground(s, 40);
      block(s, "Slab", c.position, c.scale, true);
      agentAt(s, {0, 0, 5}, "Walker");  // a failed build is said once an agent needs the mesh
    });
    EXPECT_EQ(w.nav->hasNavMesh(), c.meshBuilt) << w.nav->lastError();
    bool said = false;
    for (const std::string& l : w.engine.log().lines()) said = said || l.find(c.says) != std::string::npos;
    EXPECT_TRUE(said) << "last error: " << w.nav->lastError();
  }
}

TEST(NavigationLimits, AnAgentOfAnySizeSetByCodeNeverHangsTheCrowd) {
  // A radius of 1e4 once cost 6 s for 60 frames, and 2e9 hung the crowd's update.
  for (float radius : {1e4f, 2e9f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(radius);
    NavWorld w;
    NavMeshAgent* big = nullptr;
    w.load([&](Scene& s) {
      ground(s, 40);
      big = agentAt(s, {0, 0, -5}, "Giant");
      agentAt(s, {0, 0, 5}, "Other");
    });
    big->radius = radius;
    big->speed = 1e30f;
    ASSERT_TRUE(big->setDestination({0, 0, 8}));
    w.run(60 * kStep);
    const Vec3 p = big->object().transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    EXPECT_LE(std::abs(p.x), 20.0f);
  }
}

}  // namespace
