// The save file: opened as the game opens it at start, read, written to and saved.
#include "FuzzGame.h"
#include "engine/settings/SettingsStore.h"

using namespace nwfuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = scratch() / "save";
  std::error_code ec;
  fs::remove_all(dir, ec);
  writeFile(dir / "settings.json", bytes(data, size));
  nw::SettingsStore store(dir);
  for (auto it = store.values().begin(); it != store.values().end(); ++it) (void)store.getInt(it.key());
  store.setInt("levelReached", 2);
  store.setString("PlayerName", "Ada");
  store.save();
  return 0;
}
