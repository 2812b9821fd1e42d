#pragma once
// Where the saved campaign stands, read back from the record: none begun, one
// under way at some boss, or one won. The record keeps no such flag, so it is
// told from what is there: a new campaign writes the player's name, and a boss
// index past the first can only come from bosses beaten (a level played without
// level select counts too). Level select builds CONTINUE and its warning on it.
//
// Also the record's saved look of the hero, for level select and the level: a
// key never written (a save from before heroes were kept) reads as nothing, not
// as hero 0, so callers can fall back to what they did without it.
#include <cstdint>
#include <optional>
#include <string>

namespace nw {

class SettingsStore;

struct CampaignStanding {
  enum class Kind { None, UnderWay, Finished };
  Kind kind = Kind::None;
  int32_t boss = 0;  // the stored index, counted from 0

  static CampaignStanding of(const SettingsStore& store);

  bool underWay() const { return kind == Kind::UnderWay; }
  bool finished() const { return kind == Kind::Finished; }
  // "boss 4 of 12": the step as a player counts it, from 1.
  std::string step() const;
};

// The integer stored under `key`, if one was ever written.
std::optional<int32_t> savedInt(const SettingsStore& store, const char* key);

}  // namespace nw
