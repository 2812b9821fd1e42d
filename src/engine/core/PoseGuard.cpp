/*
 * Names whose code is running, a component or a service, so that a refused pose can be logged with
 * its writer. Both globals are saved and put back together, so nested writers must end in reverse
 * order, as locals do.
 */
#include "engine/core/PoseGuard.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace nw {

namespace {
// One thread runs the frame; these name what it is running now.
const Component* gComponent = nullptr;
const char* gService = nullptr;
}  // namespace

PoseWriter::PoseWriter(const Component* c) : previousComponent_(gComponent), previousService_(gService) {
  gComponent = c;
  gService = nullptr;
}

PoseWriter::PoseWriter(const char* service) : previousComponent_(gComponent), previousService_(gService) {
  // current() tests the component first, so an outer one left set here would be blamed for the
  // service's writes.
  gComponent = nullptr;
  gService = service;
}

PoseWriter::~PoseWriter() {
  gComponent = previousComponent_;
  gService = previousService_;
}

std::string PoseWriter::current() {
  if (gComponent) return std::string(gComponent->typeName()) + " on " + gComponent->object().path();
  if (gService) return gService;
  return "code outside the frame";
}

void refusePose(Object& o, const char* what) {
  if (o.poseRefused_) return;
  o.poseRefused_ = true;
  Scene* scene = o.scene();
  if (!scene) return;
  scene->engine().log().line("pose: " + o.path() + ": " + PoseWriter::current() + " wrote a " + what +
                             " that is not a finite number; the object keeps its last good pose");
}

}  // namespace nw
