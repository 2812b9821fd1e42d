#pragma once
// Timed routines: a component method written as a coroutine that waits in game
// seconds between its steps.
//
//   nw::Routine ShootLaser() {
//     line->enabled = true;
//     co_await nw::Wait{laserDuration};
//     line->enabled = false;
//   }
//   ...  startRoutine(ShootLaser());
#include <coroutine>
#include <exception>
#include <utility>

namespace nw {

struct Wait {
  float seconds;
};

class Routine {
 public:
  struct promise_type {
    float wait = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    std::suspend_always await_transform(Wait w) {
      wait = w.seconds;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  // Runs to the next wait; returns the seconds to wait, or a negative number when done.
  float resume() {
    if (!h_ || h_.done()) return -1;
    h_.promise().wait = 0;
    h_.resume();
    return h_.done() ? -1.0f : h_.promise().wait;
  }

 private:
  Handle h_;
};

}  // namespace nw
