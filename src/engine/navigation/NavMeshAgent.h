#pragma once
// Walks its object over the navigation mesh as one member of the NavigationWorld's
// crowd, steering around walls and the other agents.
//
// When it moves: in the world's physics step (fixed 0.02 s of game time), so walking
// speeds follow the time scale and trigger colliders see the moved positions in the
// same step. Its velocity is chosen every other step by default (see
// NavigationSettings::steerSteps); paths are planned in the next step either way.
// The object's world position is set to the agent's point on the mesh plus
// `baseOffset` up; anything else that moves the object is overridden next step, so
// teleports go through warp().
//
// Joining the mesh: an enabled agent joins as soon as the mesh exists (the scene is
// ready) and snaps onto the nearest point within the world's attach radius; one that
// is too far away stays put and reports !isOnNavMesh() until warped. Disabling it
// leaves the crowd and forgets the destination.
//
// Paths: setDestination() snaps the target onto the mesh and returns at once;
// pathPending() is true until the next crowd step has computed the path, then
// hasPath() holds until resetPath() or a new mesh. A destination set before the
// scene is ready (in a set-up) is kept and planned once the mesh exists.
#include "engine/core/Object.h"

namespace nw {

class NavigationWorld;

class NavMeshAgent : public Component {
  NW_COMPONENT(NavMeshAgent)
 public:

  // What the crowd can walk with. Content and --set outside these are refused at load;
  // values set by code are held to them (a radius of 1e4 once cost seconds a frame,
  // and 2e9 hung the crowd's neighbour search).
  static constexpr float kMaxRadius = 25, kMaxHeight = 100, kMaxSpeed = 1000, kMaxAcceleration = 10000,
                         kMaxDistance = 10000, kMaxAngularSpeed = 100000;

  float speed = 3.5f;          // top speed, units per second
  float stoppingDistance = 0;  // comes to rest this far (along the path) from the destination
  float acceleration = 8;      // units per second squared
  float angularSpeed = 120;    // degrees per second the object turns toward where it walks
  float radius = 0.5f;         // the mesh keeps walls at its own radius (see NavMeshBuildSettings)
  float height = 2;
  float baseOffset = 0;        // height of the object's origin above the mesh surface
  bool autoBraking = true;     // brakes to arrive at the stopping distance instead of stopping dead
  bool updateRotation = true;  // false leaves the object's rotation to the game (aiming while walking)

  // False when the agent is not on the mesh or no mesh point lies near `target`.
  bool setDestination(Vec3 target);
  // Where the agent is heading: the destination snapped onto the mesh.
  Vec3 destination() const { return destination_; }
  void resetPath();
  // Length left along the path to its end: 0 without a path, infinity while one is pending.
  float remainingDistance() const;
  // The same, for a script that only compares it with `limit`: exact up to `limit`,
  // and past it some length beyond `limit`. Far from its goal an agent's path is
  // longer than the straight line there, so the corners are not walked at all.
  float remainingDistanceUpTo(float limit) const;
  bool hasPath() const;
  bool pathPending() const { return pending_; }
  // A stopped agent stands still (velocity 0, not even pushed by others) but keeps its path.
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped) { stopped_ = stopped; }
  Vec3 velocity() const;
  // Moves the agent to the mesh point nearest `position` without walking; the
  // destination, if any, is planned again from there.
  bool warp(Vec3 position);
  bool isOnNavMesh() const;

  void reflect(Reflector& r) override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavigationWorld;
  void clearRoute();

  bool stopped_ = false;
  // Run-time state, kept up by the world.
  NavigationWorld* world_ = nullptr;
  int slot_ = -1;         // place in the world's agent list
  int crowdIndex_ = -1;   // -1 while not on the mesh
  bool hasDestination_ = false;
  bool pending_ = false;
  bool hasPath_ = false;
  bool arrived_ = false;  // within the stopping distance: holds still until pushed away
  Vec3 destination_{0};
  Vec3 hold_{0};          // where a stopped agent stands
  // The last remaining distance worked out, and the corridor it was of: scripts ask
  // several times a frame, and walking the corridor's corners is not cheap.
  struct RemainingCache {
    uint64_t corridor = 0;  // 0: none
    float distance = 0;
  };
  mutable RemainingCache remaining_;
};

}  // namespace nw
