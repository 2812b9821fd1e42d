/*
 * Switches the object's MeshRenderer off while the main camera is within range, ignoring height;
 * while no camera is found it stays shown.
 */
#include "props/HideWhenClose.h"

#include "engine/graphics/MeshRenderer.h"

namespace nw {

void HideWhenClose::reflect(Reflector& r) {
  r.pub("range", range);
  r.priv("viewer", viewer);
}

void HideWhenClose::setUp() { viewer = findWithTag("MainCamera"); }

void HideWhenClose::update() {
  auto* shown = object().get<MeshRenderer>();
  if (!shown) return;
  if (!viewer) viewer = findWithTag("MainCamera");
  bool close = false;
  if (viewer) {
    Vec3 d = viewer->transform().position() - object().transform().position();
    close = d.x * d.x + d.z * d.z <= range * range;
  }
  // Equal values mean the renderer is in the wrong state, so it is set only on a change.
  if (shown->enabled() == close) shown->setEnabled(!close);
}

}  // namespace nw
