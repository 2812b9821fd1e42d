/*
 * Adds the Animator type to the shared component registry when called.
 */
#include "engine/animation/Register.h"

#include "engine/animation/Animator.h"
#include "engine/core/Registry.h"

namespace nw {

void registerAnimationComponents() { ComponentRegistry::instance().add<Animator>(); }

}  // namespace nw
