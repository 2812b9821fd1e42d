#pragma once
// The game in a window: SDL2 for the window, events, touch and gamepads; OpenGL 3.3
// for the scene; Dear ImGui for the scene's UI, the on-screen controls and the
// pause menu; OpenAL for sound. It runs the same Engine::frame as the headless
// runner, with the real time between frames, and draws after each frame.
//
//   std::unique_ptr<WindowClient> window;
//   if (!headless && !(window = WindowClient::open(engine, error))) return fail(error);
//   ... load the first scene ...
//   window->run({frames, seconds});
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ScreenMetrics.h"

namespace nw {

class Engine;

struct WindowRunLimits {
  std::optional<int64_t> frames;  // stop after this many engine frames
  std::optional<double> seconds;  // or this much unscaled time
};

struct WindowSetup {
  // Which OpenGL to ask for; Any takes desktop 3.3 where the machine has it, else ES 3.0.
  enum class Gl { Any, Es, Desktop };
  Gl gl = Gl::Any;
  SafeInsets safeArea;  // kept clear beside what the system reports
};

class WindowClient {
 public:
  // Opens the window and its OpenGL context, installs the screen capture, and adds
  // the services the window feeds (touch controls, keyboard, sound output) unless
  // the game's setup already did. Call it before the first scene loads. Nullptr with
  // `error` set when there is no display or no usable OpenGL.
  static std::unique_ptr<WindowClient> open(Engine& engine, std::string& error) { return open(engine, {}, error); }
  static std::unique_ptr<WindowClient> open(Engine& engine, const WindowSetup& setup, std::string& error);
  ~WindowClient();

  // Frames until the game quits, the window closes or a limit is reached.
  void run(const WindowRunLimits& limits = {});

  struct Impl;

 private:
  explicit WindowClient(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace nw
