/*
 * Turns the argument list into a checked Options, and holds the help text. parseOptions() walks
 * the arguments once, left to right, and checks each value as it is read; rules that span several
 * options wait until the walk is over, so the order of options does not matter to them. Bad input
 * ends in std::invalid_argument and no half-filled Options is returned. Later code leans on these
 * checks: installBot(), for one, does not look at whether its goal and weapon names parsed.
 */
#include "Options.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Limits.h"

namespace nw {

// Fixed text: its options, defaults and limits are not taken from parseOptions(), so a change
// there has to be written here by hand too.
std::string usage() {
  return "usage: nightwave [options]\n"
         "  --headless              no window and no sound device; fixed frame rate, as fast as it can\n"
         "  --scene NAME            the first scene (default: the first in the build order)\n"
         "  --seed N                seed of the random generator (default: from the clock)\n"
         "  --frames N              stop after N frames (up to a year's worth)\n"
         "  --seconds S             stop after S seconds of unscaled time (up to a year)\n"
         "  --fps N                 frame rate of a headless run (default 60)\n"
         "  --script FILE           timed input (press, hold, axis, click, type, key, quit)\n"
         "  --set NAME.Component.field=VALUE   set a field in every scene load, before set-up\n"
         "  --dump-state FILE       at exit, write the active scene as JSON\n"
         "  --save-dir DIR          folder of the settings store and screenshots\n"
         "  --log FILE              write the debug log lines there (- for standard output)\n"
         "  --content DIR           the content folder (default: the game's own)\n"
         "  --bot                   the autoplay bot plays (headless and in the window)\n"
         "  --bot-goal GOAL         when the bot's run ends: victory (the first boss beaten), campaign\n"
         "                          (back at level select; default headless) or endless (default in the window)\n"
         "  --bot-days N            end the bot's run after N days played in levels\n"
         "  --bot-weapons W         what the bot fights with: any (default) or melee (never the gun)\n"
         "  --record FILE           write a replay of this run (window or headless)\n"
         "  --replay FILE           play a replay headless, to the recorded end state\n"
         "  --gl es|desktop         the window's OpenGL: ES 3.0 (as on a phone) or desktop 3.3\n"
         "                          (default: the one the machine has)\n"
         "  --safe-area L,T,R,B     points the HUD and controls keep clear at each edge of the window\n"
         "  --watch-view            log frames of a level whose view lost the world, and each visit's fewest draws\n"
         "\n"
         "A --headless run without --frames, --seconds or a script that quits runs until it\n"
         "is stopped (Ctrl+C).\n";
}

// A variable that is set but empty counts as unset; otherwise an empty XDG_DATA_HOME would give
// "/nightwave", at the root of the disk. With only HOME=/home/me the result is
// /home/me/.local/share/nightwave. With neither, the folder is relative to where the game was
// started.
std::string defaultSaveDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/nightwave";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/nightwave";
  return "nightwave-data";
}

namespace {

template <class T>
T number(const std::string& opt, const std::string& v) {
  T out{};
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // pointer is compared as well: "60x" reads as 60 but leaves the x, and is refused. Empty text, a
  // leading space or plus sign, a value out of range for T, and a minus sign when T is unsigned
  // are refused too.
  if (ec != std::errc() || p != v.data() + v.size())
    throw std::invalid_argument(opt + ": expected a number, got \"" + v + "\"");
  return out;
}

// A replay brings the seed, the first scene, the --set values, the save and every
// frame's input and time: options that would change any of them are refused.
void checkReplayOptions(const Options& o) {
  if (o.replay.empty()) return;
  auto refuse = [](const char* option) {
    throw std::invalid_argument(std::string("--replay: ") + option + " cannot be used with it: the replay decides");
  };
  if (!o.record.empty()) refuse("--record");
  if (!o.script.empty()) refuse("--script");
  if (!o.scene.empty()) refuse("--scene");
  // The optionals are tested for being given, not for their value: --seed 0 is refused as well,
  // and so is --frames 0 below.
  if (o.seed) refuse("--seed");
  if (!o.sets.empty()) refuse("--set");
  if (o.frames || o.seconds) refuse("--frames and --seconds");
  if (!o.saveDir.empty()) refuse("--save-dir");
  if (o.bot) refuse("--bot");
}

// "L,T,R,B": four insets in points, none negative.
std::array<float, 4> safeInsets(const std::string& opt, const std::string& v) {
  std::array<float, 4> out{};
  size_t at = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // The first three insets end at the next comma, the last at the end of the text. For
    // "0,44,0,34" the pieces start at 0, 2, 5 and 7. A fifth value stays inside the last piece,
    // where its comma makes number() throw; an empty piece, as in "0,,0,0", throws there too.
    const size_t end = i + 1 < out.size() ? v.find(',', at) : v.size();
    if (end == std::string::npos)
      throw std::invalid_argument(opt + ": expected four insets in points, LEFT,TOP,RIGHT,BOTTOM, got \"" + v + "\"");
    out[i] = number<float>(opt, v.substr(at, end - at));
    if (!(out[i] >= 0 && out[i] <= 10000))
      throw std::invalid_argument(opt + ": an inset must be 0 to 10000 points, got \"" + v + "\"");
    at = end + 1;
  }
  return out;
}

}  // namespace

Options parseOptions(int argc, char** argv) {
  Options o;
  // Starts at 1, past the program's name. An option given twice keeps its last value, except
  // --set, which collects them all. --help does not end the walk, so a bad option after it is
  // still an error.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i on to it, so the loop does not read it as an option.
    // Whatever comes next is taken, dashes or not: in "--scene --headless" the scene is named
    // --headless.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + ": expects a value");
      return argv[++i];
    };
    // An empty name would quietly mean "no file" (or the current folder).
    auto path = [&]() -> std::string {
      std::string v = value();
      if (v.empty()) throw std::invalid_argument(a + ": expects a file or folder name, got an empty one");
      return v;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--seed") {
      o.seed = number<uint64_t>(a, value());
    } else if (a == "--frames") {
      std::string v = value();
      o.frames = number<int64_t>(a, v);
      // A year at the highest frame rate: a count beyond it is a run no one can wait for.
      if (*o.frames < 0 || *o.frames > limits::kRunFrames)
        throw std::invalid_argument("--frames: expected a count from 0 to " + std::to_string(limits::kRunFrames) +
                                    " (a year at " + std::to_string(int(limits::kMaxFps)) + " fps), got " + v);
    } else if (a == "--seconds") {
      std::string v = value();
      o.seconds = number<double>(a, v);
      if (!(*o.seconds >= 0 && *o.seconds <= limits::kRunSeconds))  // also refuses inf and nan
        throw std::invalid_argument("--seconds: expected 0 to " + std::to_string(int64_t(limits::kRunSeconds)) +
                                    " seconds (a year), got " + v);
    } else if (a == "--fps") {
      o.fps = number<double>(a, value());
      // The lower bound also keeps the headless frame time, 1 / fps, finite and at most one
      // second.
      if (!(o.fps >= 1 && o.fps <= limits::kMaxFps)) throw std::invalid_argument("--fps: expected a rate from 1 to 1000");
    } else if (a == "--set") {
      o.sets.push_back(value());
    } else if (a == "--script") {
      o.script = path();
    } else if (a == "--dump-state") {
      o.dumpState = path();
    } else if (a == "--save-dir") {
      o.saveDir = path();
    } else if (a == "--log") {
      o.logFile = path();
    } else if (a == "--content") {
      o.contentDir = path();
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--watch-view") {
      o.watchView = true;
    } else if (a == "--bot-goal") {
      o.botGoal = value();
      if (o.botGoal != "victory" && o.botGoal != "campaign" && o.botGoal != "endless")
        throw std::invalid_argument("--bot-goal: expected victory, campaign or endless, got \"" + o.botGoal + "\"");
    } else if (a == "--bot-days") {
      o.botDays = number<double>(a, value());
      if (!(o.botDays > 0)) throw std::invalid_argument("--bot-days: expected a number of days above 0");
    } else if (a == "--bot-weapons") {
      o.botWeapons = value();
      if (o.botWeapons != "melee" && o.botWeapons != "any")
        throw std::invalid_argument("--bot-weapons: expected melee or any, got \"" + o.botWeapons + "\"");
    } else if (a == "--record") {
      o.record = path();
    } else if (a == "--replay") {
      o.replay = path();
    } else if (a == "--gl") {
      o.gl = value();
      if (o.gl != "es" && o.gl != "desktop") throw std::invalid_argument("--gl: expected es or desktop, got \"" + o.gl + "\"");
    } else if (a == "--safe-area") {
      o.safeArea = safeInsets(a, value());
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      throw std::invalid_argument("unknown option \"" + a + "\"");
    }
  }
  // Must come before the default save folder is filled in: after it, saveDir would not be empty
  // and a replay would be refused for a --save-dir nobody gave.
  checkReplayOptions(o);
  if (o.saveDir.empty()) o.saveDir = defaultSaveDir();
  // Checked after the loop so that --bot may stand before or after the options that need it. The
  // message names just one of them: goal first, then days, then weapons.
  if (!o.bot && (!o.botGoal.empty() || o.botDays > 0 || !o.botWeapons.empty()))
    throw std::invalid_argument(std::string(!o.botGoal.empty() ? "--bot-goal" : o.botDays > 0 ? "--bot-days" : "--bot-weapons") +
                                ": needs --bot");
  return o;
}

}  // namespace nw
