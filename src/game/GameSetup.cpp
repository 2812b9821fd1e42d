#include "game/GameSetup.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Register.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Register.h"
#include "engine/core/Registry.h"
#include "engine/graphics/Register.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Register.h"
#include "engine/input/TouchControls.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/Register.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Register.h"
#include "engine/ui/PauseMenu.h"
#include "engine/ui/Register.h"
#include "progression/Register.h"
#include "props/Register.h"

namespace nw {

void registerAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerGraphicsComponents();
  registerAnimationComponents();
  registerAudioComponents();
  registerPhysicsComponents();
  registerNavigationComponents();
  registerUiComponents();
  registerInputComponents();
  registerProgressionComponents();
  registerPropsComponents();
}

namespace {

// The animation and audio loaders report "/json/path: what"; the library adds the file
// and the place of the definition in it.
[[noreturn]] void failAt(const JsonAt& at, const std::string& error) {
  size_t colon = error.find(": ");
  if (!error.empty() && error[0] == '/' && colon != std::string::npos)
    throw ContentError(at.file, at.path + error.substr(0, colon), error.substr(colon + 2));
  throw ContentError(at.file, at.path, error);
}

}  // namespace

void registerAssetKinds(ContentLibrary& lib) {
  lib.registerAssetKind("controllers", [](const std::string& name, const json& def, const JsonAt& at, ContentLibrary&) {
    std::string error;
    auto a = loadAnimatorController(name, def, error);
    if (!a) failAt(at, error);
    return a;
  });
  lib.registerAssetKind("clips", [](const std::string& name, const json& def, const JsonAt& at, ContentLibrary& l) {
    std::string error;
    auto a = loadAudioClip(name, def, l.dir(), error);
    if (!a) failAt(at, error);
    return a;
  });
}

bool installServices(Engine& engine, const ServiceOptions&, const std::string& script, std::string& error) {
  // Input first: its frame-start hook has to see this frame's presses before anything reads them.
  engine.addService(std::make_shared<TouchControls>(engine));
  engine.addService(std::make_shared<Keyboard>(engine));
  // Agents move in the physics step before contacts are found, so triggers see where they went.
  engine.addService(std::make_shared<NavigationWorld>());
  engine.addService(std::make_shared<PhysicsWorld>());
  engine.addService(std::make_shared<AnimationSystem>());
  // Headless runs never open a sound device; the window client swaps in a real output.
  engine.addService(std::make_shared<AudioSystem>());
  // The pause menu is part of the game, not of the window: scripts open and click it too.
  engine.addService(std::make_shared<PauseMenu>(engine));
  if (!script.empty()) {
    std::optional<InputScript> parsed = InputScript::load(script, error);
    if (!parsed) return false;
    engine.addService(std::make_shared<InputScriptPlayer>(engine, std::move(*parsed)));
  }
  return true;
}

}  // namespace nw
