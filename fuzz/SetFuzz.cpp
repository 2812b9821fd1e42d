// A --set value: parsed, checked against the component types, and applied in every
// scene of the build as the game applies it, before set-up, for a couple of frames.
#include "FuzzGame.h"

using namespace nwfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpGame();
  refusedTheGamesWay([&] {
    auto lib = library(content());
    lib->addOverride(nw::ContentLibrary::parseOverride(std::string(bytes(data, size))));
    for (const std::string& scene : lib->buildOrder()) Game(*lib).run(scene, 2);
  });
  return 0;
}
