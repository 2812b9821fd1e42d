/*
 * Adds the generation component types to the one shared component registry.
 */
#include "generation/Register.h"

#include "engine/core/Registry.h"
#include "generation/CampaignGoal.h"
#include "generation/MainTerrain.h"
#include "generation/RandomGround.h"
#include "generation/Randomterrain.h"
#include "generation/ShowWhenNear.h"
#include "generation/TileRamps.h"
#include "generation/WeatherMotion.h"
#include "generation/WorldGenerator.h"

namespace nw {

// A new component in this folder needs its own add line here, with its header included above,
// before content can name it.
void registerGenerationComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<WorldGenerator>();
  r.add<Randomterrain>();
  r.add<RandomGround>();
  r.add<MainTerrain>();
  r.add<TileRamps>();
  r.add<CampaignGoal>();
  r.add<WeatherMotion>();
  r.add<ShowWhenNear>();
}

}  // namespace nw
