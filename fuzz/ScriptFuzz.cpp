// An input script: parsed, and when it reads, played into level select for a few
// frames (what it does in its first tenth of a second).
#include "FuzzGame.h"
#include "engine/input/InputScriptPlayer.h"

using namespace nwfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpGame();
  std::string error;
  std::optional<nw::InputScript> script = nw::InputScript::parse(std::string(bytes(data, size)), "fuzz.script", error);
  if (!script) return 0;
  static auto lib = library(content());
  Game game(*lib);
  game.engine.addService(std::make_shared<nw::InputScriptPlayer>(game.engine, std::move(*script), nullptr));
  game.run("LevelSelect", 6);
  return 0;
}
