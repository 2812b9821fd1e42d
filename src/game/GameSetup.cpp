#include "game/GameSetup.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "companions/Register.h"
#include "engine/animation/Register.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Register.h"
#include "engine/core/Registry.h"
#include "engine/graphics/Register.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchControls.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/Register.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Register.h"
#include "engine/ui/HudFeed.h"
#include "engine/ui/PauseMenu.h"
#include "engine/ui/Register.h"
#include "enemies/Register.h"
#include "generation/Register.h"
#include "player/Register.h"
#include "progression/Register.h"
#include "props/Register.h"

namespace nw {

// The game's on-screen controls: fireBtn held to shoot, jumpBtn and altBtn pressed,
// Joystick to move and Touchpad to look.
static void declareGameControls() {
  declareControls({.buttons = {"fireBtn", "jumpBtn", "altBtn"}, .axes = {"Joystick", "Touchpad"}, .sticks = {"Joystick"}});
}

void registerAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  declareGameControls();
  registerGraphicsComponents();
  registerAnimationComponents();
  registerAudioComponents();
  registerPhysicsComponents();
  registerNavigationComponents();
  registerUiComponents();
  registerProgressionComponents();
  registerPlayerComponents();
  registerPropsComponents();
  registerEnemyComponents();
  registerCompanionComponents();
  registerGenerationComponents();
}

namespace {

// The generated level is eleven 65 m tiles and the plain between them, built at
// every load: metre cells build it in a third of the time of half-metre ones, and
// keep agents a metre from walls and trunks, which open ground can spare.
NavigationSettings levelNavigation() {
  NavigationSettings s;
  s.mesh.cellSize = 1.0f;
  // Recast's polygon merging grows with the cube of an outline's corners, and the
  // plain's outlines wind round every trunk of a tile: 24 m tiles would build the mesh
  // in 0.8 of the time of 32 m ones, but their borders cut the mining camp's ground so
  // that a farmer there finds no way to its mine; 48 m ones take half as long again.
  s.mesh.tileCells = 32;
  // Long open edges are not split: on a plain that only adds corners to merge and
  // polygons for the crowd to cross (a twentieth fewer without it).
  s.mesh.maxEdgeLength = 0;
  // A load may use every core while the game waits for it (its frames stay on one
  // thread); the tiles come out the same whichever thread builds them.
  s.mesh.threads = 0;
  // The world generator drops the campaign boss 6 units above the map; it lands on
  // the ground below rather than hanging off the mesh.
  s.attachRadius = 8;
  // Enemies a metre across look two metres about them: a crowd closing on the player
  // sees fewer squares of the neighbour grid, and still turns in time at a run.
  s.neighbourRange = 2.0f;
  return s;
}

}  // namespace

void registerAssetKinds(ContentLibrary& lib) {
  lib.registerAssetKind("controllers", [](const std::string& name, const json& def, const JsonAt& at, ContentLibrary&) {
    return loadAnimatorController(name, def, at);
  });
  lib.registerAssetKind("clips", [](const std::string& name, const json& def, const JsonAt& at, ContentLibrary& l) {
    return loadAudioClip(name, def, l.dir(), at);
  });
}

bool installServices(Engine& engine, const std::string& script, std::string& error) {
  // Input first: its frame-start hook has to see this frame's presses before anything reads them.
  engine.addService(std::make_shared<TouchControls>(engine));
  engine.addService(std::make_shared<Keyboard>(engine));
  // Agents move in the physics step before contacts are found, so triggers see where they went.
  engine.addService(std::make_shared<NavigationWorld>(levelNavigation()));
  engine.addService(std::make_shared<PhysicsWorld>());
  engine.addService(std::make_shared<AnimationSystem>());
  // Headless runs never open a sound device; the window client swaps in a real output.
  engine.addService(std::make_shared<AudioSystem>());
  // The pause menu is part of the game, not of the window: scripts open and click it too.
  engine.addService(std::make_shared<PauseMenu>(engine));
  engine.addService(std::make_shared<HudFeed>(engine));
  if (!script.empty()) {
    std::optional<InputScript> parsed = InputScript::load(script, error);
    if (!parsed) return false;
    engine.addService(std::make_shared<InputScriptPlayer>(engine, std::move(*parsed)));
  }
  return true;
}

}  // namespace nw
