#pragma once
// What the bot sees of a level, taken fresh each frame the way a player takes in the
// screen: where the player stands and looks, the life and power on the heads-up
// display, whether the gun or a melee weapon is in hand, the enemies about (and
// which of them the goal label names), the food and weapons lying around, and the
// named terrain tiles. Everything is found through the scene's tags, so the bot
// never holds a pointer into the scene past the frame it looked.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nw {

class Scene;

struct SeenEnemy {
  Vec3 position{0};
  int32_t life = 0;
  float size = 1;        // the enemy's scale: night waves grow with the days
  bool isGoal = false;   // the campaign boss the goal label names
  bool attacking = false;
};

struct SeenPlayer {
  Vec3 position{0};
  Vec3 forward{0, 0, 1};     // the body's heading
  Vec3 eye{0};               // the main camera
  Vec3 lookDirection{0, 0, 1};
  int32_t life = 0;
  int32_t minerals = 0;
  bool gunArmed = false;     // the gun is in hand
  bool meleeWeapon = false;  // a picked-up weapon is in hand
  bool idle = false;         // standing unarmed: the gun can be drawn
  bool gunIdle = false;      // standing armed: the gun can be put away
  bool attacking = false;    // a swing or a shot is playing
  bool dying = false;
};

struct BotSight {
  std::optional<SeenPlayer> player;  // none outside a level, or before it has set up
  std::vector<SeenEnemy> enemies;    // alive ones only
  std::vector<Vec3> food;
  std::vector<Vec3> weapons;
  std::vector<Vec3> tiles;           // in the order the location names count them
  std::string goalName;              // "" when the label names no boss
  float dayLength = 240;             // game seconds of the level's day
  float timeOfDay = 0;
  int32_t day = 0;

  static BotSight of(const Scene& scene);

  const SeenEnemy* goal() const;
  // The closest enemy to `from` within `range` (any enemy when range <= 0).
  const SeenEnemy* nearestEnemy(Vec3 from, float range) const;
};

// The boss name in a goal label such as "Campaign boss 1 of 12: defeat Rotking (life ...".
std::string goalNameIn(const std::string& label);

}  // namespace nw
