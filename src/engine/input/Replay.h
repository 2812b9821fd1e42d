#pragma once
// A replay: what one run needs to be played again, frame by frame. Text, one
// record per line, so a damaged file can be pointed at by line:
//
//   nightwave-replay 1                      format and version
//   seed 1234                               the random generator's seed
//   content 9c0f3e2a71d4b655                identity of the content folder (folderIdentity)
//   scene "LevelSelect"                     the first scene
//   save-dir "/home/ada/.local/share/nightwave"   where the run saved (screenshot names)
//   store {"Name":"Ada","Level":2}          the settings store as the run found it
//   set "Player.PlayerMove.speed=3"         each --set of the run, in order (none or more)
//   buttons fireBtn jumpBtn altBtn          the touch controls, in the order frames give them
//   axes Joystick Touchpad
//   f 0.016666668 010 0 1 0.25 0            a frame: its time, ButtonState bits per button,
//                                           then x y per axis, as the frame read them
//   k space 3                               a key the frame read as held or changing (bits)
//   a before click "NextPlayer"             a UI action of that frame: "before" it ran
//   a in type "NameField" "Ada"             (the window's UI, between frames) or "in" it
//   a in open-menu                          (a script); click, type, open-menu, close-menu,
//   a before menu "Resume"                  menu ENTRY
//   e "/home/ada/.../screenshot1.png" 0     whether a file was there when the game asked
//   p 3f09a1c2d4e5b607                      the state's pulse at the frame's end (every
//                                           kPulseEvery frames: statePulse)
//   end 600 5b1e0c97d24aa310 77f3a2c90e1b4d58   frames, end state, checksum
//
// Names and texts are quoted; inside quotes \" \\ \n \r \t and \xHH are escapes. Numbers
// are written so they read back to the same float. The checksum (Fnv1a of every
// byte before the end line) makes an edit or a damaged file show; the end state is
// the Fnv1a of the state dump when the recording ended, which the replay must match.
// The pulses let a replay that goes another way stop where it parts from the
// recording, not hours later at the end. Version 1 files, from before pulses, still play.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/TouchControls.h"

namespace nw {

class Engine;

struct ReplayAction {
  enum class When { BeforeFrame, InFrame };
  enum class Verb { Click, Type, OpenMenu, CloseMenu, MenuEntry };
  When when = When::InFrame;
  Verb verb = Verb::Click;
  std::string name;  // object (click, type) or menu entry
  std::string text;  // type
  bool operator==(const ReplayAction&) const = default;
};

struct ReplayFrame {
  float dt = 0;  // unscaled seconds
  TouchControls::Reading controls;
  std::vector<std::pair<std::string, uint8_t>> keys;  // in name order
  std::vector<ReplayAction> actions;                  // in the order they happened
  std::vector<std::pair<std::string, bool>> files;    // what the game asked of the disk, in order
  std::string pulse;                                  // statePulse at its end, or "" when not taken
  int line = 0;                                       // in the file it was read from
};

struct ReplayHeader {
  uint64_t seed = 0;
  std::string content;
  std::string scene;
  std::string saveDir;
  nlohmann::json store = nlohmann::json::object();  // key -> integer or string
  std::vector<std::string> sets;
  std::vector<int> setLines;  // the line of each set, for messages about it
  ControlLayout controls;
};

class Replay {
 public:
  static constexpr int kVersion = 2;
  static constexpr int kOldestVersion = 1;
  static constexpr int64_t kPulseEvery = 60;  // frames: a second at 60 fps

  ReplayHeader header;
  std::vector<ReplayFrame> frames;
  std::string endState;

  // The replay, or nullopt with "FILE:LINE: what is wrong" (the first problem).
  static std::optional<Replay> parse(std::string_view text, const std::string& fileName, std::string& error);
  static std::optional<Replay> load(const std::filesystem::path& path, std::string& error);

  // The lines of a replay, each ending in '\n'; a recorder writes them as the run goes.
  static std::string headerText(const ReplayHeader& h);
  static std::string frameText(const ReplayFrame& f);
  static std::string endText(int64_t frames, const std::string& endState, uint64_t checksum);
};

// The end state a replay records and checks: the Fnv1a of the state dump's text.
std::string endStateOf(const nlohmann::ordered_json& dump);

// A cheap fingerprint of the running game, taken every kPulseEvery frames: the scene,
// the clocks, the random generator's next draw, and every object's identity, activity
// and position. Far less than a dump, and enough to see a run part from its recording.
std::string statePulse(const Engine& engine);

}  // namespace nw
