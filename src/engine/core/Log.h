#pragma once
// Debug log lines: plain texts, one per line, kept in memory for tests and written
// to the --log file when there is one.
#include <cstdio>
#include <string>
#include <vector>

namespace nw {

class Log {
 public:
  ~Log();
  // Opens the log sink: a file path, or "-" for standard output. False when it cannot be opened.
  bool open(const std::string& path);
  void line(const std::string& text);
  // For warnings that would otherwise repeat every frame or every object.
  void lineOnce(const std::string& text) {
    if (count(text) == 0) line(text);
  }
  const std::vector<std::string>& lines() const { return lines_; }
  size_t count(const std::string& text) const;
  void keepInMemory(bool keep) { keep_ = keep; }

 private:
  std::vector<std::string> lines_;
  FILE* out_ = nullptr;
  bool ownsOut_ = false;
  bool keep_ = true;
};

}  // namespace nw
