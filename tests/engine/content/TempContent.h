#pragma once
// A content folder in the temp directory, written file by file by a test, and
// loaded and checked whole the way the game checks it at start.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "game/GameSetup.h"

namespace nw {

struct TempContent {
  std::filesystem::path dir;
  TempContent() {
    dir = std::filesystem::temp_directory_path() /
          ("nw-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    write("build.json", R"({"scenes": ["Main"]})");
  }
  ~TempContent() { std::filesystem::remove_all(dir); }
  static int& counter() {
    static int c = 0;
    return c;
  }
  void write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel, std::ios::binary) << text;
  }
};

// What validating the whole folder says; "" when it loads. `adjust` changes the
// library first (its budget, --set values).
inline std::string loadError(TempContent& c, const std::function<void(ContentLibrary&)>& adjust = {}) {
  registerAllComponents();
  try {
    ContentLibrary lib(c.dir);
    registerAssetKinds(lib);
    if (adjust) adjust(lib);
    Engine engine;
    lib.validateAll(engine);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace nw
