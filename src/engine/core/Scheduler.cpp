#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Methods.h"
#include "engine/core/Object.h"

namespace nw {

void Scheduler::invoke(Component& c, const std::string& method, double now, float delay) {
  calls_.push_back({Ref<Component>(&c), &c, method, now + std::max(0.0f, delay), -1.0f, ++seq_});
}

void Scheduler::invokeRepeating(Component& c, const std::string& method, double now, float firstDelay,
                                float interval) {
  calls_.push_back({Ref<Component>(&c), &c, method, now + std::max(0.0f, firstDelay), std::max(0.0f, interval), ++seq_});
}

void Scheduler::cancel(const Component& c, const std::string& method) {
  for (auto& call : calls_)
    if (call.owner == &c && (method.empty() || call.method == method)) call.cancelled = true;
}

bool Scheduler::isInvoking(const Component& c, const std::string& method) const {
  for (auto& call : calls_)
    if (!call.cancelled && call.owner == &c && call.method == method && call.target.get()) return true;
  return false;
}

void Scheduler::startRoutine(Component& c, Routine r, double now) {
  auto routine = std::make_unique<Routine>(std::move(r));
  float wait = routine->resume();  // runs at once up to its first wait
  if (wait < 0) return;
  routines_.push_back({Ref<Component>(&c), std::move(routine), now + double(wait), ++seq_});
}

void Scheduler::run(double now) {
  // Calls due now, in due order; a repeating call due several times in a long frame
  // catches up so that game time, not frame rate, sets how often it runs.
  for (int guard = 0; guard < 1000; ++guard) {
    Call* next = nullptr;
    for (auto& call : calls_)
      if (!call.cancelled && call.due <= now && (!next || call.due < next->due || (call.due == next->due && call.seq < next->seq)))
        next = &call;
    if (!next) break;
    Component* c = next->target.get();
    if (!c) {
      next->cancelled = true;
      continue;
    }
    std::string method = next->method;
    if (next->interval < 0) {
      next->cancelled = true;
    } else {
      next->due += std::max(double(next->interval), 1e-4);
      next->seq = ++seq_;
    }
    callMethod(*c, method);  // may schedule more; `next` is not used after this
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || c.target.empty(); });

  std::vector<RoutineRun> due;
  for (auto& r : routines_)
    if (r.due <= now || r.owner.empty()) due.push_back(std::move(r));
  std::erase_if(routines_, [](const RoutineRun& r) { return !r.routine; });
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& r : due) {
    Component* c = r.owner.get();
    if (!c || !c->object().activeInHierarchy()) continue;  // a routine ends with its object
    float wait = r.routine->resume();
    if (wait >= 0) {
      r.due = now + double(wait);
      r.seq = ++seq_;
      routines_.push_back(std::move(r));
    }
  }
}

void Scheduler::clear() {
  calls_.clear();
  routines_.clear();
}

}  // namespace nw
