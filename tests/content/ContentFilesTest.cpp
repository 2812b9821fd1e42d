// Every file under content/ ships with the game and goes into a replay's content
// identity, so a file the game never reads (a stray corpus input, a file renamed
// away from .json, an asset file that defines nothing) is a fault of the tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/content/ContentLibrary.h"
#include "game/GameSetup.h"

namespace fs = std::filesystem;

namespace nw {
namespace {

std::set<fs::path> loadedFiles(const fs::path& dir) {
  ContentLibrary lib(dir);
  registerAssetKinds(lib);
  std::set<fs::path> out;
  for (const fs::path& f : lib.files()) out.insert(fs::weakly_canonical(f));
  return out;
}

TEST(ContentFiles, EveryFileUnderContentIsOneTheGameLoads) {
  const fs::path dir = NIGHTWAVE_CONTENT_DIR;
  std::set<fs::path> loaded = loadedFiles(dir);
  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    ++files;
    EXPECT_TRUE(loaded.count(fs::weakly_canonical(e.path())))
        << fs::relative(e.path(), dir).string() << " is under content/ but the game does not load it";
  }
  EXPECT_EQ(files, static_cast<int>(loaded.size()));
}

// The check itself: a folder holding a stray file, and an asset file that defines
// nothing, are both caught.
TEST(ContentFiles, StrayFilesAreNotCountedAsLoaded) {
  fs::path dir = fs::temp_directory_path() / ("nw-content-files-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "meshes");
  auto put = [&](const char* rel, const char* text) { std::ofstream(dir / rel) << text; };
  put("build.json", R"({"scenes": ["A"]})");
  put("scenes/A.json", R"({"objects": []})");
  put("scenes/05ba894ed5867af8", R"({"objects": []})");
  put("meshes/empty.json", R"({"comment": "nothing here"})");
  std::set<fs::path> loaded = loadedFiles(dir);
  EXPECT_TRUE(loaded.count(fs::weakly_canonical(dir / "scenes/A.json")));
  EXPECT_FALSE(loaded.count(fs::weakly_canonical(dir / "scenes/05ba894ed5867af8")));
  EXPECT_FALSE(loaded.count(fs::weakly_canonical(dir / "meshes/empty.json")));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace nw
