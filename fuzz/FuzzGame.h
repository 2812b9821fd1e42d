#pragma once
// What the fuzz targets share: the game put together once per process, a scratch
// copy of its content where each input takes the place of one file, and the rule
// for what counts as a fault. Input the game refuses is no fault as long as it is
// refused the game's way: a ContentError (file and JSON path) or an
// std::invalid_argument (a command-line value). Any other exception escapes and
// libFuzzer reports it, as it reports crashes, sanitizer findings, leaks and hangs.
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/settings/SettingsStore.h"
#include "game/GameSetup.h"

namespace nwfuzz {

namespace fs = std::filesystem;

inline std::string_view bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own, removed at exit.
inline const fs::path& scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "nightwave-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) ::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(scratch(), ec);
    });
    return fs::path(pattern);
  }();
  return dir;
}

inline void writeFile(const fs::path& p, std::string_view data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(data.data(), std::streamsize(data.size()));
}

// The game's content copied into the scratch folder once, with the folder `emptied`
// (an asset kind under test) left empty for the input to fill.
inline const fs::path& content(const std::string& emptied = "") {
  static const fs::path dir = [&] {
    fs::path d = scratch() / "content";
    fs::copy(NIGHTWAVE_CONTENT_DIR, d, fs::copy_options::recursive);
    if (!emptied.empty()) {
      fs::remove_all(d / emptied);
      fs::create_directories(d / emptied);
    }
    return d;
  }();
  return dir;
}

inline void setUpGame() {
  static bool done = [] {
    nw::registerAllComponents();
    return true;
  }();
  (void)done;
}

template <class F>
void refusedTheGamesWay(F&& f) {
  try {
    f();
  } catch (const nw::ContentError& e) {
    if (e.file().empty()) ::abort();  // a refusal that names no file helps no one
  } catch (const std::invalid_argument& e) {
    if (std::string_view(e.what()).substr(0, 5) != "--set") ::abort();
  }
}

// A refusal of a line-based file must say "FILE:LINE: ...".
inline void namesFileAndLine(const std::string& error, const std::string& file) {
  if (error.rfind(file + ":", 0) != 0 || error.size() <= file.size() + 1 || !std::isdigit((unsigned char)error[file.size() + 1]))
    ::abort();
}

inline std::unique_ptr<nw::ContentLibrary> library(const fs::path& dir) {
  auto lib = std::make_unique<nw::ContentLibrary>(dir);
  nw::registerAssetKinds(*lib);
  return lib;
}

// An engine with the game's services on `lib`, `extra` added (a script or replay
// player), the scene loaded; then `frames` frames of 1/60 s, or as `step` runs them.
struct Game {
  nw::Engine engine{7};
  // A save of its own, empty at every start, so each input runs alone.
  nw::SettingsStore store{fresh(scratch() / "game-save")};
  static fs::path fresh(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    return dir;
  }
  explicit Game(nw::ContentLibrary& lib) {
    engine.setSettings(&store);
    engine.saveDir = scratch() / "game-save";
    std::string error;
    if (!nw::installServices(engine, "", error)) ::abort();
    engine.setSceneSource(&lib);
  }
  void run(const std::string& scene, int frames) {
    engine.loadSceneNow(scene);
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(1.0f / 60);
  }
};

}  // namespace nwfuzz
