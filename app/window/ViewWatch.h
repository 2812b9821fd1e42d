#pragma once
// --watch-view: after every frame, culls the ground's renderers against the main
// camera's view the way the renderer culls (no OpenGL) and watches the view of a level
// for the world dropping out of it. Wherever its player stands and looks, a
// level shows some of its ground (the plane, the tiles); that is its floor, and a frame
// in which no part of the ground survives the view's culling is a frame of the void
// (the hero and the gun alone, in the sky's colour). Each stretch of such frames is
// logged where it starts ("view: ..."), and when a scene is left or the run ends the
// frames without the ground are counted, with the fewest batches and parts of the
// frames it gathered whole (every kSampleEvery-th, and the first of each stretch of
// the void: gathering it all costs more than a sanitized frame), so a long run or a
// replay says in one line per visit whether the world ever left the screen.
//
// Headless runs and replays use it as well as the window: the count needs no display.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"

namespace nw {

class ViewWatch : public EngineService {
 public:
  static constexpr int64_t kSampleEvery = 30;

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
