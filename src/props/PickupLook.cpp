/*
 * Leaves a single child of a container active, and turns a pickup by an angle scaled to frame time
 * so that its pace does not depend on the frame rate.
 */
#include "props/PickupLook.h"

#include "engine/core/Engine.h"

namespace nw {

void showOnlyChild(const Component& owner, Object* container, int32_t shown, const char* what) {
  if (!container) return;
  for (size_t i = 0; i < container->childCount(); ++i) container->child(i)->setActive(false);
  if (Object* model = owner.childOf(container, shown, what)) model->setActive(true);
}

void turnPickup(Component& pickup) {
  pickup.object().transform().rotateLocal(kUp, kPickupTurnDegreesPerSecond * pickup.time().deltaTime);
}

}  // namespace nw
