// Agents walking the crowd: around walls, path states, standing still, joining the mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavTestScene.h"
#include "engine/graphics/Camera.h"

using namespace nw;
using namespace navtest;

namespace {

// A wall across the middle of a square field: the straight way from z = -5 to z = 5 is shut.
constexpr float kWallHalfLength = 6, kWallHalfThickness = 0.25f;

void wallLevel(Scene& s) {
  ground(s, 30);
  block(s, "Wall", {0, 1, 0}, {kWallHalfLength * 2, 2, kWallHalfThickness * 2}, false);
}

bool insideWall(Vec3 p) { return std::abs(p.x) < kWallHalfLength && std::abs(p.z) < kWallHalfThickness; }

float flatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

float pathLength(const std::vector<Vec3>& corners) {
  float d = 0;
  for (size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
  return d;
}

Vec3 positionOf(const NavMeshAgent* a) { return a->object().transform().position(); }

// Asks for a destination in its set-up, before the level's mesh exists.
class GoesTo : public Component {
  NW_COMPONENT(GoesTo)
 public:
  Vec3 target{0};
  bool accepted = false;
  void setUp() override { accepted = object().get<NavMeshAgent>()->setDestination(target); }
};

}  // namespace

TEST(NavMeshAgent, WalksAroundAWallAndStopsWithinItsStoppingDistance) {
  struct Case {
    float stopping;
    int steerSteps;  // the crowd steering every step, or walking on between its steps
    bool far;        // far from the camera: steering in turns, walking on blind between them
  };
  for (Case c : {Case{0, 2, false}, Case{1.5f, 2, false}, Case{0, 1, false}, Case{1.5f, 1, false}, Case{0, 2, true},
                 Case{1.5f, 2, true}}) {
    SCOPED_TRACE(testing::Message() << "stopping " << c.stopping << ", steering every " << c.steerSteps << " steps"
                                    << (c.far ? ", far from the camera" : ""));
    NavigationSettings settings;
    settings.steerSteps = c.steerSteps;
    NavWorld w(settings);
    NavMeshAgent* agent = nullptr;
    w.load([&](Scene& s) {
      wallLevel(s);
      agent = agentAt(s, {0, 0, -5});
      agent->stoppingDistance = c.stopping;
      Object* eye = s.createObject("Camera");
      eye->setTag("MainCamera");
      eye->transform().setPosition({c.far ? settings.farRange * 4 : 0, 1.6f, 0});
      eye->add<Camera>();
    });
    const Vec3 goal{0, 0, 5};
    ASSERT_TRUE(agent->setDestination(goal));
    float widest = 0, facing = 0;
    for (int i = 0; i < 750; ++i) {
      w.run(kStep);
      Vec3 p = positionOf(agent);
      ASSERT_FALSE(insideWall(p)) << "at " << p.x << ", " << p.z << " after " << i << " steps";
      widest = std::max(widest, std::abs(p.x));
      if (i == 9 && !c.far) {
        EXPECT_NEAR(glm::length(agent->velocity()), agent->acceleration * 10 * kStep, 0.1f) << "speeding up";
      }
      if (i == 50) facing = glm::dot(agent->object().transform().forward(), glm::normalize(agent->velocity()));
    }
    EXPECT_GE(widest, kWallHalfLength) << "it never went round the end of the wall";
    EXPECT_GT(facing, 0.9f) << "it should face the way it walks";
    Vec3 end = positionOf(agent);
    EXPECT_NEAR(end.y, 0, 0.2f);
    EXPECT_LE(flatDistance(end, goal), c.stopping + 0.15f);
    EXPECT_GE(flatDistance(end, goal), c.stopping - 0.4f) << "it should stop short, not walk on to the goal";
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    EXPECT_LE(agent->remainingDistance(), c.stopping + 0.15f);
    EXPECT_TRUE(agent->hasPath());
  }
}

TEST(NavMeshAgent, PathIsPendingUntilTheNextCrowdStepThenShrinksAsItWalks) {
  NavWorld w;
  NavMeshAgent* agent = nullptr;
  w.load([&](Scene& s) {
    wallLevel(s);
    agent = agentAt(s, {0, 0, -5});
  });
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->remainingDistance(), 0);

  const Vec3 goal{0, 0, 5};
  ASSERT_TRUE(agent->setDestination(goal));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
  EXPECT_NEAR(glm::distance(agent->destination(), goal), 0, 0.05f);

  w.run(kStep);
  EXPECT_FALSE(agent->pathPending());
  ASSERT_TRUE(agent->hasPath());
  std::vector<Vec3> corners;
  ASSERT_TRUE(w.nav->calculatePath(positionOf(agent), goal, corners));
  const float planned = pathLength(corners);
  EXPECT_GT(planned, 10 + 1) << "the path must go round the wall";
  EXPECT_NEAR(agent->remainingDistance(), planned, 0.3f);
  // Compared with a limit, the length is exact up to it and past it wherever the
  // path is longer, even where the straight line across the wall is not.
  const float full = agent->remainingDistance(), straight = glm::distance(positionOf(agent), goal);
  for (float limit : {1.0f, straight + 0.5f, full - 0.5f}) EXPECT_GT(agent->remainingDistanceUpTo(limit), limit) << limit;
  for (float limit : {full, full + 5}) EXPECT_EQ(agent->remainingDistanceUpTo(limit), full) << limit;

  float last = agent->remainingDistance();
  for (int i = 0; i < 50; ++i) {
    w.run(kStep);
    float now = agent->remainingDistance();
    EXPECT_LE(now, last + 0.01f) << "step " << i;
    last = now;
  }
  EXPECT_GT(planned - last, 1.5f);  // a second of walking, speeding up from rest to 3.5
  EXPECT_LT(planned - last, 3.6f);

  // A target that moves a little (a chased player) gives a path to the new point.
  const Vec3 moved{1.5f, 0, 5};
  ASSERT_TRUE(agent->setDestination(moved));
  EXPECT_TRUE(agent->pathPending());
  w.run(kStep);
  ASSERT_TRUE(agent->hasPath());
  ASSERT_TRUE(w.nav->calculatePath(positionOf(agent), moved, corners));
  EXPECT_NEAR(agent->remainingDistance(), pathLength(corners), 0.3f);

  EXPECT_FALSE(agent->setDestination({100, 0, 100})) << "nowhere near the mesh";
  agent->resetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0);
}

TEST(NavMeshAgent, StoppedAgentStandsStillEvenWhenPushedAndKeepsItsPath) {
  NavWorld w;
  NavMeshAgent* walker = nullptr;
  std::vector<NavMeshAgent*> crowders;
  w.load([&](Scene& s) {
    ground(s, 30);
    walker = agentAt(s, {0, 0, 0}, "Walker");
    for (Vec3 from : {Vec3(0, 0, 8), Vec3(-7, 0, 2), Vec3(7, 0, 2)}) crowders.push_back(agentAt(s, from, "Crowder"));
  });
  const Vec3 goal{0, 0, 9};
  ASSERT_TRUE(walker->setDestination(goal));
  w.run(0.5f);
  walker->setStopped(true);
  w.run(kStep);
  const Vec3 held = positionOf(walker);
  const float left = walker->remainingDistance();
  for (NavMeshAgent* c : crowders) ASSERT_TRUE(c->setDestination(held));  // all of them want its spot
  float closest = 1e9f;
  for (int i = 0; i < 200; ++i) {
    w.run(kStep);
    ASSERT_LT(glm::distance(positionOf(walker), held), 1e-4f) << "step " << i;
    ASSERT_EQ(walker->velocity(), Vec3(0));
    for (NavMeshAgent* c : crowders) closest = std::min(closest, flatDistance(positionOf(c), held));
  }
  EXPECT_LT(closest, 1.5f) << "the others should have crowded up to it";
  EXPECT_TRUE(walker->hasPath());
  EXPECT_NEAR(walker->remainingDistance(), left, 0.01f);

  for (NavMeshAgent* c : crowders) c->resetPath();
  walker->setStopped(false);
  w.run(5);
  EXPECT_LE(flatDistance(positionOf(walker), goal), 0.15f);
}

TEST(NavMeshAgent, AgentPlacedOffTheMeshSnapsOntoIt) {
  struct Case {
    const char* what;
    Vec3 placed;
    float baseOffset;
    bool joins;
    Vec3 expected;  // the object's position after joining
    float tolerance;
  };
  // The ground is 10 x 10; its walkable part ends a radius (rounded to cells) inside the edge.
  const Case cases[] = {
      {"a unit above", {1, 1, 1}, 0, true, {1, 0, 1}, 0.05f},
      {"a unit beside the edge", {6, 0, 0}, 0, true, {4.5f, 0, 0}, 0.35f},
      {"below, with its origin raised", {2, -0.5f, 2}, 1, true, {2, 1, 2}, 0.05f},
      // Dropped over a hole in the mesh: the ground is within reach down and aside,
      // though farther than that as the crow flies.
      {"above, beside the edge", {8, 4, 0}, 0, true, {4.5f, 0, 0}, 0.35f},
      {"far above", {0, 8, 0}, 0, false, {0, 8, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavWorld w;
    NavMeshAgent* agent = nullptr;
    w.load([&](Scene& s) {
      ground(s, 10);
      agent = agentAt(s, c.placed);
      agent->baseOffset = c.baseOffset;
    });
    EXPECT_EQ(agent->isOnNavMesh(), c.joins);
    w.run(0.5f);
    Vec3 p = positionOf(agent);
    EXPECT_LE(glm::distance(p, c.expected), c.tolerance + 1e-4f) << p.x << ", " << p.y << ", " << p.z;
  }
}

TEST(NavMeshAgent, JoinsWhenEnabledAfterTheMeshExistsAndLeavesWhenDisabled) {
  NavWorld w;
  w.load([](Scene& s) { ground(s, 20); });
  NavMeshAgent* late = agentAt(w.scene(), {3, 2, 3}, "Late");
  EXPECT_TRUE(late->isOnNavMesh());
  EXPECT_NEAR(positionOf(late).y, 0, 0.05f);
  EXPECT_EQ(w.nav->agentCount(), 1);
  ASSERT_TRUE(late->setDestination({-3, 0, -3}));

  late->setEnabled(false);
  EXPECT_EQ(w.nav->agentCount(), 0);
  EXPECT_FALSE(late->isOnNavMesh());
  EXPECT_FALSE(late->hasPath());
  const Vec3 parked = positionOf(late);
  w.run(1);
  EXPECT_EQ(positionOf(late), parked);

  late->setEnabled(true);
  EXPECT_TRUE(late->isOnNavMesh());
  EXPECT_FALSE(late->pathPending()) << "a re-enabled agent starts without a destination";
}

TEST(NavMeshAgent, DestinationSetInASetUpIsPlannedOnceTheMeshIsBuilt) {
  NavWorld w;
  GoesTo* goer = nullptr;
  NavMeshAgent* agent = nullptr;
  w.load([&](Scene& s) {
    wallLevel(s);
    agent = agentAt(s, {-2, 0, -5});
    goer = &agent->object().add<GoesTo>();
    goer->target = {2, 0, 5};
  });
  EXPECT_TRUE(goer->accepted);
  EXPECT_TRUE(agent->hasPath()) << "planned in the first frame's crowd step";
  w.run(15);
  EXPECT_LE(flatDistance(positionOf(agent), {2, 0, 5}), 0.15f);
}

// A crowd closing on one point (a horde on the player) rings it instead of piling up
// on it: no more stand near the point than there is room for, steering every step or
// every other step; and steering every step, no two stand much inside each other.
TEST(NavMeshAgent, ACrowdClosingOnOnePointKeepsApart) {
  for (int steerSteps : {1, 2}) {
    NavigationSettings settings;
    settings.steerSteps = steerSteps;
    NavWorld w(settings);
    std::vector<NavMeshAgent*> crowd;
    w.load([&](Scene& s) {
      ground(s, 60);
      for (int i = 0; i < 300; ++i) {
        // Rings of 1.3 m spacing from 4 m out, all round the point.
        float r = 4 + 1.3f * float(i / 30), a = 6.2831853f * float(i % 30) / 30 + 0.1f * float(i / 30);
        NavMeshAgent* g = agentAt(s, Vec3(r * std::cos(a), 0, r * std::sin(a)), "Crowder");
        g->radius = 0.5f;
        g->speed = 3.5f;
        g->stoppingDistance = 1.2f;
        crowd.push_back(g);
      }
    });
    for (NavMeshAgent* g : crowd) ASSERT_TRUE(g->setDestination(Vec3(0)));
    w.run(10);
    int near = 0, deep = 0;
    for (size_t i = 0; i < crowd.size(); ++i) {
      near += flatDistance(positionOf(crowd[i]), Vec3(0)) <= 1.2f ? 1 : 0;
      for (size_t j = i + 1; j < crowd.size(); ++j)
        deep += flatDistance(positionOf(crowd[i]), positionOf(crowd[j])) < 0.5f ? 1 : 0;  // half inside each other
    }
    // A ring of 1.2 m holds about eight agents half a metre wide.
    EXPECT_LE(near, 12) << "steering every " << steerSteps << " steps";
    if (steerSteps == 1) {
      EXPECT_LE(deep, 10);
    }
  }
}
