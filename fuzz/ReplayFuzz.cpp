// A replay file: parsed, and when it reads, played headless on the game's content.
// The checksum is made to fit first, so the fuzzer reaches past it into every
// record and into playing what it says.
#include "FuzzGame.h"
#include "engine/core/Hash.h"
#include "engine/input/ReplayPlayer.h"

using namespace nwfuzz;

namespace {

std::string resealed(std::string text) {
  size_t end = text.rfind("\nend ");
  if (end == std::string::npos) return text;
  size_t sum = text.find_last_of(' ');
  if (sum < end || text.size() - sum < 17) return text;
  std::string fresh = nw::Fnv1a().add(std::string_view(text).substr(0, end + 1)).hex();
  return text.replace(sum + 1, 16, fresh);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpGame();
  std::string error;
  std::optional<nw::Replay> replay = nw::Replay::parse(resealed(std::string(bytes(data, size))), "fuzz.replay", error);
  if (!replay) {
    namesFileAndLine(error, "fuzz.replay");
    return 0;
  }
  refusedTheGamesWay([&] {
    auto lib = library(content());
    if (!lib->hasScene(replay->header.scene)) return;
    for (const std::string& s : replay->header.sets) lib->addOverride(nw::ContentLibrary::parseOverride(s));
    replay->frames.resize(std::min<size_t>(replay->frames.size(), 90));
    Game game(*lib);
    for (auto it = replay->header.store.begin(); it != replay->header.store.end(); ++it)
      if (it->is_string()) game.store.setString(it.key(), it->get<std::string>());
      else game.store.setInt(it.key(), it->get<int32_t>());
    auto player = std::make_shared<nw::ReplayPlayer>(game.engine, std::move(*replay), "fuzz.replay", nullptr);
    game.engine.addService(player);
    game.engine.loadSceneNow(player->replay().header.scene);
    while (auto dt = player->nextFrameTime()) {
      if (game.engine.quitRequested()) break;
      player->beforeFrame();
      game.engine.frame(*dt);
    }
  });
  return 0;
}
