/*
 * Settles which body and colour to show: the drawn body stands unless the saved one is in range,
 * and a saved colour counts only together with a valid saved body.
 */
#include "player/ChosenHero.h"

#include "progression/CampaignRecord.h"
#include "progression/CampaignStanding.h"

namespace nw {

ChosenHero ChosenHero::of(const SettingsStore* store, int32_t drawn, int32_t heroes, int32_t colors) {
  ChosenHero hero{drawn, -1};
  if (!store) return hero;
  const auto character = savedInt(*store, campaign::kChosenCharacter);
  if (!character || *character < 0 || *character >= heroes) return hero;
  hero.character = *character;
  const auto color = savedInt(*store, campaign::kChosenColor);
  if (color && *color >= 0 && *color < colors) hero.color = *color;
  return hero;
}

}  // namespace nw
