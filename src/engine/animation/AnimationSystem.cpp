#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace nw {

void AnimationSystem::add(Animator* a) { animators_.add(a); }

void AnimationSystem::remove(Animator* a) { animators_.remove(a); }

void AnimationSystem::animate(Scene&, float dt) {
  // A snapshot: events may spawn, disable or destroy animators while we walk.
  std::vector<Ref<Animator>> pass = animators_.slots();
  for (auto& r : pass) {
    Animator* a = r.get();
    if (a && a->hasStarted() && a->isActiveAndEnabled()) a->advance(dt);
  }
  animators_.compact();
}

void AnimationSystem::sceneUnloading(Scene&) { animators_.clear(); }

}  // namespace nw
