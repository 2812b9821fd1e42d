#pragma once
// What the tests of the real nightwave executable (NIGHTWAVE_BIN) share: finding
// programs on the PATH, a scratch folder per test, reading the files the game leaves
// behind, an X display of a test's own, and running programs in the background.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/ScratchDir.h"

namespace nwtest {

namespace fs = std::filesystem;

inline bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && fs::exists(fs::path(dir) / program)) return true;
  return false;
}



struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first
  bool loaded = false;
  const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

inline Picture readPicture(const fs::path& p) {
  Picture out;
  int channels = 0;
  unsigned char* px = stbi_load(p.string().c_str(), &out.width, &out.height, &channels, 3);
  if (!px) return out;
  out.loaded = true;
  out.rgb.assign(px, px + size_t(out.width) * size_t(out.height) * 3);
  stbi_image_free(px);
  return out;
}

inline void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

inline double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Polls `done` until it holds or `seconds` have gone by; true when it held.
template <class F>
bool within(double seconds, F done, double every = 0.05) {
  const double end = now() + seconds;
  for (;;) {
    if (done()) return true;
    if (now() > end) return false;
    pause(every);
  }
}

// A program running in the background. Dropping it ends the program (SIGTERM, then
// SIGKILL if it will not go) and reaps it, so a failed test leaves nothing running.
class Background {
 public:
  struct Command {
    std::vector<std::string> argv;
    std::vector<std::pair<std::string, std::string>> env;  // added to this process's
    std::vector<std::string> unset;                        // taken out of it
    fs::path out = "/dev/null", err = "/dev/null";
  };

  explicit Background(const Command& command) {
    pid_ = ::fork();
    if (pid_ == 0) exec(command);
  }
  ~Background() { stop(); }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  bool started() const { return pid_ > 0; }
  bool running() {
    reap(WNOHANG);
    return pid_ > 0 && !status_;
  }
  // The exit status once the program has ended by itself within `seconds` (-1 when
  // a signal ended it); empty while it is still running.
  std::optional<int> waitFor(double seconds) {
    within(seconds, [&] { return !running(); });
    return status_;
  }
  void stop() {
    if (!running()) return;
    ::kill(pid_, SIGTERM);
    if (!waitFor(5)) {
      ::kill(pid_, SIGKILL);
      reap(0);
    }
  }

 private:
  [[noreturn]] static void exec(const Command& command) {
    for (const auto& [name, value] : command.env) ::setenv(name.c_str(), value.c_str(), 1);
    for (const auto& name : command.unset) ::unsetenv(name.c_str());
    int out = ::open(command.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(command.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) ::dup2(out, 1);
    if (err >= 0) ::dup2(err, 2);
    int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    std::vector<char*> args;
    for (const auto& a : command.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    std::fprintf(stderr, "cannot start %s\n", args[0]);
    ::_exit(127);
  }
  void reap(int flags) {
    if (pid_ <= 0 || status_) return;
    int raw = 0;
    if (::waitpid(pid_, &raw, flags) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  pid_t pid_ = -1;
  std::optional<int> status_;
};

// An X server on a display number it picks itself (-displayfd), so tests running
// side by side never share one (xvfb-run -a can pick the same number twice). Keys
// do not repeat: on a busy machine a key may be held for many frames, and a repeat
// would type into a text field.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    Background::Command xvfb;
    xvfb.argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-r"};
    server_ = std::make_unique<Background>(xvfb);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const double end = now() + 15;
    char c = 0;
    while (now() < end) {
      if (::poll(&p, 1, 200) <= 0) continue;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty() && c == '\n') name_ = ":" + number;
  }
  bool up() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<Background> server_;
  std::string name_;
};

inline bool canOpenWindows() { return onPath("xvfb-run") && onPath("Xvfb"); }

// The game as a window on `display` (none: no display at all) with Mesa's software
// OpenGL. In a sanitizer build the display and driver libraries (dbus, Mesa) hold on
// to memory until exit, which is not ours to fix; our own code's leaks show in the
// unit tests.
inline Background::Command gameOn(const std::string& display, std::vector<std::string> args, const fs::path& err) {
  Background::Command command;
  command.argv = std::move(args);
  command.argv.insert(command.argv.begin(), NIGHTWAVE_BIN);
  command.env = {{"LIBGL_ALWAYS_SOFTWARE", "1"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
  command.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  if (display.empty())
    command.unset.push_back("DISPLAY");
  else
    command.env.push_back({"DISPLAY", display});
  command.err = err;
  return command;
}

struct Finished {
  std::optional<int> status;  // empty: still running after the time allowed, and stopped
  std::string errors;
};

// Runs the game to its end (at most `seconds` of wall time) and keeps its stderr.
inline Finished playThrough(const std::string& display, std::vector<std::string> args, const fs::path& err,
                            double seconds = 60) {
  Finished out;
  {
    Background game(gameOn(display, std::move(args), err));
    out.status = game.waitFor(seconds);
  }
  out.errors = slurp(err);
  return out;
}

}  // namespace nwtest
