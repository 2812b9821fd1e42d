/*
 * Adds AudioSource to the shared component registry when called, not during static initialisation.
 */
#include "engine/audio/Register.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"

namespace nw {

void registerAudioComponents() { ComponentRegistry::instance().add<AudioSource>(); }

}  // namespace nw
