#pragma once
// A recorded run of input for --script FILE: one action per line, at a time in
// unscaled seconds since the start of the run.
//
//   # comments start with '#'; blank lines are fine; lines may come in any order
//   0.5  press jumpBtn            down this frame, up the next (fireBtn, jumpBtn, altBtn)
//   1    hold fireBtn 2           held from 1 s for 2 s (down in its first frame)
//   2    axis Joystick 0 1 3      reports (0, 1) every frame for 3 s, then (0, 0)
//   4    click PlayButton         clicks the Button on the object named PlayButton
//   5    type NameField Ada Lovelace
//   5    type NameField "  # quoted: \"keeps\" spaces, '#' and \\ "
//   6    key f1                   keyboard key down this frame, up the next
//   9    quit
//
// `type` takes the rest of the line as the text, exactly (inner spaces, quotes and
// backslashes included), up to a '#' comment and without trailing spaces. To type
// leading or trailing spaces, a '#', or nothing at all, quote the text: inside
// "..." only \" and \\ are escapes, and nothing but a comment may follow it.
// Actions of equal time keep the order of their lines.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nw {

struct ScriptAction {
  enum class Verb { Press, Hold, Axis, Click, Type, Key, Quit };
  double time = 0;
  Verb verb = Verb::Quit;
  std::string name;     // button, axis, object or key
  Vec2 value{0};        // axis
  double duration = 0;  // hold, axis
  std::string text;     // type
  int line = 0;
};

const char* verbName(ScriptAction::Verb v);

class InputScript {
 public:
  // The script, or nullopt with every problem found, one per line, as
  // "FILE:LINE: what is wrong".
  static std::optional<InputScript> parse(const std::string& text, const std::string& fileName, std::string& error);
  // Reads and parses a file; an unreadable file is an error too.
  static std::optional<InputScript> load(const std::filesystem::path& path, std::string& error);

  // In the order they fire: by time, then by line.
  const std::vector<ScriptAction>& actions() const { return actions_; }
  // As given to parse(), for messages that point at a line.
  const std::string& fileName() const { return fileName_; }

 private:
  std::vector<ScriptAction> actions_;
  std::string fileName_;
};

}  // namespace nw
