#pragma once
// Debug log lines: plain texts, one per line. The latest lines are kept in memory
// for tests and the debug overlay, a bounded ring so that a session of any length
// holds the same few hundred kilobytes; every line goes to the --log file when there
// is one, which is where the whole history lives.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <unordered_set>

namespace nw {

class Log {
 public:
  static constexpr size_t kKeptLines = 2000;

  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  ~Log();
  // Opens the log sink: a file path, or "-" for standard output. False when it cannot be opened.
  bool open(const std::string& path);
  void line(const std::string& text);
  // For warnings that would otherwise repeat every frame or every object: said the
  // first time only, however long ago that was.
  void lineOnce(const std::string& text);
  // The latest kKeptLines lines, oldest first.
  const std::deque<std::string>& lines() const { return lines_; }
  // How often `text` is among the kept lines.
  size_t count(const std::string& text) const;
  uint64_t total() const { return total_; }  // lines said since the start
  void keepInMemory(bool keep) { keep_ = keep; }
  // Why writing the log sink failed (a full disk), after which it is written no
  // more; empty while it works.
  const std::string& writeError() const { return writeError_; }

 private:
  std::deque<std::string> lines_;
  std::unordered_set<std::string> once_;  // one entry per distinct warning, not per line
  uint64_t total_ = 0;
  FILE* out_ = nullptr;
  bool ownsOut_ = false;
  bool keep_ = true;
  std::string writeError_;
};

}  // namespace nw
