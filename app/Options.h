#pragma once
// The command line of the nightwave executable.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nw {

struct Options {
  bool headless = false;
  std::string scene;  // empty: build index 0
  std::optional<uint64_t> seed;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  double fps = 60;
  std::vector<std::string> sets;
  // Where each of `sets` came from when not the command line ("FILE:LINE: "), for messages.
  std::vector<std::string> setPlaces;
  std::string script;
  std::string dumpState;
  std::string saveDir;
  std::string logFile;
  std::string contentDir;
  // Replays: write one of this run, or play one (headless).
  std::string record;
  std::string replay;
  bool help = false;
  // The autoplay bot: on, when its run ends ("" for the default), days to play (0: no limit).
  bool bot = false;
  std::string botGoal;
  double botDays = 0;
  std::string botWeapons;  // "melee" or "any" ("" for the default, any)
  // The window's OpenGL: "es" (3.0, as on a phone), "desktop" (3.3 core), or "" for
  // whichever the machine has (desktop first).
  std::string gl;
  // Points kept clear at the window's left, top, right and bottom edges (a phone's
  // notch and rounded corners), beside what the system reports.
  std::array<float, 4> safeArea{};
  // Log the view's draw list when a level's world drops out of it (ViewWatch.h).
  bool watchView = false;
};

// Throws std::invalid_argument naming the option and what is wrong.
Options parseOptions(int argc, char** argv);
std::string usage();
std::string defaultSaveDir();

}  // namespace nw
