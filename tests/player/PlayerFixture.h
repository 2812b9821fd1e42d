#pragma once
// A small level for the player component, built in code: the player's object with
// the child layout the component relies on (view rig with eleven distinct camera
// anchors, twenty bodies with one punching collider, facing reference, three sound
// sources), the heads-up labels, a paused day-night cycle, a melee holder with
// fifteen weapons, a gun, two projectile templates and a floor.
//
// The player's animator runs a test controller whose states carry the tags the
// component reacts to; a test puts it in a state with `enter("ATTACK")`.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/CodeSceneSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Methods.h"
#include "engine/graphics/DayNightCycle.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/GameSetup.h"
#include "player/FirstPersonExample.h"
#include "props/CollectWeapon.h"

namespace nw::test {

// The tags of the test controller's states, by the value of its "STATE" parameter.
inline const std::vector<std::string> kStateTags = {"IDLE", "GUNIDLE", "ATTACK", "JUMP", "ROLL", "HURT", "DEATH", ""};

inline std::shared_ptr<AnimatorController> taggedStatesController() {
  nlohmann::json j;
  j["parameters"] = nlohmann::json::array();
  for (const char* b : {"RUN", "ATTACK", "HURT", "DEATH", "JUMP", "GUNARMED", "CHANGEWEAPON"})
    j["parameters"].push_back({{"name", b}, {"type", "bool"}});
  for (const char* i : {"RANDPUNCH", "CHOSENWEAPON", "STATE"}) j["parameters"].push_back({{"name", i}, {"type", "int"}});
  j["states"] = nlohmann::json::array();
  j["anyState"] = nlohmann::json::array();
  for (size_t i = 0; i < kStateTags.size(); ++i) {
    std::string name = "S" + std::to_string(i);
    j["states"].push_back({{"name", name}, {"tag", kStateTags[i]}, {"length", 100}, {"loop", true}});
    j["anyState"].push_back(
        {{"to", name}, {"conditions", {{{"param", "STATE"}, {"op", "equals"}, {"value", int(i)}}}}});
  }
  return std::dynamic_pointer_cast<AnimatorController>(loadAnimatorController("test", j, JsonAt{"(test)", ""}));
}

// Reads a field of a component by its reflected name, private ones included.
template <class T>
T fieldOf(Component& c, const std::string& name) {
  struct Finder : Reflector {
    std::string name;
    T* found = nullptr;
    void field(const char* n, FieldPtr p, Access) override {
      if (n == name)
        if (auto** v = std::get_if<T*>(&p.v)) found = *v;
    }
  } f;
  f.name = name;
  c.reflect(f);
  EXPECT_NE(f.found, nullptr) << "no field " << name;
  return f.found ? *f.found : T{};
}

class PlayerTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kAnchors = 11;

  static void SetUpTestSuite() { registerAllComponents(); }

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(installServices(engine, "", error)) << error;
    controller = taggedStatesController();
    bullets = {makeTemplate("BulletA"), makeTemplate("BulletB")};
    effect = makeTemplate("Effect");
    source.add("Arena", [this](Scene& s) { build(s); });
    source.add("Other", [](Scene&) {});
  }

  void TearDown() override {
    EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
  }

  // Loads the arena and runs the first frame, in which set-ups run. `before` runs on
  // the built scene ahead of set-up, the way content or --set would give values.
  void start(std::function<void(Scene&)> before = nullptr) {
    beforeSetUp = std::move(before);
    engine.setSceneSource(&source);
    engine.loadSceneNow("Arena");
    frame();
  }

  void frame() { engine.frame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void seconds(double s) {
    double end = engine.time().gameTime + s;
    while (engine.time().gameTime < end - 1e-6) frame();
  }

  Scene& scene() { return *engine.scene(); }
  Object& playerObject() { return *scene().findWithTag("Player"); }
  FirstPersonExample& player() { return *playerObject().get<FirstPersonExample>(); }
  Animator& anim() { return *playerObject().get<Animator>(); }
  TouchControls& touch() { return *engine.service<TouchControls>(); }
  Object& camera() { return *scene().findWithTag("MainCamera"); }
  Object& anchor(int i) { return *player().Cameras.at(size_t(i)).get(); }
  Object& bodies() { return *playerObject().child(1); }
  // Found even while switched off.
  Object& tagged(const std::string& tag) {
    for (Object* o : scene().objects())
      if (o->tag() == tag && !o->isDestroyed()) return *o;
    ADD_FAILURE() << "no object tagged " << tag;
    return *scene().objects().front();
  }
  Object& holder() { return tagged("SwordHolder"); }
  Object& gun() { return tagged("TheGun"); }
  DayNightCycle& cycle() { return *scene().findWithTag("DayAndNight")->get<DayNightCycle>(); }
  AudioSource& sound(int i) { return *playerObject().child(3)->child(size_t(i))->get<AudioSource>(); }
  std::string label(const std::string& tag) {
    return scene().findWithTag(tag)->get<TextElement>()->text;
  }
  void call(const std::string& method) { ASSERT_TRUE(callMethod(player(), method)) << method; }

  // Puts the animator in the state with this tag and runs the first frame that sees it.
  void enter(const std::string& tag) {
    auto it = std::find(kStateTags.begin(), kStateTags.end(), tag);
    ASSERT_NE(it, kStateTags.end()) << tag;
    anim().setInteger("STATE", int(it - kStateTags.begin()));
    frame();  // the animator changes state at the end of this frame
    ASSERT_EQ(anim().currentStateTag(), tag);
    frame();
  }

  // A trigger tagged `tag` where the player stands: it touches the player in the next physics step.
  Object* placeTrigger(const std::string& tag, Vec3 at) {
    Object* o = scene().createObject(tag);
    o->setTag(tag);
    o->transform().setPosition(at);
    auto& box = o->add<BoxCollider>();
    box.isTrigger = true;
    return o;
  }
  // A handle, as what the player takes is gone afterwards.
  ObjectRef touchPlayer(const std::string& tag) {
    ObjectRef o = placeTrigger(tag, playerObject().transform().position());
    // Enough game time for a physics step whatever the phase of the clock.
    frames(2);
    return o;
  }

  size_t copiesOf(const std::string& name) {
    size_t n = 0;
    for (Object* o : scene().objects())
      if (o->name() == name && !o->isDestroyed() && o->parent() == nullptr) ++n;
    return n;
  }
  std::vector<Object*> instancesOf(const std::string& name) {
    std::vector<Object*> out;
    for (Object* o : scene().objects())
      if (o->name() == name && !o->isDestroyed() && o->parent() == nullptr) out.push_back(o);
    return out;
  }

  TemplateRef makeTemplate(const std::string& name) {
    auto o = std::make_shared<Object>(name);
    templates.push_back(o);
    TemplateRef t;
    t.name = name;
    t.root = o.get();
    return t;
  }

  Engine engine{7};
  CodeSceneSource source;
  std::shared_ptr<AnimatorController> controller;
  std::vector<TemplateRef> bullets;
  TemplateRef effect;
  std::vector<std::shared_ptr<Object>> templates;
  std::function<void(Scene&)> beforeSetUp;
  std::shared_ptr<AudioClip> clip = [] {
    auto c = std::make_shared<AudioClip>();
    c->name = "beep";
    c->samples.assign(22050, 0.1f);  // one second
    return c;
  }();

 private:
  void build(Scene& s) {
    auto floor = s.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->add<BoxCollider>().size = Vec3(200, 1, 200);

    auto root = std::make_shared<Object>("Player");
    root->setTag("Player");
    root->transform().setPosition({0, 1.0f, 0});
    root->add<CharacterController>();
    root->add<Animator>().controller = controller;
    FirstPersonExample& p = root->add<FirstPersonExample>();
    p.Bullets = bullets;
    p.WeaponExplodeParticle = effect;
    p.JumpingDustParticle = effect;
    p.PlayerHurtParticle = effect;
    p.CollectingFoodParticle = effect;
    p.bloodSpill = effect;
    p.LaserSound = clip;
    for (auto* list : {&p.PlayerHurtAudioClips, &p.PlayerCollectibleAudioClips, &p.PlayerFootStepsAudioClips,
                       &p.PlayerNarationAudioClips})
      list->push_back(clip);

    auto child = [](Object& parent, const std::string& name) {
      auto c = std::make_shared<Object>(name);
      c->setParent(&parent, false);
      return c.get();
    };
    Object* view = child(*root, "View");
    Object* cam = child(*view, "Camera");
    cam->setTag("MainCamera");
    for (int i = 0; i < kAnchors; ++i) {
      Object* a = child(*view, "Anchor" + std::to_string(i));
      // Every anchor a pose of its own, so a test can tell which one the camera follows.
      a->transform().setLocalPosition({0.5f * float(i), 1.0f + 0.1f * float(i), -2.0f - float(i)});
      a->transform().setLocalEuler({0, 10.0f * float(i), 0});
      p.Cameras.emplace_back(a);
    }
    Object* bodyContainer = child(*root, "Bodies");
    bodyContainer->setTag("localPlayer");
    for (int i = 0; i < 20; ++i) child(*bodyContainer, "Body" + std::to_string(i));
    Object* fist = child(*bodyContainer->child(19), "Fist");
    fist->setTag("PlayerHit");
    fist->transform().setLocalPosition({0, 1.2f, 0.6f});
    fist->add<BoxCollider>().isTrigger = true;
    child(*root, "Facing");
    Object* sounds = child(*root, "Sounds");
    for (const char* n : {"Voice", "Body", "Env"}) child(*sounds, n)->add<AudioSource>();
    s.add(root);

    for (auto [tag, rich] : std::vector<std::pair<const char*, bool>>{
             {"LifeText", false}, {"DayText", false}, {"MissionText", false}, {"GunPowerText", true}, {"PlayerPowerText", true}}) {
      Object* o = s.createObject(tag);
      o->setTag(tag);
      if (rich)
        o->add<RichText>();
      else
        o->add<Text>();
    }
    Object* day = s.createObject("DayAndNight");
    day->setTag("DayAndNight");
    day->add<DayNightCycle>().paused = true;

    auto holderRoot = std::make_shared<Object>("SwordHolder");
    holderRoot->setTag("SwordHolder");
    Object* models = child(*holderRoot, "Models");
    for (int i = 0; i < 15; ++i) child(*models, "Weapon" + std::to_string(i));
    s.add(holderRoot);
    Object* g = s.createObject("Gun");
    g->setTag("TheGun");
    g->transform().setPosition({0.3f, 1.5f, 0.5f});
    if (beforeSetUp) beforeSetUp(s);
  }
};

}  // namespace nw::test
