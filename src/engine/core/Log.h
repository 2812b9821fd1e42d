#pragma once
// Log lines: plain texts, one per line, on three channels. Warnings, errors and the
// run's own notes (content errors, navigation, scripts, replays, the seed) are the
// main channel; the bot's running account of its play (its status every 10 s of game
// time) the bot's; the game's own words (a component's log(): "Being Hit", "ImMoving")
// the debug channel. The latest lines of each are kept in memory, in a bounded ring
// of their own, for tests: a session of any length holds the same few hundred
// kilobytes, and neither the game's words nor a long soak's status lines ever push
// a warning out. Every line goes to the --log file when there is one, in the order
// said (the debug channel's marked "debug: "), which is where the whole history lives.
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <unordered_set>

namespace nw {

enum class LogChannel { Main, Bot, Debug };

class Log {
 public:
  static constexpr size_t kKeptLines = 2000;  // per channel

  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  ~Log();
  // Opens the log sink: a file path, or "-" for standard output. False when it cannot be opened.
  bool open(const std::string& path);
  void line(const std::string& text, LogChannel channel = LogChannel::Main);
  void debug(const std::string& text) { line(text, LogChannel::Debug); }
  // For warnings that would otherwise repeat every frame or every object: said the
  // first time only, however long ago that was.
  void lineOnce(const std::string& text);
  // The latest kKeptLines lines of a channel, oldest first.
  const std::deque<std::string>& lines(LogChannel channel = LogChannel::Main) const {
    return rings_[size_t(channel)];
  }
  // How often `text` is among the kept lines of any channel.
  size_t count(const std::string& text) const;
  uint64_t total() const { return total_; }  // lines said since the start
  void keepInMemory(bool keep) { keep_ = keep; }

 private:
  std::array<std::deque<std::string>, 3> rings_;  // by channel
  std::unordered_set<std::string> once_;  // one entry per distinct warning, not per line
  uint64_t total_ = 0;
  FILE* out_ = nullptr;
  bool ownsOut_ = false;
  bool keep_ = true;
};

}  // namespace nw
