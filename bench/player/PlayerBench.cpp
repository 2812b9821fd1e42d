// What the player costs a frame in Level1: walking in a circle while looking about,
// with the gun armed and the fire button held. The mineral stock sets how many
// projectiles each shot throws (one below 300, five from 1200) and high life adds
// the burst's two follow-up shots. The volleys would beat the campaign boss within
// a minute and the victory scene would replace the level, so the boss's life is held
// as the player's is: a benchmark measures one scene throughout.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "enemies/EnemyScript.h"
#include "engine/input/TouchControls.h"
#include "game/ContentGame.h"
#include "generation/WorldGenerator.h"
#include "player/FirstPersonExample.h"

namespace nw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_Level1FrameArmedAndFiring(benchmark::State& state) {
  ContentGame game(1, NIGHTWAVE_CONTENT_DIR, std::filesystem::temp_directory_path() / "nw-player-bench-unsaved");
  Engine& engine = game.engine;
  game.load("Level1");
  auto& touch = *engine.service<TouchControls>();
  const Scene* level = engine.scene();
  auto player = [&] { return engine.scene()->findWithTag("Player")->get<FirstPersonExample>(); };
  Ref<Object> boss;
  if (Object* g = engine.scene()->find("WorldGenerator"))
    if (auto* generator = g->get<WorldGenerator>()) boss = generator->chosenBossFinal;
  touch.press("altBtn");
  for (int i = 0; i < 30; ++i) engine.frame(kFrame);
  touch.setAxis("Joystick", {0.3f, 1});
  touch.setAxis("Touchpad", {0.15f, 0});
  touch.press("fireBtn");
  for (auto _ : state) {
    // Keep the stock and life where this run wants them: shots spend minerals.
    player()->Mineral = int32_t(state.range(0));
    player()->PlayerLife = int32_t(state.range(1));
    if (auto* fighter = boss ? boss->get<EnemyScript>() : nullptr) fighter->EnemyLife = 1000000;
    engine.frame(kFrame);
    if (engine.scene() != level) {
      state.SkipWithError("the level was replaced by another scene");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["armed"] = player()->anim->getBool("GUNARMED") ? 1 : 0;
}
BENCHMARK(BM_Level1FrameArmedAndFiring)->Args({20, 100})->Args({1200, 100})->Args({1200, 600})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nw
