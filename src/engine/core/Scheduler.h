#pragma once
// Calls of component methods by name, once after a delay or repeating, and timed
// routines. Everything counts in game time and is dropped once its component is
// destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace nw {

class Engine;

class Scheduler {
 public:
  explicit Scheduler(Engine& e) : engine_(e) {}
  void invoke(Component& c, const std::string& method, double now, float delay);
  void invokeRepeating(Component& c, const std::string& method, double now, float firstDelay, float interval);
  void cancel(const Component& c, const std::string& method);  // empty method: every call of c
  bool isInvoking(const Component& c, const std::string& method) const;
  void startRoutine(Component& c, Routine r, double now);
  // Runs what is due at `now`, in order of due time, then of scheduling.
  void run(double now);
  void clear();
  size_t pendingCount() const { return calls_.size() + routines_.size(); }

 private:
  struct Call {
    Ref<Component> target;
    const Component* owner;  // identity for cancel, never dereferenced
    std::string method;
    double due;
    float interval;  // < 0: once
    uint64_t seq;
    bool cancelled = false;
  };
  struct RoutineRun {
    Ref<Component> owner;
    std::unique_ptr<Routine> routine;
    double due;
    uint64_t seq;
  };
  Engine& engine_;
  std::vector<Call> calls_;
  std::vector<RoutineRun> routines_;
  uint64_t seq_ = 0;
};

}  // namespace nw
