/*
 * Holds at most one reference per animator and advances a copy of the list each frame, so add and
 * remove may run mid-pass.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace nw {

void AnimationSystem::add(Animator* a) {
  if (!a) return;
  for (auto& r : animators_)
    if (r.get() == a) return;
  animators_.emplace_back(a);
}

void AnimationSystem::remove(Animator* a) {
  std::erase_if(animators_, [a](const Ref<Animator>& r) { return r.get() == a || r.empty(); });
}

void AnimationSystem::animate(Scene&, float dt) {
  // A snapshot: events may spawn, disable or destroy animators while we walk.
  std::vector<Ref<Animator>> pass = animators_;
  for (auto& r : pass) {
    Animator* a = r.get();
    // Tested at each animator's turn, not when the copy is made, so one that an earlier animator's
    // event disabled or destroyed is skipped this frame.
    if (a && a->hasStarted() && a->isActiveAndEnabled()) a->advance(dt);
  }
  std::erase_if(animators_, [](const Ref<Animator>& r) { return r.empty(); });
}

void AnimationSystem::sceneUnloading(Scene&) { animators_.clear(); }

}  // namespace nw
