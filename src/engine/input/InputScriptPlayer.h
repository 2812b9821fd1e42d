#pragma once
// Plays an InputScript into the running game. In every frameStart it fires the
// actions whose time has come (time <= Time::sinceStart, the unscaled clock,
// which already includes the frame being started), so slowing the game down
// does not stretch a script.
//
// Buttons and keys go into the TouchControls and Keyboard services; a press lasts
// into the next frame and a hold until the first frame at or after its end, never
// less than one frame. Overlapping holds of one button keep it down until the last
// ends. An axis reports its value every frame of its run and (0, 0) in the first
// frame after; when runs on one axis overlap, the one started last wins.
//
// click and type look the object up by name in the active scene (UiSystem). While
// the pause menu is open, click picks one of its entries instead ("click Resume"),
// and `key escape` opens and closes it as the Esc key does in the window. A
// missing object, entry or service, or a button or field that cannot take input
// right now, does not stop the run: it is said on the terminal and written to the
// log with the script's file and line (for example
// `script: run.script:12: no button on "PlayButton"`), and the script goes on, so
// one stale line in a long recorded run costs that action only. A method the
// button calls that does not exist is a content error, as for any click.
//
// The engine sets a new scene up before a frame's input arrives, so an action in
// a scene's first frame already finds the scene's objects set up.
#include <iosfwd>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"

namespace nw {

class TouchControls;
class Keyboard;

class InputScriptPlayer : public EngineService {
 public:
  // Problems go to the log and to `terminal` (nullptr: the log only).
  InputScriptPlayer(Engine& engine, InputScript script, std::ostream* terminal);
  InputScriptPlayer(Engine& engine, InputScript script);

  void frameStart(Scene& scene) override;
  // Every action fired and every press, hold and axis run over.
  bool finished() const;

 private:
  // Holds end before new actions fire in a frame, so even one shorter than a
  // frame is down for the frame it started in.
  // A control held by several holds at once goes up when the last of them ends;
  // holds wait in order of their end, so ending one never looks at the others.
  struct Held {
    double until;
    uint64_t order;  // holds ending together end in the order they began
    bool key;        // a keyboard key, else a touch button
    std::string name;
    bool operator>(const Held& o) const { return until != o.until ? until > o.until : order > o.order; }
  };
  // Axis runs are set after the frame's actions fire, so each remembers its first
  // frame to report at least once.
  struct AxisRun {
    std::string name;
    Vec2 value;
    double until;
    int64_t since;
  };

  void endHolds(double now);
  void fire(const ScriptAction& a, Scene& scene, int64_t frame);
  void startHold(bool key, const std::string& name, double until);
  void driveAxes(double now, int64_t frame);
  void click(Scene& scene, const ScriptAction& a);
  void clickMenu(const ScriptAction& a);
  void type(Scene& scene, const ScriptAction& a);
  TouchControls* touch(const ScriptAction& a);
  Keyboard* keyboard(const ScriptAction& a);
  void say(const ScriptAction& a, const std::string& what);

  Engine& engine_;
  InputScript script_;
  std::ostream* terminal_;
  size_t next_ = 0;
  std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held_;
  std::map<std::pair<bool, std::string>, int> holders_;  // control -> holds on it
  uint64_t holdsBegun_ = 0;
  std::vector<AxisRun> axisRuns_;
  std::vector<std::string> drivenAxes_;  // axes the script set last frame
};

}  // namespace nw
