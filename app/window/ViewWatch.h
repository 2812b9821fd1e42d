#pragma once
// --watch-view: after every frame, gathers what the renderer would draw through the
// main camera (the same draw list and view culling, no OpenGL) and watches the view of
// a level for the world dropping out of it. Wherever its player stands and looks, a
// level shows some of its ground (the plane, the tiles); that is its floor, and a frame
// in which no part of the ground survives the view's culling is a frame of the void
// (the hero and the gun alone, in the sky's colour). Each stretch of such frames is
// logged where it starts ("view: ..."), and when a scene is left or the run ends the
// fewest batches and parts its frames showed are logged, so a long run or a replay
// says in one line per visit whether the world ever left the screen.
//
// Headless runs and replays use it as well as the window: the count needs no display.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"

namespace nw {

class ViewWatch : public EngineService {
 public:
  explicit ViewWatch(Engine& engine) : engine_(engine) {}
  ~ViewWatch() override;

  void sceneLoaded(Scene& scene) override;
  void frameOver(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;

  // Frames without the ground since the start, over every level visit.
  int64_t framesWithoutGround() const { return below_; }

 private:
  void summary();

  Engine& engine_;
  std::string scene_;
  bool level_ = false;
  bool inVoid_ = false;
  size_t fewestDraws_ = SIZE_MAX, fewestParts_ = SIZE_MAX;
  int64_t fewestAt_ = 0, frames_ = 0, below_ = 0;
};

}  // namespace nw
