/*
 * Builds one run of the game from its options, drives it frame by frame and turns the outcome into
 * an exit status. run() keeps a strict order: options and files are checked, content is loaded and
 * validated, services are installed, a recorder or player is started, and only then is the first
 * scene loaded. Frames come from one of three loops: the replay's, the window's or runHeadless().
 * Whatever stops the game from starting goes through fail() and returns 2.
 */
#include "Run.h"

#include "Replays.h"

#include <chrono>
#include <iostream>
#include <sstream>

#include "bot/AttractMode.h"
#include "bot/AutoPlayer.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SetCheck.h"
#include "engine/content/StateDump.h"
#include "engine/core/Files.h"
#include "engine/core/Utf8.h"
#include "engine/settings/SettingsStore.h"
#include "game/GameSetup.h"
#ifdef NIGHTWAVE_HAS_WINDOW
#include "window/ViewWatch.h"
#include "window/WindowClient.h"
#endif

#ifndef NIGHTWAVE_CONTENT_DIR
#define NIGHTWAVE_CONTENT_DIR "content"
#endif

namespace nw {

namespace {

int fail(const std::string& message) {
  std::cerr << "nightwave: " << terminalText(message) << "\n";
  return 2;
}

// The remainder has nine digits at most, short enough to type back after --seed.
uint64_t clockSeed() {
  return uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ull;
}

void runHeadless(Engine& engine, const Options& o) {
  const float dt = float(1.0 / o.fps);
  while (!engine.quitRequested()) {
    // Both limits are tested before a frame, so --frames 0 plays none, and the first one reached
    // ends the run. The 1e-9 allows for rounding in the summed time: with --seconds 2, a clock at
    // 1.9999999995 already counts as 2 and no extra frame is played.
    if (o.frames && engine.time().frame >= *o.frames) break;
    if (o.seconds && engine.time().sinceStart >= *o.seconds - 1e-9) break;
    engine.frame(dt);
  }
}

// The autoplay bot, after the input services so that it feeds the controls before
// the game reads them. In the window without --bot it waits for the attract mode.
void installBot(Engine& engine, const Options& o) {
  AutoPlayer::Goal goal = o.headless ? AutoPlayer::Goal::Campaign : AutoPlayer::Goal::Endless;
  // The result is not checked: parseOptions() lets only the three known goal names through.
  if (!o.botGoal.empty()) AutoPlayer::parseGoal(o.botGoal, goal);
  // A headless run without --bot has no bot at all. That includes replays, which are headless and
  // refuse --bot.
  if (!o.bot && o.headless) return;
  auto bot = std::make_shared<AutoPlayer>(engine, goal, o.bot);
  bot->stopAfterDays(o.botDays);
  BotPilot::Weapons weapons = BotPilot::Weapons::Any;
  if (!o.botWeapons.empty()) BotPilot::parseWeapons(o.botWeapons, weapons);
  bot->fightWith(weapons);
  if (!o.bot) engine.addService(std::make_shared<AttractMode>(engine, *bot, std::filesystem::path(o.saveDir) / "demo"));
  engine.addService(bot);
}

// How the run's frames are timed, for its first line: a run at 30 frames a second
// and one at 60 do not play the same.
std::string frameRate(const Options& o) {
  // Comes first because prepare() makes a replay headless, and the lines below would then report
  // o.fps, which does not time a replay.
  if (!o.replay.empty()) return "frames timed as recorded";
  if (!o.headless) return "frames timed by the window";
  // A stream drops needless zeros: 60 gives "60", where std::to_string would give "60.000000".
  std::ostringstream s;
  s << o.fps << " frames a second";
  return s.str();
}

}  // namespace

int run(const Options& given) {
  registerAllComponents();
  // A copy, since prepare() rewrites the options for a replay. Everything below, the seed
  // included, must read o and not given.
  Options o = given;
  std::string contentDir = o.contentDir.empty() ? NIGHTWAVE_CONTENT_DIR : o.contentDir;
  // --record and --replay; a replay sets the options it was recorded with.
  ReplaySession replays;
  if (std::string error; !replays.prepare(o, contentDir, error)) return fail(error);
  uint64_t seed = o.seed ? *o.seed : clockSeed();
  Engine engine(seed);
  if (!o.logFile.empty() && o.logFile != "-")
    if (std::string why = whyNotWritable(o.logFile); !why.empty()) return fail("--log: " + o.logFile + " " + why);
  if (!o.logFile.empty() && !engine.log().open(o.logFile)) return fail("--log: cannot write " + o.logFile);
  // Checked now, though the file is written at the very end, so that a long run is not lost to a
  // bad path.
  if (!o.dumpState.empty())
    if (std::string why = whyNotWritable(o.dumpState); !why.empty()) return fail("--dump-state: " + o.dumpState + " " + why);
  // Printed so that a run seeded from the clock can be started again with --seed.
  std::cerr << "nightwave: seed " << seed << ", " << frameRate(o) << "\n";
  engine.log().line("seed " + std::to_string(seed) + ", " + frameRate(o));

  std::unique_ptr<ContentLibrary> lib;
  try {
    lib = std::make_unique<ContentLibrary>(contentDir);
    registerAssetKinds(*lib);
    // The inner try puts the place of a replayed --set before the message; the new exception is
    // then caught by the outer handler below. Overrides from the command line have no place, so
    // their message stays as it is.
    for (size_t i = 0; i < o.sets.size(); ++i) try {
        lib->addOverride(ContentLibrary::parseOverride(o.sets[i]));
      } catch (const std::invalid_argument& e) {
        throw std::invalid_argument((i < o.setPlaces.size() ? o.setPlaces[i] : "") + e.what());
      }
    lib->validateAll(engine);
  } catch (const std::invalid_argument& e) {
    return fail(e.what());
  } catch (const std::exception& e) {
    return fail(std::string("bad content: ") + e.what());
  }
  std::string first = o.scene.empty() ? (lib->buildOrder().empty() ? "" : lib->buildOrder()[0]) : o.scene;
  if (!lib->hasScene(first)) {
    std::string names;
    for (const std::string& n : lib->sceneNames()) names += (names.empty() ? "" : ", ") + n;
    return fail("--scene: no scene named \"" + first + "\" in " + contentDir + "/scenes (scenes: " +
                (names.empty() ? "none" : names) + ")");
  }

  // Declared after engine, so it is destroyed first and the reference to engine in its callback
  // stays valid.
  SettingsStore settings(o.saveDir);
  if (!settings.loadReport().empty()) {
    std::cerr << "nightwave: " << terminalText(settings.loadReport()) << "\n";
    engine.log().line(settings.loadReport());
  }
  // Said once when saving starts to fail; the game plays on with what it has in memory.
  settings.onSaveFailed = [&engine](const std::string& why) {
    std::cerr << "nightwave: progress could not be saved: " << terminalText(why) << "\n";
    engine.log().line("progress could not be saved: " + why);
  };
  engine.setSettings(&settings);
  engine.saveDir = o.saveDir;

  std::string error;
  if (!installServices(engine, o.script, error)) return fail(error);
  installBot(engine, o);
  if (!o.sets.empty()) engine.addService(std::make_shared<SetCheck>(*lib, &std::cerr));
#ifdef NIGHTWAVE_HAS_WINDOW
  if (o.watchView) engine.addService(std::make_shared<ViewWatch>(engine));
#else
  if (o.watchView) return fail("--watch-view needs the renderer's draw list, which this build leaves out");
#endif
  // After installServices(), because a recording asks the engine for its touch controls, and
  // before the first scene loads.
  if (!replays.start(engine, o, first, settings, error)) return fail(error);
#ifdef NIGHTWAVE_HAS_WINDOW
  std::unique_ptr<WindowClient> window;
  WindowSetup setup;
  setup.gl = o.gl == "es" ? WindowSetup::Gl::Es : o.gl == "desktop" ? WindowSetup::Gl::Desktop : WindowSetup::Gl::Any;
  setup.safeArea = {o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]};
  if (!o.headless && !(window = WindowClient::open(engine, setup, error))) return fail(error);
#else
  if (!o.headless) return fail("the window client is not available in this build; run with --headless");
#endif

  engine.setSceneSource(lib.get());
  try {
    engine.loadSceneNow(first);
  } catch (const std::exception& e) {
    return fail(std::string("scene \"") + first + "\" failed to load: " + e.what());
  }
  if (replays.playing())
    replays.play(engine);
#ifdef NIGHTWAVE_HAS_WINDOW
  else if (window)
    window->run({o.frames, o.seconds});
#endif
  else
    runHeadless(engine, o);
  const int replayStatus = replays.finish(engine);

  for (const std::string& e : engine.contentErrors()) std::cerr << "nightwave: content error: " << terminalText(e) << "\n";
  // A log or state dump that could not be written returns 1 at once, ahead of the replay's status
  // and of content errors.
  if (!engine.log().writeError().empty()) {
    std::cerr << "nightwave: --log: " << terminalText(o.logFile + ": " + engine.log().writeError()) << "\n";
    return 1;
  }
  if (!o.dumpState.empty() && !writeStateDump(engine, o.dumpState, error)) {
    std::cerr << "nightwave: --dump-state: " << terminalText(error) << "\n";
    return 1;
  }
  // The game played on past what the content got wrong; the run still says it did.
  if (replayStatus == 0 && !engine.contentErrors().empty()) return 2;
  return replayStatus;
}

}  // namespace nw
