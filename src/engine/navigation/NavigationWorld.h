#pragma once
// The navigation service: builds the level's navigation mesh once the scene is
// ready and runs the crowd of NavMeshAgents.
//
// What counts as ground: the MeshRenderers that NavMeshSource components speak for
// (see NavMeshSource.h); nothing else, so props, characters and effects never end
// up in the mesh by accident. The mesh is built in sceneReady, after the first
// frame's set-ups, so whatever the level's generators spawned there is included;
// rebuild() builds it again from the scene as it is now.
//
// When the crowd moves: once per physics step (fixed 0.02 s of game time), in this
// service's physicsStep; it steers (new velocities) every NavigationSettings::steerSteps
// of those steps. Add this service before the PhysicsWorld so that trigger contacts
// of the same step see where the agents went.
//
//   engine.addService(std::make_shared<nw::NavigationWorld>());
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace nw {

class NavMeshAgent;

struct NavigationSettings {
  NavMeshBuildSettings mesh;
  int maxAgents = 2048;
  float attachRadius = 5;       // how far an agent placed off the mesh looks for it, on each axis
  float destinationRadius = 5;  // how far from the mesh a destination may lie
  // How far agents look for neighbours and walls to steer around (never less than
  // twice their radius). Shorter is cheaper in a thick crowd, longer turns earlier.
  float neighbourRange = 2.5f;
  // Velocity sampling against neighbours: 0 only keeps agents apart, 1 to 3 steer
  // around each other ever more carefully and expensively.
  int avoidanceQuality = 1;
  // The crowd steers (looks up corners, avoids, pushes agents apart) every this many
  // physics steps; in the steps between, agents walk on at the velocity it chose,
  // kept on the mesh. Steering is nearly all of the crowd's cost (the corners alone,
  // walked along every agent's corridor, are close to half): every other step halves
  // it, for agents that react to a corner or a neighbour up to 0.02 s later, which
  // no player can tell at 25 times a second. 1 steers every step.
  int steerSteps = 2;
  // Agents farther than this (on the ground) from the main camera steer in turns:
  // at each crowd step one in farTurns of them does, and the rest walk on at the
  // velocity they had while the others still steer round them. A crowd spread over
  // the level then costs little more than its near part, and a far agent turning
  // 0.1 s late is not seen to. No camera, or farTurns 1: every agent steers.
  float farRange = 15;
  int farTurns = 4;
};

class NavigationWorld : public EngineService {
 public:
  explicit NavigationWorld(NavigationSettings settings = {});
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  void sceneLoaded(Scene& scene) override;
  void sceneReady(Scene& scene) override;
  void physicsStep(Scene& scene, float dt) override;
  void sceneUnloading(Scene& scene) override;

  // Builds the mesh again from the current scene; agents rejoin where they stand and
  // plan their destinations again. False (and the reason logged) when nothing walkable exists.
  bool rebuild();
  bool hasNavMesh() const;
  // The mesh point nearest `point`, if one lies within `radius`.
  bool findNearest(Vec3 point, float radius, Vec3& out) const;
  // The corners of the shortest path from `from` to `to` (both snapped within the
  // destination radius), ending at the reachable point nearest `to`.
  bool calculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

  const NavigationSettings& settings() const { return settings_; }
  const NavMeshBuildInfo& buildInfo() const { return info_; }
  const std::string& lastError() const { return lastError_; }
  int agentCount() const { return int(agents_.size()); }  // enabled agents, on the mesh or not

 private:
  friend class NavMeshAgent;
  struct Detour;

  void addAgent(NavMeshAgent& a);
  void removeAgent(NavMeshAgent& a);
  bool attach(NavMeshAgent& a);
  void detach(NavMeshAgent& a);
  void dropMesh();
  // The nearest point of the mesh within `radius` of p: as the crow flies (Sphere),
  // or on each axis apart (Box).
  enum class Reach { Sphere, Box };
  bool snap(Vec3 p, float radius, float* out, unsigned int* ref, Reach reach = Reach::Sphere) const;
  void report(const std::string& line) const;
  void sayFailure();

  // The agents' side of the crowd.
  bool requestDestination(NavMeshAgent& a, Vec3 target);
  void resetPath(NavMeshAgent& a);
  float remainingDistance(const NavMeshAgent& a, float limit = std::numeric_limits<float>::infinity()) const;
  Vec3 velocity(const NavMeshAgent& a) const;
  bool warp(NavMeshAgent& a, Vec3 position);
  bool onMesh(const NavMeshAgent& a) const;

  // One crowd step.
  void prepare(NavMeshAgent& a);
  void planPath(NavMeshAgent& a);
  bool retarget(NavMeshAgent& a, const float* target, unsigned int targetRef);
  void applyParams(NavMeshAgent& a);
  void walkOn(NavMeshAgent& a, float dt);
  bool isFar(const NavMeshAgent& a) const;
  void steerCrowd(float dt);
  void settle(NavMeshAgent& a, float dt);
  void place(NavMeshAgent& a, const float* pos, Vec3 velocity, float dt);

  NavigationSettings settings_;
  std::unique_ptr<Detour> dt_;
  Scene* scene_ = nullptr;
  bool ready_ = false;  // the scene's first build was tried
  int stepsToSteer_ = 0;  // physics steps until the crowd steers again
  int farTurn_ = 0;       // whose turn among the far agents it is
  bool hasFocus_ = false;  // a main camera to measure far from, and where it stands
  Vec3 focus_{0};
  std::vector<NavMeshAgent*> resting_;  // far agents sitting out this crowd step
  NavMeshBuildInfo info_;
  std::string lastError_;
  std::string unsaidFailure_;  // a failed build no agent has needed yet
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace nw
