// A template file: loaded, copied into a scene as a child of an object, set up and
// played for a few frames.
#include "FuzzGame.h"

using namespace nwfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpGame();
  static const bool host = [] {
    writeFile(content() / "scenes" / "FuzzHost.json", R"({"objects": [{"name": "Host", "template": "fuzz/Fuzz"}]})");
    return true;
  }();
  (void)host;
  writeFile(content() / "templates" / "fuzz" / "Fuzz.json", bytes(data, size));
  refusedTheGamesWay([&] {
    auto lib = library(content());
    Game(*lib).run("FuzzHost", 3);
  });
  return 0;
}
