#pragma once
// The autoplay bot: each frame, before the game reads its controls, it looks at the
// scene (BotSight), lets its pilot decide (BotPilot) and feeds the touch controls by
// name, as a thumb on the screen would. It touches nothing else of the game, except
// the start button of level select when it is left waiting there.
//
// Across scenes: in a level it plays; in the victory scene it lets go; at level
// select it starts a new campaign after a short wait. It writes what happens to the
// log, one "bot: ..." line each: every level with its boss, every death, every boss
// beaten with the game time and wall time it took, and a status line every
// `kStatusEvery` seconds of game time (day count, objects, live enemies, resident
// memory, frame cost) for long runs to plot.
//
// Its goal says when a run is over: after the first victory, after the campaign
// (back at level select), or never (a soak, the attract mode's demo).
#include <chrono>
#include <cstdint>
#include <string>

#include "bot/BotPilot.h"
#include "engine/core/Engine.h"

namespace nw {

class AutoPlayer : public EngineService {
 public:
  enum class Goal { Victory, Campaign, Endless };
  // "victory", "campaign" or "endless"; false for anything else.
  static bool parseGoal(const std::string& name, Goal& out);

  static constexpr double kStatusEvery = 10;   // game seconds between status lines
  static constexpr double kStartWait = 2;      // seconds at level select before starting

  AutoPlayer(Engine& engine, Goal goal, bool active = true);

  // The attract mode lends the bot the controls and takes them back.
  void setActive(bool active);
  // Ends the run once this many days of the level's cycle have been played (0: never).
  void stopAfterDays(double days) { stopDays_ = days; }
  bool active() const { return active_; }
  const BotPilot& pilot() const { return pilot_; }
  void fightWith(BotPilot::Weapons w) { pilot_.fightWith(w); }

  void sceneLoaded(Scene& scene) override;
  void frameStart(Scene& scene) override;

 private:
  void play(Scene& scene);
  void feed(const Thumbs& t);
  void letGo();
  void atLevelSelect(Scene& scene);
  void atVictory();
  void status(const Scene& scene);
  void say(const std::string& line);
  double wallSeconds() const;

  Engine& engine_;
  Goal goal_;
  bool active_;
  BotPilot pilot_;
  // Edges of the pressed-this-frame buttons go up in the frame after.
  bool jumpDown_ = false, altDown_ = false, fireDown_ = false;
  std::string lastScene_;
  double sceneSince_ = 0;       // unscaled time the scene started
  // The level being played: game and wall time it started (first load), deaths.
  double levelGameStart_ = 0;
  double levelWallStart_ = 0;
  int deaths_ = 0;
  int levelsWon_ = 0;
  double campaignGameStart_ = -1;
  double campaignWallStart_ = 0;
  bool campaignPlayed_ = false;
  // Status lines.
  double levelGameTime_ = 0;    // game seconds spent in levels, over every load
  double nextStatus_ = 0;
  double lastStatusWall_ = 0;
  int64_t lastStatusFrame_ = 0;
  double lastGameTime_ = 0;
  double stopDays_ = 0;
  std::chrono::steady_clock::time_point wallStart_;
};

// Resident memory of this process in kilobytes (0 where the system does not say).
int64_t residentKilobytes();

}  // namespace nw
