/*
 * Swaps the engine's settings store and the bot's active flag as one pair: starting a demo sets
 * both, ending it undoes both. Activity is only flagged when noted, and the next frameStart acts
 * on it. The idle clock runs only in level select, as any other scene keeps resetting it.
 */
#include "bot/AttractMode.h"

#include "bot/AutoPlayer.h"
#include "engine/core/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "progression/CampaignRecord.h"

namespace nw {


AttractMode::AttractMode(Engine& engine, AutoPlayer& bot, std::filesystem::path demoSaveDir)
    : engine_(engine), bot_(bot), demoDir_(std::move(demoSaveDir)) {}

AttractMode::~AttractMode() {
  // The engine must not keep pointing at demoStore_, which dies with this object.
  if (demo_) engine_.setSettings(playerStore_);
}

void AttractMode::frameStart(Scene& scene) {
  const double now = engine_.time().sinceStart;
  if (activity_) {
    activity_ = false;
    idleSince_ = now;
    if (demo_) endDemo();
    return;
  }
  if (demo_) return;
  if (scene.name() != campaign::kLevelSelectScene) {
    idleSince_ = now;
    return;
  }
  if (now - idleSince_ >= kIdleSeconds) startDemo();
}

void AttractMode::startDemo() {
  try {
    playerStore_ = &engine_.settings();
  } catch (const std::exception&) {
    playerStore_ = nullptr;
  }
  demoStore_ = std::make_unique<SettingsStore>(demoDir_);
  engine_.setSettings(demoStore_.get());
  demo_ = true;
  bot_.setActive(true);
  engine_.log().line("attract: the demo starts", LogChannel::Bot);
}

void AttractMode::endDemo() {
  bot_.setActive(false);
  // The player's store goes back before level select is requested.
  engine_.setSettings(playerStore_);
  demo_ = false;
  engine_.log().line("attract: the demo ends", LogChannel::Bot);
  engine_.loadScene(campaign::kLevelSelectScene);
}

}  // namespace nw
