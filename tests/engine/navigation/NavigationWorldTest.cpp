// What the navigation mesh is made of: marked ground and blocks, nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "NavTestScene.h"
#include "engine/navigation/SourceGeometry.h"
#include <DetourNavMesh.h>

#include "engine/core/Registry.h"
#include "engine/navigation/Register.h"

using namespace nw;
using namespace navtest;

namespace {

// Stands in for the physics module's body: only its type name matters here.
class RigidBody : public Component {
  NW_COMPONENT(RigidBody)
};

enum class Expect { FloorHere, TopAt, KeptOut, NothingNear };

struct Probe {
  const char* what;
  Vec3 at;
  float radius;
  Expect expect;
  float value;  // TopAt: surface height; KeptOut: least horizontal distance from `at`
};

}  // namespace

TEST(NavigationMesh, IsBuiltFromMarkedGeometryOnly) {
  NavWorld w;
  w.load([](Scene& s) {
    ground(s, 40);
    block(s, "Crate", {8, 0.5f, 8}, Vec3(2), true, Primitive::Box, /*marked=*/false);
    block(s, "Pillar", {-8, 1, 8}, {2, 2, 2}, false, Primitive::Cylinder);
    block(s, "Post", {-2, 0.5f, 8}, Vec3(1), false);
    block(s, "Platform", {8, 0.5f, -8}, {6, 1, 6}, true);
    block(s, "House", {-8, 2, -8}, {6, 4, 6}, true);
    block(s, "Cart", {0, 0.5f, 14}, Vec3(2), true)->add<RigidBody>();
    // A fence whose source sits on the parent and whose boards are children.
    Object* fence = s.createObject("Fence");
    fence->add<NavMeshSource>().walkable = false;
    Object* boards = block(s, "Boards", {0, 1, -14}, {6, 2, 1}, false, Primitive::Box, /*marked=*/false);
    boards->setParent(fence);
    Object* ramp = block(s, "Ramp", {14, 2, 0}, {4, 0.2f, 8}, true);
    ramp->transform().setLocalEuler({-20, 0, 0});
    Object* cliff = block(s, "Cliff", {-14, 2, 0}, {4, 0.2f, 8}, true);
    cliff->transform().setLocalEuler({-60, 0, 0});
  });
  ASSERT_TRUE(w.nav->hasNavMesh()) << w.nav->lastError();
  EXPECT_EQ(w.nav->buildInfo().sources, 8);  // the cart's source rides a body and is left out
  EXPECT_EQ(w.engine.log().count("navigation: Cart: NavMeshSource on a moving body is left out of the navigation mesh"), 1u);

  const float rampTop = 2 + 0.1f / std::cos(glm::radians(20.0f));
  const Probe probes[] = {
      {"open ground", {0, 0.3f, 0}, 1, Expect::FloorHere, 0},
      {"under an unmarked crate", {8, 0, 8}, 1, Expect::FloorHere, 0},
      {"under a body's block", {0, 0, 14}, 1, Expect::FloorHere, 0},
      {"inside a pillar", {-8, 0, 8}, 5, Expect::KeptOut, 1.0f + 0.4f},
      {"inside a fence board", {0, 0, -14}, 5, Expect::KeptOut, 0.5f + 0.4f},
      {"at a post's corner", {-2.5f, 0, 7.5f}, 5, Expect::KeptOut, 0.45f},  // corners keep the radius too
      {"on a walkable platform", {8, 1.3f, -8}, 1, Expect::TopAt, 1},
      {"on the ramp", {14, rampTop + 0.3f, 0}, 1, Expect::TopAt, rampTop},
      {"on a slope too steep", {-14, 2.5f, 0}, 1, Expect::NothingNear, 0},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    Vec3 hit;
    bool found = w.nav->findNearest(p.at, p.radius, hit);
    float flat = glm::length(Vec2(hit.x - p.at.x, hit.z - p.at.z));
    switch (p.expect) {
      case Expect::FloorHere:
        ASSERT_TRUE(found);
        EXPECT_LT(flat, 0.05f);
        EXPECT_NEAR(hit.y, 0, 0.25f);
        break;
      case Expect::TopAt:
        ASSERT_TRUE(found);
        EXPECT_LT(flat, 0.05f);
        EXPECT_NEAR(hit.y, p.value, 0.25f);
        break;
      case Expect::KeptOut:
        ASSERT_TRUE(found);
        EXPECT_GE(flat, p.value);
        EXPECT_NEAR(hit.y, 0, 0.25f);
        break;
      case Expect::NothingNear:
        EXPECT_FALSE(found) << "found " << hit.x << ", " << hit.y << ", " << hit.z;
        break;
    }
  }

  // A building's walls enclose no floor: the ground under it is solid, not an island.
  Vec3 hit;
  ASSERT_TRUE(w.nav->findNearest({-8, 0.1f, -8}, 5, hit));
  bool groundInside = hit.y < 1 && std::abs(hit.x + 8) < 3 && std::abs(hit.z + 8) < 3;
  EXPECT_FALSE(groundInside) << hit.x << ", " << hit.y << ", " << hit.z;
}

// Where a ramp rises from the ground the polygons span the bend, and only the height
// detail keeps the ground before it on the ground.
TEST(NavigationMesh, FollowsTheGroundIntoARamp) {
  constexpr float kAngle = 15, kLength = 10, kThickness = 0.1f;
  const float slope = std::tan(glm::radians(kAngle)), lift = kThickness / 2 / std::cos(glm::radians(kAngle));
  NavWorld w;
  w.load([&](Scene& s) {
    ground(s, 40);
    // Rising from the ground at z = 0 towards +z.
    const Vec3 middle{0, kLength * std::sin(glm::radians(kAngle)) / 2, kLength * std::cos(glm::radians(kAngle)) / 2};
    block(s, "Ramp", middle, {6, kThickness, kLength}, true)->transform().setLocalEuler({-kAngle, 0, 0});
  });
  ASSERT_TRUE(w.nav->hasNavMesh()) << w.nav->lastError();
  struct Case {
    float z;
    float tolerance;
  };
  for (Case c : {Case{-6, 0.2f}, Case{-3, 0.2f}, Case{-1.5f, 0.2f}, Case{3, 0.25f}, Case{6, 0.25f}}) {
    SCOPED_TRACE(c.z);
    const float surface = c.z < 0 ? 0 : c.z * slope + lift;
    Vec3 hit;
    ASSERT_TRUE(w.nav->findNearest({0.3f, surface + 0.2f, c.z}, 1, hit));
    EXPECT_NEAR(hit.y, surface, c.tolerance);
  }
}

TEST(NavigationMesh, WithoutSourcesThereIsNoMeshAndAgentsSaySo) {
  NavWorld w;
  NavMeshAgent* agent = nullptr;
  w.load([&](Scene& s) {
    block(s, "Ground", Vec3(0), {20, 1, 20}, true, Primitive::Plane, /*marked=*/false);
    agent = agentAt(s, Vec3(0));
  });
  EXPECT_FALSE(w.nav->hasNavMesh());
  EXPECT_NE(w.nav->lastError().find("NavMeshSource"), std::string::npos) << w.nav->lastError();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->setDestination({3, 0, 3}));
  w.run(0.5f);
  EXPECT_EQ(agent->object().transform().position(), Vec3(0));
}

// Menus have nothing to walk and no one to walk it: no warning there, one as soon
// as an agent needs a mesh that could not be built.
TEST(NavigationMesh, AMissingMeshIsSaidOnceAndOnlyWhereAnAgentNeedsIt) {
  auto warnings = [](NavWorld& w) {
    size_t n = 0;
    for (const std::string& l : w.engine.log().lines()) n += l.find("no walkable geometry") != std::string::npos;
    return n;
  };
  NavWorld menu;
  menu.load([](Scene& s) { block(s, "Backdrop", Vec3(0), {20, 1, 20}, true, Primitive::Plane, /*marked=*/false); });
  EXPECT_FALSE(menu.nav->hasNavMesh());
  EXPECT_EQ(warnings(menu), 0u);
  // Scenery that stands in the way but offers no ground (trees round a dead boss).
  NavWorld scenery;
  scenery.load([](Scene& s) { block(s, "Trunk", Vec3(0), {1, 4, 1}, false); });
  EXPECT_FALSE(scenery.nav->hasNavMesh());
  for (const std::string& l : scenery.engine.log().lines()) EXPECT_EQ(l.find("navigation:"), std::string::npos) << l;
  agentAt(*menu.engine.scene(), Vec3(0), "Latecomer");
  agentAt(*menu.engine.scene(), Vec3(1), "Another");
  menu.run(0.1f);
  EXPECT_EQ(warnings(menu), 1u);

  NavWorld level;
  level.load([](Scene& s) { agentAt(s, Vec3(0)); });
  EXPECT_EQ(warnings(level), 1u);
}

TEST(NavigationMesh, RebuildTakesInNewGeometryAndAgentsReplan) {
  NavWorld w;
  NavMeshAgent* agent = nullptr;
  w.load([&](Scene& s) {
    ground(s, 24);
    agent = agentAt(s, {0, 0, -6});
  });
  ASSERT_TRUE(agent->setDestination({0, 0, 6}));
  w.run(kStep);
  EXPECT_NEAR(agent->remainingDistance(), 12, 0.2f);

  block(w.scene(), "Wall", {0, 1, 0}, {12, 2, 0.5f}, false);
  ASSERT_TRUE(w.nav->rebuild());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->pathPending());
  w.run(kStep);
  EXPECT_FALSE(agent->pathPending());
  ASSERT_TRUE(agent->hasPath());
  // Around the wall's end and back: at least the two legs to a corner clear of it.
  const float corner = std::hypot(6.5f, 6.0f) * 2;
  EXPECT_GT(agent->remainingDistance(), corner - 0.5f);
}

TEST(NavigationMesh, ComponentsAreKnownByNameWithTheirFields) {
  registerNavigationComponents();
  auto& reg = ComponentRegistry::instance();
  ASSERT_TRUE(reg.has("NavMeshSource"));
  ASSERT_TRUE(reg.has("NavMeshAgent"));

  struct Names : Reflector {
    std::vector<std::string> pub;
    void field(const char* name, FieldPtr, Access a) override {
      if (a == Access::Public) pub.push_back(name);
    }
  };
  Names agent;
  reg.create("NavMeshAgent")->reflect(agent);
  for (const char* f : {"speed", "stoppingDistance", "acceleration", "angularSpeed", "radius", "height", "baseOffset",
                        "isStopped", "autoBraking"})
    EXPECT_NE(std::find(agent.pub.begin(), agent.pub.end(), f), agent.pub.end()) << f;
  Names source;
  reg.create("NavMeshSource")->reflect(source);
  EXPECT_EQ(source.pub, std::vector<std::string>{"walkable"});
}

// A level load builds its tiles on every core; seeds replay only if the mesh is the
// very one a single thread builds, byte for byte, tile for tile.
TEST(NavigationMesh, TilesBuiltOnManyThreadsAreTheOnesOneThreadBuilds) {
  NavWorld w;
  w.load([](Scene& s) {
    ground(s, 150);
    for (int i = 0; i < 40; ++i) {
      float x = float((i * 37) % 130) - 65, z = float((i * 53) % 130) - 65;
      block(s, "Block", {x, 1, z}, {3.0f + float(i % 5), 2 + float(i % 3), 2.5f}, i % 4 == 0);
    }
  });
  const NavGeometry geometry = collectNavGeometry(*w.engine.scene(), 45);
  auto build = [&](int threads) {
    NavMeshBuildSettings settings;
    settings.threads = threads;
    NavMeshBuildInfo info;
    std::string error;
    NavMeshPtr mesh = buildNavMesh(geometry, settings, info, error);
    EXPECT_TRUE(mesh) << error;
    std::vector<std::vector<unsigned char>> tiles;
    const dtNavMesh* m = mesh.get();
    for (int i = 0; m && i < m->getMaxTiles(); ++i)
      if (const dtMeshTile* t = m->getTile(i); t && t->header)
        tiles.emplace_back(t->data, t->data + t->dataSize);
    return tiles;
  };
  const auto one = build(1);
  ASSERT_GT(one.size(), 9u) << "the level spans many tiles";
  for (int threads : {3, 8}) EXPECT_TRUE(build(threads) == one) << threads << " threads";
}
