/*
 * On F1, picks an unused file name, has the engine capture the screen into it and announces the
 * name on the HUD. The count kept in the component only moves forward, and the files on disk
 * decide where it stops.
 */
#include "props/TakeScreenshot.h"

#include <system_error>

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/HudFeed.h"

namespace nw {

std::filesystem::path TakeScreenshot::folder(const Engine& engine) {
  // Without a save directory the pictures go to screenshots under the current directory.
  return (engine.saveDir.empty() ? std::filesystem::path(".") : engine.saveDir) / "screenshots";
}

void TakeScreenshot::reflect(Reflector& r) {
  r.priv("screenshotCount", screenshotCount_);
  r.priv("imagePath", imagePath_);
}

// Counts up before it tests, so a fresh component tries screenshot1.png first; with 1 and 2 on
// disk it returns screenshot3.png and leaves the count at 3.
std::string TakeScreenshot::nextFreeName(const std::filesystem::path& dir) {
  std::string name;
  do {
    ++screenshotCount_;
    name = "screenshot" + std::to_string(screenshotCount_) + ".png";
  } while (engine().fileExists(dir / name));
  return name;
}

void TakeScreenshot::update() {
  const Keyboard* keys = engine().service<Keyboard>();
  if (!keys || !keys->keyDown("f1")) return;
  const std::filesystem::path dir = folder(engine());
  const std::filesystem::path path = dir / nextFreeName(dir);
  if (engine().captureScreen) {
    // A capture that cannot be written goes unreported, so neither does a folder
    // that cannot be made.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    engine().captureScreen(path);
  }
  imagePath_ = path.string();
  if (auto* feed = engine().service<HudFeed>()) feed->say("Screenshot saved: " + path.filename().string(), 0.9, true);
}

}  // namespace nw
