/*
 * Compares the distance to the main camera with a range every update and switches the label to
 * match.
 */
#include "generation/ShowWhenNear.h"

#include "engine/ui/Text.h"

namespace nw {

void ShowWhenNear::reflect(Reflector& r) {
  r.pub("range", range);
  r.priv("viewer", viewer);
}

void ShowWhenNear::setUp() { viewer = findWithTag("MainCamera"); }

void ShowWhenNear::update() {
  auto* label = object().get<TextElement>();
  if (!label) return;
  // Looks again while there is no camera; until one is found the label stays hidden.
  if (!viewer) viewer = findWithTag("MainCamera");
  bool near = viewer && glm::distance(viewer->transform().position(), object().transform().position()) <= range;
  if (label->enabled() != near) label->setEnabled(near);
}

}  // namespace nw
