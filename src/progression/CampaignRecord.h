#pragma once
// The campaign record: the keys of the saved-settings store that carry a campaign
// from one scene load (and one run of the game) to the next. Every component that
// reads or writes the record names its keys through here, so a typo cannot split
// one value into two.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace nw::campaign {

// Every key, listed in the order a new campaign writes them.
inline constexpr const char* kChosenCharacter = "chosenCharacter";
inline constexpr const char* kChosenColor = "chosenColor";
inline constexpr const char* kGameTarget = "gameTarget";
inline constexpr const char* kPlayerName = "PlayerName";  // the only string key
inline constexpr const char* kLifeCount = "lifeCount";
inline constexpr const char* kLevelReached = "levelReached";
inline constexpr const char* kHumanSaved = "HumanSaved";
inline constexpr const char* kDravonelLife = "DravonelLife";
inline constexpr const char* kPlayerExperience = "playerExperience";
inline constexpr const char* kCurrentBoss = "CurrentBoss";
inline constexpr const char* kPoints = "Points";

// Values a new campaign starts from.
inline constexpr int32_t kNewGameTarget = 10;
inline constexpr int32_t kNewLifeCount = 2;
inline constexpr int32_t kNewLevelReached = 1;
inline constexpr int32_t kNewHumanSaved = 0;
inline constexpr int32_t kNewPlayerExperience = 1;
inline constexpr int32_t kNewCurrentBoss = 0;
inline constexpr int32_t kNewPoints = 0;

// One campaign is twelve bosses, indices 0 to 11; reaching index 12 ends it.
inline constexpr int32_t kBossCount = 12;

// The life figure stored beside each boss index. An index edited far past the
// campaign would overflow 32 bits; the figure stops at the limit instead.
inline constexpr int32_t bossLife(int32_t bossIndex) {
  const int64_t life = 1000 + 200 * int64_t(bossIndex);
  return int32_t(std::clamp<int64_t>(life, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The index after `bossIndex`; the largest index stays where it is rather than wrap.
inline constexpr int32_t nextBoss(int32_t bossIndex) {
  return bossIndex == std::numeric_limits<int32_t>::max() ? bossIndex : bossIndex + 1;
}

// Whether a level exists for the index: anything else (only a store edited from
// outside holds one) sends the player back to level select.
inline constexpr bool inCampaign(int32_t bossIndex) { return bossIndex >= 0 && bossIndex < kBossCount; }

// Scenes the campaign moves between by name.
inline constexpr const char* kLevelScene = "Level1";
inline constexpr const char* kLevelSelectScene = "LevelSelect";
inline constexpr const char* kVictoryScene = "Victory";

}  // namespace nw::campaign
