/*
 * Assembles the game without a window: the constructor registers types, connects the store and
 * library to the engine, then installs services. spawn() dereferences the current scene, so load()
 * has to come first.
 */
#include "game/ContentGame.h"

#include <stdexcept>

#include "game/GameSetup.h"

namespace nw {

namespace {
// Called in the initializer list so that the folder exists before the store is constructed on it.
const std::filesystem::path& madeDir(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

ContentGame::ContentGame(uint64_t seed, const std::filesystem::path& contentDir, const std::filesystem::path& saveDir)
    : store(madeDir(saveDir)), lib(contentDir), engine(seed) {
  registerAllComponents();
  registerAssetKinds(lib);
  engine.setSettings(&store);
  engine.setSceneSource(&lib);
  std::string error;
  if (!installServices(engine, "", error)) throw std::runtime_error(error);
}

void ContentGame::load(const std::string& sceneName) {
  engine.loadSceneNow(sceneName);
  engine.frame(kFrame);
}

Object* ContentGame::spawn(const std::string& templateName, Vec3 at, Quat rotation) {
  Object* t = lib.templateRef(scene(), templateName, JsonAt{"(content game)", ""}).get();
  return t ? scene().instantiate(*t, at, rotation) : nullptr;
}

}  // namespace nw
