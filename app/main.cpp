// nightwave: the game's executable. Headless runs (tests, bots, replays) and the
// window client share everything up to the point where a frame is drawn.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "Options.h"
#include "Run.h"
#include "engine/core/Utf8.h"

int main(int argc, char** argv) {
  nw::Options options;
  try {
    options = nw::parseOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "nightwave: " << nw::terminalText(e.what()) << "\n(try nightwave --help)\n";
    return 2;
  }
  if (options.help) {
    std::cout << nw::usage();
    return 0;
  }
  return nw::run(options);
}
