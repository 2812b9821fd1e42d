#pragma once
// A flat arena built in code around the game's real enemy templates: the ground with
// its navigation mesh, a player whose component only holds the level's shared state
// (it is switched off, so its own frame does not run) and whose animator plays a tiny
// two-state controller, and the main camera. Frames are 0.02 s, one physics step each.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemies/EnemyScript.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/CodeSceneSource.h"
#include "engine/core/Engine.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/GameSetup.h"
#include "support/ContentEngine.h"
#include "player/FirstPersonExample.h"

namespace nw::test {

inline constexpr float kStep = 0.02f;

// The player's side of a fight: "swing" puts its animator into an "ATTACK" state.
inline std::shared_ptr<AnimatorController> fistController() {
  auto c = loadAnimatorController("testFists", nlohmann::json::parse(R"({
    "parameters": [{"name": "swing", "type": "bool"}, {"name": "CHANGEWEAPON", "type": "bool"}],
    "states": [
      {"name": "Idle", "tag": "IDLE", "loop": true, "transitions": [{"to": "Punch", "conditions": [{"param": "swing", "op": "true"}]}]},
      {"name": "Punch", "tag": "ATTACK", "loop": true, "transitions": [{"to": "Idle", "conditions": [{"param": "swing", "op": "false"}]}]}
    ]})"),
                                  JsonAt{"(test)", ""});
  return std::dynamic_pointer_cast<AnimatorController>(c);
}

class EnemyArena : public ::testing::Test {
 protected:
  void SetUp() override { engine.setSceneSource(&source); }

  void TearDown() override {
    EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
  }

  // Builds the arena with the player at `playerAt`; `more` adds to it. Runs no frame.
  void build(Vec3 playerAt, std::function<void(Scene&)> more = nullptr) {
    source.add("Arena", [this, playerAt, more](Scene& s) {
      Object* ground = s.createObject("Ground");
      ground->transform().setLocalScale(Vec3(120, 1, 120));
      ground->add<MeshRenderer>().mesh = lib->asset<Mesh>("plane");
      ground->add<NavMeshSource>();
      Object* camera = s.createObject("Camera");
      camera->setTag("MainCamera");
      Object* p = s.createObject("Player");
      p->setTag("Player");
      p->transform().setLocalPosition(playerAt);
      auto& a = p->add<Animator>();
      a.controller = fistController();
      auto& fp = p->add<FirstPersonExample>();
      fp.setEnabled(false);
      fp.anim = &a;
      fp.ToBeCreated = {lib->templateRef(s, "pickups/Food", JsonAt{"(test)", ""})};
      if (more) more(s);
    });
    engine.loadSceneNow("Arena");
  }

  TemplateRef templ(const std::string& name) { return lib->templateRef(scene(), name, JsonAt{"(test)", ""}); }

  // A copy of an enemy template standing at `at`, facing +z; its set-up runs in the next frame.
  EnemyScript& spawn(const std::string& name, Vec3 at) {
    TemplateRef t = templ(name);
    Object* o = scene().instantiate(*t.get(), at, Quat(1, 0, 0, 0));
    return *o->get<EnemyScript>();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }
  void seconds(float s) { frames(int(s / kStep + 0.5f)); }

  Scene& scene() { return *engine.scene(); }
  Object& playerObject() { return *scene().findWithTag("Player"); }
  FirstPersonExample& player() { return *playerObject().get<FirstPersonExample>(); }
  Animator& playerAnim() { return *playerObject().get<Animator>(); }
  void placePlayer(Vec3 p) { playerObject().transform().setPosition(p); }

  static NavMeshAgent& agent(EnemyScript& e) { return *e.object().get<NavMeshAgent>(); }
  static Animator& anim(EnemyScript& e) { return *e.object().get<Animator>(); }
  static Object& bodies(EnemyScript& e) { return *e.object().child(0); }
  static std::string lifeLabel(EnemyScript& e) { return e.object().child(2)->get<Text>()->text; }
  static AudioSource& voice(EnemyScript& e) { return *e.object().child(1)->child(0)->get<AudioSource>(); }
  static AudioSource& bodySound(EnemyScript& e) { return *e.object().child(1)->child(1)->get<AudioSource>(); }

  // A collider carrying a hit tag, as the player's fist, a shot, a farmer or a bomb would.
  Collider& hitter(const std::string& tag) {
    Object* o = scene().createObject(tag + "Hitter");
    o->setTag(tag);
    o->transform().setPosition(Vec3(0, -100, 0));  // out of everyone's reach: only the call below counts
    return o->add<SphereCollider>();
  }
  // Hits the enemy the way a contact does.
  void hit(EnemyScript& e, const std::string& tag) { e.onTriggerEnter(hitter(tag)); }

  size_t countNamed(const std::string& name) {
    size_t n = 0;
    for (Object* o : scene().objects())
      if (o->name() == name && !o->destroyRequested() && o->parent() == nullptr) ++n;
    return n;
  }

  ContentEngine game{7, NIGHTWAVE_CONTENT_DIR};
  Engine& engine = game.engine;
  std::unique_ptr<ContentLibrary>& lib = game.lib;
  CodeSceneSource source;
};

}  // namespace nw::test
