#pragma once
// The share of the window's width and height the 3-D scene is drawn at (the HUD is
// always drawn at the window's own resolution). Fixed, it stays where the player put
// it. Adaptive, it watches how long each frame's work takes against the display's
// frame period: when the middle of a run of frames is late it steps down, as far as
// the pixels it must shed; when even a step up would leave the middle of a run well
// inside the period it steps up. Where the swap waits for the display, a frame on
// time measures a whole period and shows no room: after a few runs on time it tries a
// step up all the same, and each try that turns out late makes it wait twice as long
// before the next. Deciding on the median of a run keeps a single hitch (a level
// load, a save) from moving it, and starting a fresh run after every change lets the
// new size show in the timings before the next decision. Values are whole
// twentieths, so the drawing buffers are remade only when it really moves.
#include <vector>

namespace nw {

class RenderScale {
 public:
  static constexpr float kLowest = 0.5f;
  static constexpr float kStep = 0.05f;
  static constexpr int kRun = 30;  // frames behind each decision
  // A frame this much of the period or less has room for a step up; one over the
  // period is late.
  static constexpr double kRoom = 0.8;
  // Late is a tenth past the period: a display's wait measures a whole period, and
  // more by its jitter.
  static constexpr double kLate = 1.1;
  // Runs on time before a step up is tried, at first and at the most.
  static constexpr int kFirstTry = 4;
  static constexpr int kLongestWait = 32;

  // Settings store value: 0 adapts, 50 .. 100 fixes the scale in percent.
  static RenderScale fromPercent(int percent);

  void fix(float scale);
  void adapt();
  bool adaptive() const { return adaptive_; }
  float value() const { return value_; }

  // The last frame's work took `seconds` where the display shows one every `period`.
  // Returns true when the scale changed.
  bool frameTook(double seconds, double period);

 private:
  static float snapped(float scale);
  void startOver();
  float value_ = 1;
  bool adaptive_ = true;
  std::vector<double> run_;
  int onTime_ = 0;          // runs on time since the last change
  int wait_ = kFirstTry;    // runs on time before the next try
  bool trying_ = false;     // the last step up was a try
};

}  // namespace nw
