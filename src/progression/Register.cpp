/*
 * Adds four progression components to the shared registry, plus LevelSelect's static reflect and
 * reset functions, because its remembered choice belongs to no single instance.
 */
#include "progression/Register.h"

#include "engine/core/Registry.h"
#include "progression/CampaignMenu.h"
#include "progression/ChoiceCounter.h"
#include "progression/FinalScene.h"
#include "progression/LevelSelect.h"

namespace nw {

void registerProgressionComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<LevelSelect>();
  r.add<FinalScene>();
  r.add<ChoiceCounter>();
  r.add<CampaignMenu>();
  r.addStatics(LevelSelect::kTypeName, &LevelSelect::reflectStatics, &LevelSelect::resetStatics);
}

}  // namespace nw
