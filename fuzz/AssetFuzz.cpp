// One file of an asset kind (FUZZ_KIND: textures, materials, meshes, clips or
// controllers) as the only file of its folder: every asset it names is loaded the
// way a scene's reference loads it.
#include "FuzzGame.h"

using namespace nwfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpGame();
  const fs::path file = content(FUZZ_KIND) / FUZZ_KIND / "fuzz.json";
  writeFile(file, bytes(data, size));
  refusedTheGamesWay([&] {
    auto lib = library(content(FUZZ_KIND));
    nw::json names;
    if (!nw::parseJsonText(bytes(data, size), names).what.empty() || !names.is_object()) return;
    for (auto it = names.begin(); it != names.end(); ++it)
      if (it.key() != "comment") lib->asset(FUZZ_KIND, it.key(), nw::JsonAt{file.string(), ""} / it.key());
  });
  return 0;
}
