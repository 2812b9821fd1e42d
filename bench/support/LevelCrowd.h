#pragma once
// Level1 with a crowd of night enemies (copies of the player's own enemy template)
// spread round the player as densely as they can stand, all of them heading for the
// player: the scene the crowd and the whole-frame benchmarks measure.
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "enemies/EnemyScript.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/graphics/DayNightCycle.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/settings/SettingsStore.h"
#include "game/GameSetup.h"
#include "player/FirstPersonExample.h"

namespace nw::bench {

constexpr float kFrame = 1 / 60.0f;

inline size_t heapInUse() { return mallinfo2().uordblks; }

struct Crowd {
  std::filesystem::path saveDir = std::filesystem::temp_directory_path() / "nw-enemies-bench";
  std::unique_ptr<ContentLibrary> lib;
  std::unique_ptr<SettingsStore> store;
  Engine engine{1};
  size_t bytesPerEnemy = 0;

  // `timeOfDay` is held (0.5 midday: the schedule brings nothing of its own while
  // the crowd is measured; 0.9 a night's sky for the benchmarks that draw it).
  explicit Crowd(int enemies, float timeOfDay = 0.5f) {
    registerAllComponents();
    lib = std::make_unique<ContentLibrary>(NIGHTWAVE_CONTENT_DIR);
    registerAssetKinds(*lib);
    std::filesystem::create_directories(saveDir);
    store = std::make_unique<SettingsStore>(saveDir);
    engine.setSettings(store.get());
    engine.setSceneSource(lib.get());
    std::string error;
    if (!installServices(engine, "", error)) throw std::runtime_error(error);
    engine.loadSceneNow("Level1");
    engine.frame(kFrame);
    walkableGround();
    if (Object* o = engine.scene()->findWithTag("DayAndNight"))
      if (auto* c = o->get<DayNightCycle>()) {
        c->timeOfDay = timeOfDay;
        c->paused = true;
      }
    spawn(enemies);
    for (int i = 0; i < 180; ++i) frame();  // set-ups, first decisions, the crowd closing in
  }
  ~Crowd() { std::filesystem::remove_all(saveDir); }

  FirstPersonExample& player() { return *engine.scene()->findWithTag("Player")->get<FirstPersonExample>(); }

  // Until the level is generated, the arena's floor is made walkable here.
  void walkableGround() {
    auto* nav = engine.service<NavigationWorld>();
    Vec3 under;
    if (!nav || nav->findNearest(player().object().transform().position(), 2, under)) return;
    for (const char* name : {"ThePlane", "Ground"})
      if (Object* g = engine.scene()->find(name)) {
        g->add<NavMeshSource>();
        break;
      }
    nav->rebuild();
  }

  void spawn(int n) {
    if (n == 0) return;
    FirstPersonExample& p = player();
    const Vec3 centre = p.object().transform().position();
    Random& rnd = engine.random();
    const size_t before = heapInUse();
    for (int i = 0; i < n; ++i) {
      // Spread round the player as thick as they can stand (about a square metre and a
      // half each): 2 to 10 units for a hundred, out to 23 for a thousand.
      const float outer = std::max(10.0f, std::sqrt(2.0f * 2.0f + 1.6f * float(n) / 3.14159f));
      float angle = rnd.range(0.0f, 6.2831853f);
      float r = std::sqrt(4.0f + (outer * outer - 4.0f) * rnd.range(0.0f, 1.0f));
      Vec3 at = centre + Vec3(r * std::cos(angle), -1.0f, r * std::sin(angle));
      engine.scene()->instantiate(*p.Enemy.get(), at, Quat(1, 0, 0, 0));
    }
    engine.frame(kFrame);  // their set-ups
    bytesPerEnemy = (heapInUse() - before) / size_t(n);
    // As after a blast: every enemy within 30 units comes for the player.
    for (Object* o : engine.scene()->objects())
      if (auto* e = o->get<EnemyScript>()) e->IsPlayerNearby();
  }

  void frame() {
    player().PlayerLife = 1000000;  // the player outlives the benchmark
    engine.frame(kFrame);
  }

  int attacking() {
    int n = 0;
    for (Object* o : engine.scene()->objects())
      if (auto* e = o->get<EnemyScript>(); e && e->anim && e->anim->currentStateTag() == "ATTACK") ++n;
    return n;
  }
};

}  // namespace nw::bench
