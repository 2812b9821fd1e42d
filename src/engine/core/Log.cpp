/*
 * Each line goes to its channel's ring and to the open sink, which is flushed every time so that a
 * crash right after loses nothing already said.
 */
#include "engine/core/Log.h"

#include <algorithm>

namespace nw {

Log::~Log() {
  if (ownsOut_ && out_) std::fclose(out_);
}

bool Log::open(const std::string& path) {
  if (path == "-") {
    out_ = stdout;
    ownsOut_ = false;
    return true;
  }
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  out_ = f;
  ownsOut_ = true;
  return true;
}

void Log::line(const std::string& text, LogChannel channel) {
  ++total_;
  if (keep_) {
    std::deque<std::string>& ring = rings_[size_t(channel)];
    // A 2001st line pushes out the oldest of its own channel and no other.
    if (ring.size() == kKeptLines) ring.pop_front();
    ring.push_back(text);
  }
  if (out_) {
    if (channel == LogChannel::Debug) std::fputs("debug: ", out_);
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
  }
}

void Log::lineOnce(const std::string& text) {
  // A text said here stays in once_ after its ring has dropped it.
  if (count(text) == 0 && once_.insert(text).second) line(text);
}

size_t Log::count(const std::string& text) const {
  size_t n = 0;
  for (const auto& ring : rings_) n += size_t(std::count(ring.begin(), ring.end(), text));
  return n;
}

}  // namespace nw
