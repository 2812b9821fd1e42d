// The save file on a nearly full disk: opened as the game opens it at start,
// changed and saved as a campaign does, with every file write failing partway once
// it passes a room the input chooses. Whatever the file held and however the
// writes fail, nothing the player had is lost: the file as it was stays on disk
// (in its place or as a .bad copy) unless the store could keep all of it, and a
// save that succeeds reads back whole at the next start.
//
// The input: two bytes of room per write (little-endian; 0xffff: no limit), then
// the bytes of settings.json.
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzGame.h"
#include "engine/settings/SettingsFile.h"
#include "engine/settings/SettingsStore.h"

using namespace nwfuzz;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether `bytes` is on disk in the folder as settings.json or one of its .bad copies.
bool kept(const fs::path& dir, const std::string& bytes) {
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if ((name == "settings.json" || name.starts_with("settings.json.bad")) && slurp(e.path()) == bytes) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t room = data[0] | size_t(data[1]) << 8;
  const std::string original(bytes(data + 2, size - 2));
  const fs::path dir = scratch() / "disk";
  std::error_code ec;
  fs::remove_all(dir, ec);
  writeFile(dir / "settings.json", original);
  const nw::SettingsText read = nw::readSettingsText(original);
  // A file the store keeps whole may be rewritten; any other must survive somewhere.
  const bool keptWhole = read.usable && read.setAside.empty();

  bool lastSaved = false;
  nlohmann::json values;
  {
    nw::SettingsStore store(dir, room == 0xffff ? SIZE_MAX : room);
    store.setInt("levelReached", 2);
    store.setString("PlayerName", "Ada");
    store.save();
    store.setInt("CurrentBoss", 0);
    lastSaved = store.save();
    values = store.values();
    if (!lastSaved && store.saveError().empty()) ::abort();  // a failed save says why
    if (!keptWhole && !original.empty() && !kept(dir, original)) ::abort();  // lost what it could not keep
  }
  // No room limit now: what the last save wrote reads back whole, without a report.
  nw::SettingsStore again(dir);
  if (lastSaved && (again.values() != values || !again.loadReport().empty())) ::abort();
  return 0;
}
