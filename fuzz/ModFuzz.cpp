// A mod: a few files added to the game's content (textures, clips, controllers, a
// chain of templates) and --set values, checked as the game checks content at
// start and, when it is taken, played in a level for a few frames. Each input must
// end within a time and a memory budget: a loop that never ends, copies that make
// copies or a sum of files each small but together huge are faults even when no
// single file breaks a rule.
//
// The input is a JSON object (anything else is skipped):
//   {"scene": "Level1", "set": ["NAME.Component.field=VALUE", ...],
//    "textures": {...}, "clips": {...}, "controllers": {...}, "materials": {...},
//    "templates": [OBJECT, ...]}   template i is "fuzz/i"; "fuzz/0" may copy "fuzz/1"...
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "FuzzGame.h"

using namespace nwfuzz;

namespace {

constexpr double kSecondsBudget = 8;
constexpr long kMegabytesBudget = 1536;  // peak resident size of the process
constexpr int kFrames = 5;
constexpr const char* kKinds[] = {"textures", "clips", "controllers", "materials"};

long peakMegabytes() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

// The files of the last input, removed before the next one is written.
void clearMod(const fs::path& dir) {
  std::error_code ec;
  for (const char* kind : kKinds) fs::remove(dir / kind / "fuzz-mod.json", ec);
  fs::remove_all(dir / "templates" / "fuzz", ec);
}

bool writeMod(const fs::path& dir, const nlohmann::json& mod) {
  for (const char* kind : kKinds)
    if (mod.contains(kind)) writeFile(dir / kind / "fuzz-mod.json", mod[kind].dump());
  if (mod.contains("templates")) {
    if (!mod["templates"].is_array() || mod["templates"].size() > 2000) return false;
    for (size_t i = 0; i < mod["templates"].size(); ++i)
      writeFile(dir / "templates" / "fuzz" / (std::to_string(i) + ".json"),
                nlohmann::json{{"object", mod["templates"][i]}}.dump());
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpGame();
  nlohmann::json mod;
  if (!nw::parseJsonText(std::string(bytes(data, size)), mod).what.empty() || !mod.is_object()) return 0;
  const fs::path& dir = content();
  clearMod(dir);
  if (!writeMod(dir, mod)) return 0;
  std::string scene = "Level1";
  if (mod.contains("scene") && mod["scene"].is_string()) scene = mod["scene"].get<std::string>();

  const auto start = std::chrono::steady_clock::now();
  refusedTheGamesWay([&] {
    auto lib = library(dir);
    if (mod.contains("set") && mod["set"].is_array())
      for (const auto& s : mod["set"])
        if (s.is_string()) lib->addOverride(nw::ContentLibrary::parseOverride(s.get<std::string>()));
    nw::Engine check(7);
    lib->validateAll(check);
    if (!lib->hasScene(scene)) return;
    Game(*lib).run(scene, kFrames);
  });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (seconds > kSecondsBudget) {
    std::fprintf(stderr, "fuzz_mod: the input took %.1f s, over the budget of %.0f s\n", seconds, kSecondsBudget);
    ::abort();
  }
  if (peakMegabytes() > kMegabytesBudget) {
    std::fprintf(stderr, "fuzz_mod: the process grew to %ld MB, over the budget of %ld MB\n", peakMegabytes(),
                 kMegabytesBudget);
    ::abort();
  }
  return 0;
}
