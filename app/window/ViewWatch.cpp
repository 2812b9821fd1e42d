/*
 * Counts a level's frames in which no ground renderer passes the culling, and logs them. Loading a
 * scene resets the figures of the visit, and unloading or destruction writes its summary. The
 * ground test runs on each ready frame of a level, the full draw list only on some.
 */
#include "ViewWatch.h"

#include "engine/core/Scene.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameSetup.h"

namespace nw {

namespace {

bool groundInView(const Scene& scene, const glm::mat4& viewProjection) {
  for (const char* tag : {"ThePlane", "theGround"})
    for (Object* ground : scene.findAllWithTag(tag))
      if (auto* mr = ground->get<MeshRenderer>(); mr && mr->isActiveAndEnabled() && DrawList::inView(*mr, viewProjection))
        return true;
  return false;
}

}  // namespace

ViewWatch::~ViewWatch() { summary(); }

void ViewWatch::sceneLoaded(Scene& scene) {
  scene_ = scene.name();
  level_ = scene.findWithTag("ThePlane") != nullptr;
  inVoid_ = false;
  // The largest value lets the first sampled frame replace both minimums.
  fewestDraws_ = fewestParts_ = SIZE_MAX;
  frames_ = 0;
}

void ViewWatch::frameOver(Scene& scene) {
  if (!level_ || !engine_.sceneIsReady()) return;
  // The fixed 16:9 aspect keeps the result independent of a window's shape.
  const FrameView view = viewOf(scene, 16.0f / 9.0f);
  const glm::mat4 viewProjection = view.projection * view.view;
  const bool voidFrame = !groundInView(scene, viewProjection);
  ++frames_;
  if (voidFrame) ++below_;
  const bool startOfVoid = voidFrame && !inVoid_;
  inVoid_ = voidFrame;
  // With kSampleEvery at 30 this samples frames 1, 31, 61 and so on. As frames_ is already raised,
  // a visit's first counted frame is sampled, so the minimums are set before a summary prints
  // them.
  if (!startOfVoid && frames_ % kSampleEvery != 1) return;
  DrawList list;
  list.build(scene, float(engine_.time().sinceStart));
  list.arrange(viewProjection, view.eye, DrawList::Detail{});
  const size_t draws = list.nonEmptyBatches(), parts = list.instanceCount();
  // On a tie the earlier frame number stays.
  if (draws < fewestDraws_) {
    fewestDraws_ = draws;
    fewestAt_ = engine_.time().frame;
  }
  fewestParts_ = std::min(fewestParts_, parts);
  if (startOfVoid)
    engine_.log().line("view: " + scene_ + " frame " + std::to_string(engine_.time().frame) + ": " +
                       std::to_string(draws) + " batches, " + std::to_string(parts) + " parts in view, none of the ground");
}

void ViewWatch::sceneUnloading(Scene&) {
  summary();
  level_ = false;
}

void ViewWatch::summary() {
  if (!level_ || frames_ == 0) return;
  engine_.log().line("view: " + scene_ + ": " + std::to_string(frames_) + " frames, fewest " +
                     std::to_string(fewestDraws_) + " batches (frame " + std::to_string(fewestAt_) + "), fewest " +
                     std::to_string(fewestParts_) + " parts; " + std::to_string(below_) +
                     " frames without the ground since the start");
  // Keeps a second call from logging the same visit again.
  frames_ = 0;
}

}  // namespace nw
