/*
 * Drives the bot from two engine callbacks. sceneLoaded compares the new scene with the last one
 * to tell deaths, victories and campaign ends apart, and keeps the clocks for the log. frameStart
 * writes the status, then either passes the pilot's decision to the touch controls or lets them
 * go. The button flags remember what the bot holds down, so presses and releases go out as edges.
 */
#include "engine/input/UiInput.h"
#include "bot/AutoPlayer.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "engine/core/Scene.h"
#include "engine/graphics/DayNightCycle.h"
#include "engine/input/TouchControls.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "progression/CampaignRecord.h"

namespace nw {

namespace {

using campaign::kLevelScene;
using campaign::kLevelSelectScene;
using campaign::kVictoryScene;

std::string fixed(double v, int decimals = 1) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The fallback also keeps the result above zero, since status divides by it.
float dayLengthOf(const Scene& scene) {
  if (Object* o = scene.findWithTag("DayAndNight"))
    if (auto* cycle = o->get<DayNightCycle>(); cycle && cycle->dayLength > 0) return cycle->dayLength;
  return 240;
}

int liveEnemies(const Scene& scene) {
  int n = 0;
  for (Object* o : scene.findAllWithTag("TheEnemy"))
    if (o->activeInHierarchy() && !o->destroyRequested()) ++n;
  return n;
}

// Where the player stands, for following a run that goes wrong.
std::string where(const Scene& scene) {
  Object* body = scene.findWithTag("Player");
  if (!body || !body->activeInHierarchy()) return "";
  Vec3 p = body->transform().position();
  return " at " + fixed(p.x) + " " + fixed(p.z);
}

}  // namespace

int64_t residentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  // The second field of statm counts resident pages: 2560 pages of 4096 bytes give 10240 kB.
  return resident * int64_t(sysconf(_SC_PAGESIZE)) / 1024;
}

bool AutoPlayer::parseGoal(const std::string& name, Goal& out) {
  if (name == "victory") out = Goal::Victory;
  else if (name == "campaign") out = Goal::Campaign;
  else if (name == "endless") out = Goal::Endless;
  else return false;
  return true;
}

AutoPlayer::AutoPlayer(Engine& engine, Goal goal, bool active)
    : engine_(engine),
      goal_(goal),
      active_(active),
      pilot_([&engine](Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
        // The service is looked up at each call, not at construction. Without a mesh the answer is
        // false, and the pilot then heads straight for its target.
        NavigationWorld* nav = engine.service<NavigationWorld>();
        return nav && nav->hasNavMesh() && nav->calculatePath(from, to, corners);
      }),
      wallStart_(std::chrono::steady_clock::now()) {}

double AutoPlayer::wallSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

void AutoPlayer::say(const std::string& line) { engine_.log().line("bot: " + line, LogChannel::Bot); }

void AutoPlayer::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // Held buttons are released on either change, so none stays down when the controls change hands.
  letGo();
  pilot_.reset();
  lastScene_.clear();
  campaignPlayed_ = false;
  levelsWon_ = 0;
}

void AutoPlayer::sceneLoaded(Scene& scene) {
  const std::string& name = scene.name();
  const double game = engine_.time().gameTime, wall = wallSeconds();
  sceneSince_ = engine_.time().sinceStart;
  pilot_.reset();
  if (!active_) {
    // The scene is remembered even while inactive, though nothing is counted or logged.
    lastScene_ = name;
    return;
  }
  // The level loading right after itself is taken as a death. The level clocks are left alone, so
  // the time logged for a boss covers every try.
  if (name == kLevelScene && lastScene_ == kLevelScene) {
    ++deaths_;
    say("died; the level starts again (" + std::to_string(deaths_) + " deaths in this level)");
  } else if (name == kLevelScene) {
    // Coming from the victory scene, the level is the next one of the same campaign, and its clock
    // and win count run on. The negative start covers a run that opens directly in a level.
    if (lastScene_ == kLevelSelectScene || campaignGameStart_ < 0) {
      campaignGameStart_ = game;
      campaignWallStart_ = wall;
      levelsWon_ = 0;
    }
    levelGameStart_ = game;
    levelWallStart_ = wall;
    deaths_ = 0;
    // The stored boss index counts from 0, so a stored 0 is logged as boss 1.
    say("level for boss " + std::to_string(engine_.settings().getInt(campaign::kCurrentBoss) + 1) + " begins");
  } else if (name == kVictoryScene && lastScene_ == kLevelScene) {
    ++levelsWon_;
    campaignPlayed_ = true;
    say("boss " + std::to_string(engine_.settings().getInt(campaign::kCurrentBoss) + 1) + " beaten in " +
        fixed(game - levelGameStart_) + " s game time, " + fixed(wall - levelWallStart_, 2) + " s wall time, " +
        std::to_string(deaths_) + " deaths");
  } else if (name == kLevelSelectScene && lastScene_ == kVictoryScene && campaignPlayed_) {
    say("campaign over: " + std::to_string(levelsWon_) + " bosses in " + fixed(game - campaignGameStart_) +
        " s game time, " + fixed(wall - campaignWallStart_, 2) + " s wall time");
    if (goal_ == Goal::Campaign) engine_.requestQuit();
    campaignPlayed_ = false;
  }
  if (name == kVictoryScene && goal_ == Goal::Victory) engine_.requestQuit();
  lastScene_ = name;
}

void AutoPlayer::frameStart(Scene& scene) {
  if (!active_) return;
  status(scene);
  if (scene.name() == kLevelScene) play(scene);
  else letGo();
  if (scene.name() == kLevelSelectScene) atLevelSelect(scene);
}

void AutoPlayer::play(Scene& scene) {
  BotSight sight = BotSight::of(scene);
  // Unscaled time multiplied by the scale gives game seconds: a 0.02 s frame at half speed passes
  // 0.01, and at scale 0 the pilot's timers stand still.
  feed(pilot_.decide(sight, engine_.time().unscaledDeltaTime * engine_.time().timeScale));
}

void AutoPlayer::feed(const Thumbs& t) {
  TouchControls* touch = engine_.service<TouchControls>();
  if (!touch) return;
  touch->setAxis("Joystick", t.joystick);
  touch->setAxis("Touchpad", t.touchpad);
  // Fire is held, so only a change is sent.
  if (t.fire != fireDown_) t.fire ? touch->press("fireBtn") : touch->release("fireBtn");
  fireDown_ = t.fire;
  // A press lasts one frame: up again the frame after, then free to go down again.
  if (jumpDown_) touch->release("jumpBtn");
  // If the pilot asks for a jump three frames running, the button goes down, up and down again.
  jumpDown_ = t.jump && !jumpDown_;
  if (jumpDown_) touch->press("jumpBtn");
  if (altDown_) touch->release("altBtn");
  altDown_ = t.alt && !altDown_;
  if (altDown_) touch->press("altBtn");
}

void AutoPlayer::letGo() {
  // This runs each frame outside a level, so with no button held it only centres the two axes. The
  // full reset is kept for when the bot holds something.
  if (!fireDown_ && !jumpDown_ && !altDown_) {
    if (TouchControls* touch = engine_.service<TouchControls>()) {
      touch->setAxis("Joystick", Vec2(0));
      touch->setAxis("Touchpad", Vec2(0));
    }
    return;
  }
  if (TouchControls* touch = engine_.service<TouchControls>()) touch->reset();
  fireDown_ = jumpDown_ = altDown_ = false;
}

// Left waiting at level select (no script or player has started), the bot takes the
// hero on show and starts a campaign, as a player tapping the start button would,
// and says yes when asked whether a campaign under way may go.
void AutoPlayer::atLevelSelect(Scene& scene) {
  if (engine_.time().sinceStart - sceneSince_ < kStartWait) return;
  sceneSince_ = engine_.time().sinceStart;  // one tap per wait
  // The confirm button is looked for first. If tapping start brings it up, the next tap, one wait
  // later, answers it.
  Button* start = UiSystem::findButton(scene, "ConfirmNewCampaign");
  if (!start) start = UiSystem::findButton(scene, "StartGame");
  // Through the UI path every player action takes, so a recorded bot run replays.
  if (start) UiInput::click(*start);
}

void AutoPlayer::status(const Scene& scene) {
  const Time& time = engine_.time();
  // Adds the game time since the last status call, but only in a level. lastGameTime_ moves on in
  // every scene, so time spent in menus is not added later.
  if (scene.name() == kLevelScene) levelGameTime_ += time.gameTime - lastGameTime_;
  lastGameTime_ = time.gameTime;
  // With 2 days of 240 s each, the run ends after 480 game seconds in levels, summed over all
  // loads.
  if (stopDays_ > 0 && levelGameTime_ >= stopDays_ * dayLengthOf(scene) && scene.name() == kLevelScene) {
    say("played " + fixed(stopDays_, 1) + " days");
    nextStatus_ = 0;  // a last line for the end of the run
    engine_.requestQuit();
  }
  if (time.gameTime < nextStatus_) return;
  nextStatus_ = time.gameTime + kStatusEvery;
  const double wall = wallSeconds();
  const int64_t frames = time.frame - lastStatusFrame_;
  // Average wall time per frame since the last status line: 9 s over 600 frames gives 15 ms. No
  // new frames gives 0 instead of a division by zero.
  const double frameMs = frames > 0 ? (wall - lastStatusWall_) * 1000 / double(frames) : 0;
  lastStatusWall_ = wall;
  lastStatusFrame_ = time.frame;
  say("status game " + fixed(time.gameTime) + " level_days " + fixed(levelGameTime_ / dayLengthOf(scene), 3) +
      " scene " + scene.name() + " objects " + std::to_string(scene.objects().size()) + " enemies " +
      std::to_string(liveEnemies(scene)) + " rss_kb " + std::to_string(residentKilobytes()) + " frame_ms " +
      fixed(frameMs, 3) + where(scene) + " doing " + pilot_.doing());
}

}  // namespace nw
