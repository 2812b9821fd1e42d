#pragma once
// A pose that is not a number (or is infinite) spreads: a parent's NaN reaches every
// child, a camera's blanks the whole view, a body's poisons the physics broadphase.
// Transforms refuse such a write: the object keeps its last good pose, and the first
// refusal on each object is logged with the object's path, what was written and who
// wrote it (the component whose step was running, or the engine service).
//
// The writer is whatever the frame is running now; a PoseWriter marks it for the
// span of one call. Nested writers (a set-up that spawns, a service that calls a
// component) restore the outer one when they end.
#include <string>

#include "engine/core/Math.h"

namespace nw {

class Component;
class Object;

class PoseWriter {
 public:
  explicit PoseWriter(const Component* c);
  explicit PoseWriter(const char* service);
  ~PoseWriter();
  PoseWriter(const PoseWriter&) = delete;
  PoseWriter& operator=(const PoseWriter&) = delete;

  // "FirstPersonExample on Level/Player", "PhysicsWorld", or "code outside the frame".
  static std::string current();

 private:
  const Component* previousComponent_;
  const char* previousService_;
};

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(Quat q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

// Says, once per object, that `what` ("position", "rotation", "scale") was refused.
void refusePose(Object& o, const char* what);

}  // namespace nw
