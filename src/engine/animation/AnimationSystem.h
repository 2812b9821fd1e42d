#pragma once
// Advances every live animator once per frame, in the engine's animate pass (after
// per-frame steps and scheduled calls). Animators join in onEnable and leave in
// onDisable; one that joins during the pass (spawned by an event) waits for the next
// frame, and one that has not had its set-up yet waits for it.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/JoinList.h"
#include "engine/core/Ref.h"

namespace nw {

class Animator;

class AnimationSystem : public EngineService {
 public:
  void add(Animator* a);
  void remove(Animator* a);
  size_t count() const { return animators_.size(); }

  void animate(Scene& scene, float dt) override;
  void sceneUnloading(Scene& scene) override;

 private:
  JoinList<Animator> animators_;
};

}  // namespace nw
