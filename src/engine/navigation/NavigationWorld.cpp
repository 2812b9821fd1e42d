#include "engine/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <type_traits>

#include "engine/graphics/Camera.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/SourceGeometry.h"

namespace nw {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the headers pass polygon refs as unsigned int");

namespace {

constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 255;     // the crowd's corridors hold 256
constexpr int kMaxStraight = 256;
constexpr float kRetargetReach = 8.0f;  // a destination moved less than this slides the path's end along
constexpr float kArrivalSlack = 0.05f;  // the crowd creeps up on the exact end; closer than this is there
constexpr float kResumeSlack = 0.25f;   // pushed this much past the stopping distance, it walks back
constexpr float kTurnMinSpeed = 0.1f;

float dist(const float* a, const float* b) { return dtVdist(a, b); }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

// Along the crowd's look-ahead corners to the path's end; infinity when the end is
// not among them yet.
float cornersLeft(const dtCrowdAgent& ag) {
  if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
    return std::numeric_limits<float>::infinity();
  float d = dist(ag.npos, ag.cornerVerts);
  for (int i = 1; i < ag.ncorners; ++i) d += dist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
  return d;
}

void zeroVelocity(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
}

// A fingerprint of where a corridor starts, where it ends and the polygons it crosses
// (never 0).
uint64_t corridorKey(const dtPathCorridor& c) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t size) {  // a word at a time: sizes are whole words
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i + 4 <= size; i += 4) {
      uint32_t w;
      std::memcpy(&w, b + i, 4);
      h = (h ^ w) * 1099511628211ull;
    }
  };
  mix(c.getPos(), 3 * sizeof(float));
  mix(c.getTarget(), 3 * sizeof(float));
  mix(c.getPath(), size_t(c.getPathCount()) * sizeof(dtPolyRef));
  return h | 1;
}

// Along the corridor's corners to its end.
float straightLength(const dtNavMeshQuery& query, const dtPathCorridor& c) {
  float straight[kMaxStraight * 3];
  int n = 0;
  query.findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), straight, nullptr, nullptr, &n,
                               kMaxStraight);
  if (n == 0) return dist(c.getPos(), c.getTarget());
  float d = dist(c.getPos(), straight);
  for (int i = 1; i < n; ++i) d += dist(&straight[(i - 1) * 3], &straight[i * 3]);
  if (n == kMaxStraight) d += dist(&straight[(n - 1) * 3], c.getTarget());
  return d;
}

dtObstacleAvoidanceParams avoidance(int quality) {
  static const unsigned char kSamples[4][3] = {{5, 1, 1}, {5, 2, 1}, {5, 2, 2}, {7, 2, 3}};  // divs, rings, depth
  dtObstacleAvoidanceParams p;
  p.velBias = 0.5f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  const unsigned char* s = kSamples[std::clamp(quality, 0, 3)];
  p.adaptiveDivs = s[0];
  p.adaptiveRings = s[1];
  p.adaptiveDepth = s[2];
  return p;
}

}  // namespace

struct NavigationWorld::Detour {
  NavMeshPtr mesh;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolys);

  ~Detour() { release(); }
  void release() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    crowd = nullptr;
    query = nullptr;
    mesh.reset();
  }
};

NavigationWorld::NavigationWorld(NavigationSettings settings)
    : settings_(std::move(settings)), dt_(std::make_unique<Detour>()) {}

NavigationWorld::~NavigationWorld() {
  for (NavMeshAgent* a : agents_) {
    a->world_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

void NavigationWorld::report(const std::string& line) const {
  if (scene_) scene_->engine().log().line("navigation: " + line);
}

// ---- scene hooks ----

void NavigationWorld::sceneLoaded(Scene& scene) {
  scene_ = &scene;
  ready_ = false;
  unsaidFailure_.clear();
}

void NavigationWorld::sayFailure() {
  if (!unsaidFailure_.empty()) report(std::exchange(unsaidFailure_, std::string()));
}

void NavigationWorld::sceneReady(Scene& scene) {
  scene_ = &scene;
  ready_ = true;
  rebuild();
}

void NavigationWorld::sceneUnloading(Scene&) {
  dropMesh();
  scene_ = nullptr;
  ready_ = false;
}

void NavigationWorld::dropMesh() {
  for (NavMeshAgent* a : agents_) detach(*a);
  dt_->release();
}

bool NavigationWorld::hasNavMesh() const { return dt_->crowd != nullptr; }

bool NavigationWorld::rebuild() {
  if (!scene_) return false;
  dropMesh();
  lastError_.clear();
  stepsToSteer_ = 0;
  farTurn_ = 0;
  NavGeometry geometry = collectNavGeometry(*scene_, settings_.mesh.agentMaxSlope);
  for (const std::string& w : geometry.warnings) report(w);
  dt_->mesh = buildNavMesh(geometry, settings_.mesh, info_, lastError_);
  if (!lastError_.empty()) {
    // A scene that offers no ground to walk on (a menu, scenery only) needs no mesh:
    // that is said only once an agent is there to need one. Ground the build
    // refuses is said at once.
    unsaidFailure_ = scene_->name() + ": " + lastError_;
    if (geometry.walkableSources > 0 || !agents_.empty()) sayFailure();
  }
  if (!dt_->mesh) return false;

  dt_->query = dtAllocNavMeshQuery();
  dt_->crowd = dtAllocCrowd();
  // The crowd files its agents in a grid of squares three times this radius wide, and
  // an agent looking for neighbours takes the first 32 it finds there, square by
  // square from one corner, before it picks the nearest six. With squares much wider
  // than the agents, a crowd closing on one point fills them past 32: agents then
  // "see" strangers across the square instead of the ones they stand in, and walk
  // into each other until hundreds stand on the same spot. Squares one and a half
  // agent-widths across keep the nearest in view. (Larger agents still work: the
  // radius only sizes the grid and the search for the mesh under a lost agent.)
  if (!dt_->query || dtStatusFailed(dt_->query->init(dt_->mesh.get(), kQueryNodes)) || !dt_->crowd ||
      !dt_->crowd->init(settings_.maxAgents, settings_.mesh.agentRadius, dt_->mesh.get())) {
    lastError_ = "Detour could not set up the crowd for " + std::to_string(settings_.maxAgents) + " agents";
    report(lastError_);
    dt_->release();
    return false;
  }
  dtObstacleAvoidanceParams avoid = avoidance(settings_.avoidanceQuality);
  dt_->crowd->setObstacleAvoidanceParams(0, &avoid);
  for (NavMeshAgent* a : agents_) attach(*a);
  return true;
}

bool NavigationWorld::snap(Vec3 p, float radius, float* out, unsigned int* ref, Reach reach) const {
  if (!dt_->query) return false;
  const float extents[3] = {radius, radius, radius};
  *ref = 0;
  if (dtStatusFailed(dt_->query->findNearestPoly(&p.x, extents, &dt_->filter, ref, out)) || *ref == 0) return false;
  return reach == Reach::Box || dist(&p.x, out) <= radius;
}

bool NavigationWorld::findNearest(Vec3 point, float radius, Vec3& out) const {
  float p[3];
  unsigned int ref;
  if (!snap(point, radius, p, &ref)) return false;
  out = vec(p);
  return true;
}

bool NavigationWorld::calculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
  corners.clear();
  float start[3], end[3];
  unsigned int startRef, endRef;
  if (!snap(from, settings_.destinationRadius, start, &startRef) || !snap(to, settings_.destinationRadius, end, &endRef))
    return false;
  int n = 0;
  dtStatus s = dt_->query->findPath(startRef, endRef, start, end, &dt_->filter, dt_->path.data(), &n, kMaxPathPolys);
  if (dtStatusFailed(s) || n == 0) return false;
  if (dt_->path[size_t(n - 1)] != endRef) dt_->query->closestPointOnPoly(dt_->path[size_t(n - 1)], end, end, nullptr);
  std::vector<float> straight(kMaxStraight * 3);
  int count = 0;
  dt_->query->findStraightPath(start, end, dt_->path.data(), n, straight.data(), nullptr, nullptr, &count, kMaxStraight);
  for (int i = 0; i < count; ++i) corners.push_back(vec(&straight[size_t(i) * 3]));
  return count > 0;
}

// ---- agents joining and leaving ----

void NavigationWorld::addAgent(NavMeshAgent& a) {
  a.world_ = this;
  a.slot_ = int(agents_.size());
  agents_.push_back(&a);
  if (dt_->crowd)
    attach(a);
  else if (ready_)
    sayFailure();
}

void NavigationWorld::removeAgent(NavMeshAgent& a) {
  if (a.world_ != this || a.slot_ < 0) return;
  detach(a);
  NavMeshAgent* last = agents_.back();
  agents_[size_t(a.slot_)] = last;
  last->slot_ = a.slot_;
  agents_.pop_back();
  a.slot_ = -1;
  a.world_ = nullptr;
}

namespace {

// Within [lo, hi]; NaN reads as lo.
float held(float v, float lo, float hi) { return v >= lo ? std::min(v, hi) : lo; }

dtCrowdAgentParams crowdParams(const NavMeshAgent& a, float maxSpeed, const NavigationSettings& s) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  // Content is checked at load; code may still set anything, and Detour's neighbour
  // search walks a grid as wide as the radius.
  const float radius = held(a.radius, 0.01f, NavMeshAgent::kMaxRadius);
  p.radius = radius;
  p.height = held(a.height, 0.01f, NavMeshAgent::kMaxHeight);
  // The crowd changes velocities only in its own steps: as much at once as the agent
  // gains over all the steps until the next.
  p.maxAcceleration = held(a.acceleration, 0, NavMeshAgent::kMaxAcceleration) * float(std::max(1, s.steerSteps));
  p.maxSpeed = held(maxSpeed, 0, NavMeshAgent::kMaxSpeed);
  p.collisionQueryRange = std::max(s.neighbourRange, radius * 2);
  p.pathOptimizationRange = radius * 30;
  p.separationWeight = 2;
  // No topology optimisation: its short searches judge routes by polygon edge
  // midpoints, and on open ground two ways round a wall can swap back and forth.
  // Paths are planned in full whenever the destination changes instead.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
  if (s.avoidanceQuality > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

}  // namespace

bool NavigationWorld::attach(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0 || !dt_->crowd) return a.crowdIndex_ >= 0;
  a.hasPath_ = false;
  a.arrived_ = false;
  Vec3 feet = a.object().transform().position() - Vec3(0, a.baseOffset, 0);
  float pos[3];
  unsigned int ref;
  // Within reach on each axis: a body dropped onto a grove or a roof, where the mesh
  // has a hole, lands on the nearest open ground a few steps aside, not in mid-air.
  if (!snap(feet, settings_.attachRadius, pos, &ref, Reach::Box)) {
    report(a.object().path() + ": NavMeshAgent is more than " + std::to_string(settings_.attachRadius) +
           " from the navigation mesh and stays off it");
    a.pending_ = false;
    return false;
  }
  dtCrowdAgentParams p = crowdParams(a, a.speed, settings_);
  int idx = dt_->crowd->addAgent(pos, &p);
  if (idx < 0) {
    report(a.object().path() + ": NavMeshAgent left out, the crowd is full (" + std::to_string(settings_.maxAgents) + ")");
    a.pending_ = false;
    return false;
  }
  a.crowdIndex_ = idx;
  a.pending_ = a.hasDestination_;  // planned from where it now stands
  place(a, pos, Vec3(0), 0);
  return true;
}

void NavigationWorld::detach(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0 && dt_->crowd) dt_->crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.hasPath_ = false;
  a.arrived_ = false;
}

// ---- what agents ask ----

bool NavigationWorld::requestDestination(NavMeshAgent& a, Vec3 target) {
  if (!dt_->crowd) {
    if (ready_) return false;  // the scene is up and has no mesh
    a.destination_ = target;   // planned once the mesh exists
    a.hasDestination_ = a.pending_ = true;
    return true;
  }
  float pos[3];
  unsigned int ref;
  if (a.crowdIndex_ < 0 || !snap(target, settings_.destinationRadius, pos, &ref)) return false;
  a.destination_ = vec(pos);
  a.hasDestination_ = a.pending_ = true;
  a.arrived_ = false;
  return true;
}

void NavigationWorld::resetPath(NavMeshAgent& a) {
  a.hasDestination_ = a.pending_ = a.hasPath_ = a.arrived_ = false;
  if (a.crowdIndex_ < 0 || !dt_->crowd) return;
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
  dt_->crowd->resetMoveTarget(a.crowdIndex_);
  ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
}

float NavigationWorld::remainingDistance(const NavMeshAgent& a, float limit) const {
  if (a.pending_) return std::numeric_limits<float>::infinity();
  if (!a.hasPath_ || a.crowdIndex_ < 0 || !dt_->crowd) return 0;
  const dtCrowdAgent* ag = dt_->crowd->getAgent(a.crowdIndex_);
  const dtPathCorridor& c = ag->corridor;
  // The corners run from the corridor's position to its target, so the path is no
  // shorter than the straight line; the margin covers the sum's rounding.
  const float straight = dist(c.getPos(), c.getTarget());
  if (straight > limit + 1e-3f * (1 + limit)) return straight;
  const uint64_t key = corridorKey(c);
  if (a.remaining_.corridor == key) return a.remaining_.distance;
  a.remaining_ = {key, straightLength(*dt_->query, c)};
  return a.remaining_.distance;
}


Vec3 NavigationWorld::velocity(const NavMeshAgent& a) const {
  if (a.crowdIndex_ < 0 || !dt_->crowd) return Vec3(0);
  return vec(dt_->crowd->getAgent(a.crowdIndex_)->vel);
}

bool NavigationWorld::onMesh(const NavMeshAgent& a) const {
  return a.crowdIndex_ >= 0 && dt_->crowd && dt_->crowd->getAgent(a.crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavigationWorld::warp(NavMeshAgent& a, Vec3 position) {
  a.object().transform().setPosition(position + Vec3(0, a.baseOffset, 0));
  if (!dt_->crowd) return false;
  detach(a);
  return attach(a);
}

// ---- the crowd step ----

void NavigationWorld::physicsStep(Scene& scene, float dt) {
  if (!dt_->crowd) return;
  const Camera* camera = Camera::main(scene);
  hasFocus_ = camera && settings_.farTurns > 1;
  if (hasFocus_) focus_ = camera->position();
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) prepare(*a);
  if (stepsToSteer_ > 0) {
    --stepsToSteer_;
    for (NavMeshAgent* a : agents_)
      if (a->crowdIndex_ >= 0) walkOn(*a, dt);
  } else {
    stepsToSteer_ = std::max(1, settings_.steerSteps) - 1;
    steerCrowd(dt);
  }
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) settle(*a, dt);
}

bool NavigationWorld::isFar(const NavMeshAgent& a) const {
  if (!hasFocus_) return false;
  const float* p = dt_->crowd->getAgent(a.crowdIndex_)->npos;
  const float dx = p[0] - focus_.x, dz = p[2] - focus_.z;
  return dx * dx + dz * dz > settings_.farRange * settings_.farRange;
}

// Far agents whose turn it is not sit the step out as Detour agents that are not
// walking: still in its grid, so the others steer round them and push off them, but
// given no corners, no velocity and no push of their own. They walk on as between
// crowd steps.
void NavigationWorld::steerCrowd(float dt) {
  resting_.clear();
  const int turns = std::max(1, settings_.farTurns);
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0 || a->crowdIndex_ % turns == farTurn_ || !isFar(*a)) continue;
    dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a->crowdIndex_);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
    ag->state = DT_CROWDAGENT_STATE_OFFMESH;
    resting_.push_back(a);
  }
  farTurn_ = (farTurn_ + 1) % turns;
  dt_->crowd->update(dt, nullptr);
  for (NavMeshAgent* a : resting_) {
    dt_->crowd->getEditableAgent(a->crowdIndex_)->state = DT_CROWDAGENT_STATE_WALKING;
    walkOn(*a, dt);
  }
}

// A step between the crowd's: on at the velocity it chose, kept on the mesh as it
// would keep it.
void NavigationWorld::walkOn(NavMeshAgent& a, float dt) {
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
  if (a.stopped_ || ag->state != DT_CROWDAGENT_STATE_WALKING || dtVlenSqr(ag->vel) == 0) return;
  float next[3];
  dtVmad(next, ag->npos, ag->vel, dt);
  ag->corridor.movePosition(next, dt_->query, &dt_->filter);
  dtVcopy(ag->npos, ag->corridor.getPos());
}

void NavigationWorld::prepare(NavMeshAgent& a) {
  if (a.pending_) planPath(a);
  applyParams(a);
  if (a.stopped_) {
    dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
    a.hold_ = vec(ag->npos);
    zeroVelocity(*ag);
  }
}

void NavigationWorld::planPath(NavMeshAgent& a) {
  a.pending_ = false;
  a.arrived_ = false;
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
  float end[3];
  unsigned int endRef;
  if (!snap(a.destination_, settings_.destinationRadius, end, &endRef)) {
    resetPath(a);
    return;
  }
  a.destination_ = vec(end);
  if (a.hasPath_ && retarget(a, end, endRef)) return;

  int n = 0;
  dtStatus s = dt_->query->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, end, &dt_->filter, dt_->path.data(),
                                    &n, kMaxPathPolys);
  if (dtStatusFailed(s) || n == 0) {
    resetPath(a);
    return;
  }
  float target[3];
  dtVcopy(target, end);
  const bool partial = dt_->path[size_t(n - 1)] != endRef;
  if (partial) dt_->query->closestPointOnPoly(dt_->path[size_t(n - 1)], end, target, nullptr);
  // Planned here rather than by the crowd's own queue, which would spread long paths
  // over several steps; the crowd takes the finished corridor as its own.
  dt_->crowd->requestMoveTarget(a.crowdIndex_, endRef, end);
  ag->corridor.setCorridor(target, dt_->path.data(), n);
  ag->boundary.reset();
  ag->partial = partial;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetReplanTime = 0;
  a.hasPath_ = true;
}

// Chasers re-aim at a target that moved a little: sliding the path's end over the
// mesh is far cheaper than a new search and gives the same corridor.
bool NavigationWorld::retarget(NavMeshAgent& a, const float* target, unsigned int targetRef) {
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial || dist(target, ag->targetPos) > kRetargetReach)
    return false;
  if (std::abs(target[1] - ag->targetPos[1]) > settings_.mesh.agentClimb) return false;  // another floor: search
  if (!ag->corridor.moveTargetPosition(target, dt_->query, &dt_->filter)) return false;
  const float* moved = ag->corridor.getTarget();
  if (ag->corridor.getLastPoly() != targetRef || dtVdist2D(moved, target) > 0.01f) return false;  // blocked on the way
  ag->targetRef = targetRef;
  dtVcopy(ag->targetPos, target);
  return true;
}

void NavigationWorld::applyParams(NavMeshAgent& a) {
  const dtCrowdAgent* ag = dt_->crowd->getAgent(a.crowdIndex_);
  float maxSpeed = a.speed;
  if (a.stopped_ || a.arrived_) {
    maxSpeed = 0;
  } else if (a.autoBraking && a.stoppingDistance > 0 && a.hasPath_) {
    float left = cornersLeft(*ag) - a.stoppingDistance;
    if (left < maxSpeed * maxSpeed) maxSpeed = std::min(maxSpeed, std::sqrt(2 * a.acceleration * std::max(left, 0.0f)));
  }
  dtCrowdAgentParams p = crowdParams(a, std::max(maxSpeed, 0.0f), settings_);
  // Steered once in farTurns crowd steps, a far agent gains as much at once as over all of them.
  if (isFar(a)) p.maxAcceleration *= float(std::max(1, settings_.farTurns));
  // Sampling velocities only pays off with someone to avoid: a lone agent follows
  // its corridor, which already keeps it off the walls.
  if (ag->nneis == 0) p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
  const dtCrowdAgentParams& q = ag->params;
  if (p.radius != q.radius || p.height != q.height || p.maxAcceleration != q.maxAcceleration ||
      p.maxSpeed != q.maxSpeed || p.updateFlags != q.updateFlags || p.collisionQueryRange != q.collisionQueryRange)
    dt_->crowd->updateAgentParameters(a.crowdIndex_, &p);
}

void NavigationWorld::settle(NavMeshAgent& a, float dt) {
  dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a.crowdIndex_);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) return;
  if (a.stopped_) {
    if (dtVdist2DSqr(ag->npos, &a.hold_.x) > 0) {
      ag->corridor.movePosition(&a.hold_.x, dt_->query, &dt_->filter);
      dtVcopy(ag->npos, ag->corridor.getPos());
    }
    zeroVelocity(*ag);
  } else if (a.hasPath_) {
    float left = cornersLeft(*ag);
    float stopAt = std::max(a.stoppingDistance, kArrivalSlack);
    if (left <= stopAt) {
      a.arrived_ = true;
      zeroVelocity(*ag);
    } else if (a.arrived_ && left > stopAt + kResumeSlack) {
      a.arrived_ = false;
    }
  }
  place(a, ag->npos, vec(ag->vel), dt);
}

void NavigationWorld::place(NavMeshAgent& a, const float* pos, Vec3 velocity, float dt) {
  Transform& t = a.object().transform();
  t.setPosition(vec(pos) + Vec3(0, a.baseOffset, 0));
  Vec3 dir(velocity.x, 0, velocity.z);
  float speed = glm::length(dir);
  if (!a.updateRotation || a.angularSpeed <= 0 || speed < kTurnMinSpeed || dt <= 0) return;
  dir /= speed;
  Vec3 facing = t.forward();
  facing.y = 0;
  facing = glm::length(facing) < 1e-3f ? dir : glm::normalize(facing);
  if (glm::dot(facing, dir) > 0.99999f) return;  // already facing the way it walks
  t.setRotation(lookRotation(rotateTowards(facing, dir, glm::radians(a.angularSpeed) * dt, 0)));
}

}  // namespace nw
