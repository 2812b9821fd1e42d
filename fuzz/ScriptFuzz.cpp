// An input script: parsed, and when it reads, played into level select and into the
// level for a few frames (what it does in its first tenth of a second).
#include "FuzzGame.h"
#include "engine/input/InputScriptPlayer.h"

using namespace nwfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpGame();
  std::string error;
  std::optional<nw::InputScript> script = nw::InputScript::parse(std::string(bytes(data, size)), "fuzz.script", error);
  if (!script) {
    namesFileAndLine(error, "fuzz.script");
    return 0;
  }
  static auto lib = library(content());
  for (const char* scene : {"LevelSelect", "Level1"}) {
    Game game(*lib);
    game.engine.addService(std::make_shared<nw::InputScriptPlayer>(game.engine, *script, nullptr));
    game.run(scene, 6);
  }
  return 0;
}
