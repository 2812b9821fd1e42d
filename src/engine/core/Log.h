#pragma once
// Debug log lines: plain texts, one per line, on two channels. The game's own words
// (a component's log(): "Being Hit", "ImMoving") are the debug channel; warnings,
// errors and reports (content errors, navigation, the bot, replays) the main one.
// The latest lines of each are kept in memory, in a bounded ring of their own, for
// tests and the debug overlay: a session of any length holds the same few hundred
// kilobytes, and a flood of the game's words never pushes a warning out. Every line
// goes to the --log file when there is one, in the order said (the debug channel's
// marked "debug: "), which is where the whole history lives.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <unordered_set>

namespace nw {

enum class LogChannel { Main, Debug };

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
    return channel == LogChannel::Debug ? debug_ : main_;
  }
  // How often `text` is among the kept lines of either channel.
  size_t count(const std::string& text) const;
  uint64_t total() const { return total_; }  // lines said since the start
  void keepInMemory(bool keep) { keep_ = keep; }

 private:
  std::deque<std::string> main_, debug_;
  std::unordered_set<std::string> once_;  // one entry per distinct warning, not per line
  uint64_t total_ = 0;
  FILE* out_ = nullptr;
  bool ownsOut_ = false;
  bool keep_ = true;
};

}  // namespace nw
