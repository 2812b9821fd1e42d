// A scene file: loaded as the game loads it and played for a few frames, so what its
// components do with the fields it sets is fuzzed too.
#include "FuzzGame.h"

using namespace nwfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpGame();
  writeFile(content() / "scenes" / "Fuzz.json", bytes(data, size));
  refusedTheGamesWay([&] {
    auto lib = library(content());
    Game(*lib).run("Fuzz", 3);
  });
  return 0;
}
