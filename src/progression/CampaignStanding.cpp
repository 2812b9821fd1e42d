/*
 * Works out the standing from two stored values, the boss index and the player's name, and offers
 * an integer lookup that tells an absent key from a stored 0.
 */
#include "progression/CampaignStanding.h"

#include "engine/settings/SettingsStore.h"
#include "progression/CampaignRecord.h"

namespace nw {

std::optional<int32_t> savedInt(const SettingsStore& store, const char* key) {
  const auto& values = store.values();
  auto it = values.find(key);
  // A value of another type, such as text or a fraction, also counts as absent.
  if (it == values.end() || !it->is_number_integer()) return std::nullopt;
  return store.getInt(key);
}

CampaignStanding CampaignStanding::of(const SettingsStore& store) {
  namespace k = campaign;
  CampaignStanding s;
  s.boss = store.getInt(k::kCurrentBoss);
  const bool begun = store.getString(k::kPlayerName).has_value() || s.boss > k::kNewCurrentBoss;
  if (!begun || s.boss < 0) return s;  // a negative index was edited in: nothing to go on with
  // Index 11 is still under way; 12 is finished.
  s.kind = k::inCampaign(s.boss) ? Kind::UnderWay : Kind::Finished;
  return s;
}

std::string CampaignStanding::step() const {
  // Widening before the addition keeps the largest index from overflowing.
  return "boss " + std::to_string(int64_t(boss) + 1) + " of " + std::to_string(campaign::kBossCount);
}

}  // namespace nw
