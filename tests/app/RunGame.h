#pragma once
// Running the real nightwave executable (NIGHTWAVE_BIN) from a test, as a user or a bot runs it.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScratchDir.h"

namespace nwtest {

struct Result {
  int status;          // -1: ended by a signal
  std::string output;  // standard output and error together
};

inline Result run(const std::string& args) {
  std::string cmd = std::string(NIGHTWAVE_BIN) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}


}  // namespace nwtest
