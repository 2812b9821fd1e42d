// The authored companions and props in the real content and in Level1: what the
// components rely on is there, and the mining camp brings minerals in.
#include <random>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Text.h"
#include "companions/Farmer.h"
#include "enemies/EnemyScript.h"
#include "companions/Follower.h"
#include "game/GameSetup.h"
#include "player/FirstPersonExample.h"
#include "props/AmmoExplodeScript.h"
#include "props/EditorObject.h"
#include "props/ExplosionBag.h"
#include "props/RotateX.h"
#include "progression/CampaignRecord.h"
#include "support/ContentEngine.h"
#include "support/SceneFixture.h"

namespace nw::test {
namespace {

// The frame length passed to every step of the engine here, so the number of frames in a test does
// not depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a freshly loaded Level1 and a save folder of its own. Any content error met while
// loading or playing fails the test at the end, even if its own checks passed.
struct CompanionContent : ::testing::Test {
  void SetUp() override { game.load("Level1"); }
  void TearDown() override {
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front();
    std::filesystem::remove_all(saveDir);
  }
  Scene& scene() { return *engine.scene(); }
  Object* tmpl(const std::string& name) { return game.templ(name); }
  // Steps whole frames until game time has moved on by `s`. It watches the game clock and counts
  // no frames, so a clock that stood still would keep it looping. The 1e-9 stops a rounding
  // shortfall from costing one more frame.
  void runSeconds(double s) {
    const double end = engine.time().gameTime + s;
    while (engine.time().gameTime < end - 1e-9) engine.frame(kFrame);
  }
  FirstPersonExample* player() { return scene().findWithTag("Player")->get<FirstPersonExample>(); }

  // Every collider on `o` and below it, with its object's tag.
  static std::vector<std::pair<std::string, Collider*>> colliders(Object* o) {
    std::vector<Collider*> found;
    o->getAllInChildren<Collider>(found, true);
    std::vector<std::pair<std::string, Collider*>> out;
    for (Collider* c : found) out.emplace_back(c->object().tag(), c);
    return out;
  }
  // Tag and trigger must meet on the same collider: a solid collider with the tag, or a trigger
  // under another tag, does not count.
  static bool hasTriggerTagged(Object* o, const std::string& tag) {
    for (auto& [t, c] : colliders(o))
      if (t == tag && c->isTrigger) return true;
    return false;
  }
  static std::set<std::string> stateTags(const AnimatorController& c) {
    std::set<std::string> tags;
    for (auto& s : c.states) tags.insert(s.tag);
    return tags;
  }
  // A missing parameter gives a negative index, which must be ruled out before the cast to size_t
  // turns it into a huge one.
  static bool hasParam(const AnimatorController& c, const std::string& name, AnimatorParamType type) {
    int i = c.parameterIndex(name);
    return i >= 0 && c.parameters[size_t(i)].type == type;
  }

  // CTest runs each test in a process of its own, side by side; under an emulator
  // without address randomisation two of them hold the fixture at the same address,
  // so the folder's name is drawn, not taken from it.
  std::filesystem::path saveDir = std::filesystem::temp_directory_path() /
                                  ("nw-camp-" + std::to_string(std::random_device{}()) + "-" +
                                   std::to_string(std::random_device{}()));
  // Members are initialised in the order they are declared: `game` reads `saveDir`, and the three
  // below it point into `game`. Moving any of them ahead of what it reads would use a member not
  // yet built.
  ContentEngine game{5, NIGHTWAVE_CONTENT_DIR, saveDir};
  Engine& engine = game.engine;
  SettingsStore* store = &game.store;
  ContentLibrary* lib = game.lib.get();
};

TEST_F(CompanionContent, TheFollowerTemplateHasWhatTheFollowerAddresses) {
  Object* f = tmpl("companions/Follower");
  ASSERT_NE(f, nullptr);
  Object* bodies = f->child(0);
  ASSERT_NE(bodies, nullptr);
  // With seven children the last index is 6, so index 5 is still short of the last one.
  ASSERT_GE(bodies->childCount(), 7u) << "model 5 is addressed and the last never drawn";
  // Meshes are compared by address: seven bodies of which two share one mesh would leave six
  // entries and fail the count after the loop.
  std::set<const Mesh*> meshes;
  for (size_t i = 0; i < bodies->childCount(); ++i) {
    auto* r = bodies->child(i)->get<MeshRenderer>();
    ASSERT_NE(r, nullptr) << i;
    ASSERT_NE(r->sharedMaterial, nullptr);
    EXPECT_NE(r->sharedMaterial->texture("_MainTex"), nullptr) << i;
    meshes.insert(r->mesh.get());
    EXPECT_EQ(bodies->child(i)->activeSelf(), i == 5) << "only the model that set-up hides and shows again";
  }
  EXPECT_EQ(meshes.size(), bodies->childCount()) << "distinct people";
  Follower* comp = f->get<Follower>();
  ASSERT_NE(comp, nullptr);
  EXPECT_GE(comp->textureLists.size(), 3u) << "several skins, the last never drawn";
  EXPECT_TRUE(comp->EnemyCollided == 1 || comp->EnemyCollided == 5) << "attacking enemies can kill followers";
  ASSERT_NE(f->get<NavMeshAgent>(), nullptr);
  auto* anim = f->get<Animator>();
  ASSERT_TRUE(anim && anim->controller);
  const AnimatorController& c = *anim->controller;
  for (const char* b : {"Walk", "Attack", "Dead"}) EXPECT_TRUE(hasParam(c, b, AnimatorParamType::Bool)) << b;
  EXPECT_TRUE(hasParam(c, "Level", AnimatorParamType::Int));
  EXPECT_TRUE(stateTags(c).count("Attack"));
  // Only a trigger on the template's root object counts; one on a child, such as a striking part,
  // does not satisfy this.
  bool rootTrigger = false;
  for (auto& [tag, col] : colliders(f)) rootTrigger = rootTrigger || (&col->object() == f && col->isTrigger);
  EXPECT_TRUE(rootTrigger);
  EXPECT_TRUE(hasTriggerTagged(f, "FarmerHIT")) << "its strikes hurt enemies";
}

TEST_F(CompanionContent, TheFarmerTemplateHasWhatTheFarmerAddresses) {
  Object* f = tmpl("companions/Farmer");
  ASSERT_NE(f, nullptr);
  // Ten children cover every index used below: 0 to 8 must each hold something drawn, and 9 holds
  // the striking trigger.
  ASSERT_GE(f->childCount(), 10u);
  for (size_t i = 0; i < 9; ++i) EXPECT_NE(f->child(i)->getInChildren<MeshRenderer>(true), nullptr) << i;
  EXPECT_TRUE(hasTriggerTagged(f->child(9), "FarmerHIT")) << "under the part every farmer shows";
  ASSERT_NE(f->get<Farmer>(), nullptr);
  ASSERT_NE(f->get<NavMeshAgent>(), nullptr);
  EXPECT_GT(f->get<NavMeshAgent>()->stoppingDistance, 0.0f) << "else a farmer at rest would keep running";
  auto* anim = f->get<Animator>();
  ASSERT_TRUE(anim && anim->controller);
  const AnimatorController& c = *anim->controller;
  for (const char* b : {"ATTACK", "RUN", "MINING"}) EXPECT_TRUE(hasParam(c, b, AnimatorParamType::Bool)) << b;
  EXPECT_TRUE(stateTags(c).count("ATTACK"));
  // The animation event names its method as text, so the compiler cannot notice a mismatch; this
  // looks through the events of every state for that exact name.
  bool mines = false;
  for (auto& s : c.states)
    for (auto& e : s.events) mines = mines || e.method == "AddingMineral";
  EXPECT_TRUE(mines);
}

TEST_F(CompanionContent, ExplosivesCarryTheirEffectsAndEveryBlastHurts) {
  for (const char* name : {"effects/Explosion", "effects/ExplosionSmall", "effects/ClusterExplosion"})
    EXPECT_TRUE(hasTriggerTagged(tmpl(name), "BombExplosion")) << name;
  Object* ammo = tmpl("props/Ammo");
  ASSERT_NE(ammo->get<RigidBody>(), nullptr);
  EXPECT_GE(ammo->get<AmmoExplodeScript>()->Explosion.size(), 2u);
  Object* bag = tmpl("props/ExplosionBag");
  EXPECT_TRUE(bag->get<ExplosionBag>()->ExplodeParticle);
  EXPECT_TRUE(hasTriggerTagged(bag, "Untagged"));
  Object* bomb = tmpl("props/SpinningBomb");
  EXPECT_TRUE(bomb->get<RotateX>()->ExplodeParticle);
  EXPECT_TRUE(hasTriggerTagged(bomb, "Untagged"));
}

TEST_F(CompanionContent, Level1HasTheCampTheCounterTheExplosivesAndMovingScenery) {
  Object* counter = scene().findWithTag("MINERALTEXT");
  ASSERT_NE(counter, nullptr);
  EXPECT_NE(counter->get<Text>(), nullptr);
  std::vector<Object*> mines = scene().findAllWithTag("MINEENTRANCE");
  ASSERT_GE(mines.size(), 2u);
  for (Object* m : mines) EXPECT_TRUE(hasTriggerTagged(m, "MINEENTRANCE"));
  // Indexing the map with a type the level lacks yields 0, so a missing component fails the check
  // below under its own name.
  std::map<std::string, int> count;
  for (Component* c : scene().components()) ++count[c->typeName()];
  for (const char* type : {"ExplosionBag", "RotateX", "RotateClouds", "RotateOnOneself", "UpDown", "DownUp", "PingPongDeath",
                           "ChangeMaterial", "JetScript", "Farmer"})
    EXPECT_GE(count[type], 1) << type;
  // Without this flag a level with no EditorObject at all would pass, since the check inside the
  // loop would never run.
  bool guides = false;
  for (Object* o : scene().objects())
    if (o->get<EditorObject>()) {
      guides = true;
      EXPECT_FALSE(o->activeSelf()) << o->path();
    }
  EXPECT_TRUE(guides);
}

TEST_F(CompanionContent, FarmersAtTheCampStartMiningWhenThePlayerComesAndTheCounterFollows) {
  Object* playerObject = scene().findWithTag("Player");
  std::vector<Farmer*> farmers;
  for (Component* c : scene().components())
    if (auto* f = dynamic_cast<Farmer*>(c)) farmers.push_back(f);
  ASSERT_GE(farmers.size(), 2u);
  runSeconds(5);
  // Taken before the player nears the camp, so the gain measured at the end leaves out whatever
  // the player held by then.
  const int32_t untouched = player()->Mineral;
  Text* label = scene().findWithTag("MINERALTEXT")->get<Text>();
  EXPECT_EQ(label->text, "MINERAL: " + std::to_string(untouched));
  // The player walks over to the camp.
  const Vec3 camp = scene().find("CampYard")->transform().position();
  playerObject->transform().setPosition(camp + Vec3(10, 1.05f, -4));
  // At one mineral every 3 s, 30 s gives at most about 10 a farmer, 20 for two. The floor of 12
  // needs 6 from each, or 18 s of work, which leaves some 12 s for getting started.
  runSeconds(30);
  int mining = 0;
  for (Object* o : scene().objects())
    if (auto* a = o->get<Animator>(); a && o->get<Farmer>() && a->currentStateName() == "Mining") ++mining;
  EXPECT_GE(mining, 2);
  // Two farmers at work for most of half a minute, a mineral every 3 s each: worth
  // having, though no fortune.
  EXPECT_GE(player()->Mineral - untouched, 12);
  // Read once, so all three comparisons use the same number. The label may trail the count by up
  // to two: with 14 minerals it may read 14, 13 or 12.
  const int32_t now = player()->Mineral;
  EXPECT_TRUE(label->text == "MINERAL: " + std::to_string(now) || label->text == "MINERAL: " + std::to_string(now - 1) ||
              label->text == "MINERAL: " + std::to_string(now - 2))
      << label->text << " with " << now;
}

// Open ground west of the start, away from the player, the camp and its props.
constexpr Vec3 kArena{-80, 0, -30};

// Spawns with no rotation. The swing test relies on that: it puts the companion at a smaller z
// than the enemy, so that it already faces it.
Object* spawnAt(CompanionContent& t, const std::string& name, Vec3 at) {
  return t.scene().instantiate(*t.tmpl(name), at, Quat(1, 0, 0, 0));
}
int32_t lifeOf(Object* enemy) { return enemy->get<EnemyScript>()->EnemyLife; }

TEST_F(CompanionContent, AnExplosionTakesTwentyFiveFromEveryEnemyInTheBlast) {
  Object* enemy = spawnAt(*this, "enemies/Enemy", kArena + Vec3(0, 1.05f, 0));
  Object* boss = spawnAt(*this, "enemies/EnemyBoss", kArena + Vec3(2.5f, 1.05f, 0));
  Object* far = spawnAt(*this, "enemies/Enemy", kArena + Vec3(-9, 1.05f, 0));
  // One frame runs before the lives are read, so anything the first frame does to them is part of
  // the baseline and not mistaken for blast damage.
  engine.frame(kFrame);
  const int32_t enemyLife = lifeOf(enemy), bossLife = lifeOf(boss), farLife = lifeOf(far);
  // Along x the blast is 1 from the enemy, 1.5 from the boss and 10 from the far enemy.
  spawnAt(*this, "effects/Explosion", kArena + Vec3(1, 0, 0));
  // About six frames pass, and the loss must still be exactly 25: a blast that hurt anew in each
  // frame would take far more.
  runSeconds(0.1);
  EXPECT_EQ(lifeOf(enemy), enemyLife - 25);
  EXPECT_EQ(lifeOf(boss), bossLife - 25) << "bombs hurt bosses too";
  EXPECT_EQ(lifeOf(far), farLife);
  EXPECT_EQ(player()->EnemyBossLife, bossLife - 25) << "the boss's life is kept on the player";
}

// A companion's blow is its swing: standing against an enemy hurts nothing, a swing
// does, and neither boss (the evening one, the level's goal) feels it.
TEST_F(CompanionContent, CompanionsStrikeRegularEnemiesWithTheirSwingsButNeverABoss) {
  struct Case {
    const char* attacker;
    const char* enemy;
    bool swings;
    bool hurt;
  } cases[] = {
      {"companions/Farmer", "enemies/Enemy", true, true},
      {"companions/Follower", "enemies/Enemy", true, true},
      {"companions/Farmer", "enemies/Enemy", false, false},
      {"companions/Follower", "enemies/Enemy", false, false},
      {"companions/Farmer", "enemies/EnemyBoss", true, false},
      {"companions/Follower", "enemies/EnemyBoss", true, false},
      {"companions/Farmer", "enemies/Boss00", true, false},
      {"companions/Follower", "enemies/Boss00", true, false},
  };
  // Nothing spawned is removed between cases, so each case moves 6 further along x, from 0 to 42,
  // to keep earlier fighters out of its result.
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attacker) + " on " + c.enemy + (c.swings ? ", swinging" : ", standing"));
    const Vec3 at = kArena + Vec3(x, 0, 0);
    x += 6;
    Object* enemy = spawnAt(*this, c.enemy, at + Vec3(0, 1.05f, 0));
    auto* e = enemy->get<EnemyScript>();
    e->isGoal = std::string(c.enemy) == "enemies/Boss00";  // as the level's goal is made
    engine.frame(kFrame);
    const int32_t before = lifeOf(enemy);
    // Facing the enemy from about where it stops to strike (clear of the crowd's
    // pushing apart): its striking reach lands on the enemy's body.
    Object* companion = spawnAt(*this, c.attacker, at - Vec3(0, 0, 1.3f));
    runSeconds(0.3);
    EXPECT_EQ(lifeOf(enemy), before) << "no blow before a swing";
    // The swing is started straight on the animator, without waiting for the companion to choose a
    // target. The two controllers spell the parameter differently, and the name must match the one
    // checked in the template tests.
    if (c.swings) companion->get<Animator>()->setBool(std::string(c.attacker) == "companions/Farmer" ? "ATTACK" : "Attack", true);
    runSeconds(0.3);
    // The division is of integers: 99 minerals add nothing to the 5, while 250 add 2 and make the
    // blow 7. The exact match also means that one swing may land only once.
    const int32_t expected = before - (c.hurt ? 5 + player()->Mineral / 100 : 0);
    EXPECT_EQ(lifeOf(enemy), expected);
  }
}

// A companion that walks up to an enemy comes to rest where the enemy's own body holds
// it off, a little short of its stopping distance, and strikes from there, turned
// toward the enemy on the level (pitched up toward its origin, its reach went over
// the enemy's head).
TEST_F(CompanionContent, CompanionsWalkUpToAnEnemyAndStrikeFromWhereTheyStop) {
  // Farmers only heed enemies near the player.
  scene().findWithTag("Player")->transform().setPosition(kArena + Vec3(6, 1.05f, -2));
  for (const char* who : {"companions/Farmer", "companions/Follower"}) {
    SCOPED_TRACE(who);
    const Vec3 at = kArena + Vec3(std::string(who) == "companions/Farmer" ? 0.0f : 12.0f, 0, 10);
    Object* enemy = spawnAt(*this, "enemies/Enemy", at + Vec3(0, 1.05f, 0));
    // Starts 3.5 to the side and unturned, so the companion has to both walk and turn before a
    // blow can land.
    spawnAt(*this, who, at + Vec3(3.5f, 0, 0));
    engine.frame(kFrame);
    const int32_t before = lifeOf(enemy);
    // Stops at the first change of life, or after 720 frames, which is 12 s.
    for (int i = 0; i < 60 * 12 && lifeOf(enemy) == before; ++i) {
      // Written again before every frame, so whatever the script does to it in one frame does not
      // carry over into the next.
      enemy->get<EnemyScript>()->EnemyWait = 1;  // it stands and takes it
      engine.frame(kFrame);
    }
    EXPECT_LT(lifeOf(enemy), before) << "no blow in 12 s";
  }
}

TEST_F(CompanionContent, RescuedHumansComeFromEnemyDropsAndEachIsSavedAtOnce) {
  // Starting from 2 and not from nothing shows that rescues are added to the stored count and do
  // not replace it.
  store->setInt(campaign::kHumanSaved, 2);
  std::vector<Object*> enemies;
  // A four by four grid spaced 3 apart; i / 4 drops the remainder to give the row. For i = 7 the
  // offset is x = 5, z = 1.
  for (int i = 0; i < 16; ++i) enemies.push_back(scene().instantiate(*player()->Enemy.get(), kArena + Vec3(float(i % 4) * 3 - 4, 1.05f, float(i / 4) * 3 - 2), Quat(1, 0, 0, 0)));
  engine.frame(kFrame);
  for (Object* e : enemies) e->get<EnemyScript>()->EnemyLife = 0;  // struck down
  runSeconds(0.5);
  // Templates carry the Follower component too, so they are left out of the count.
  int followers = 0;
  for (Object* o : scene().objects())
    if (o->get<Follower>() && !o->isTemplate()) ++followers;
  EXPECT_GE(followers, 2) << "one drop in four is a rescued human";
  EXPECT_LT(followers, 16) << "the other drops are still food, weapons and crystals";
  // A second store opened on the same folder sees only what has reached the disk, so a count kept
  // in memory would fail here. Four followers must read back as 6.
  EXPECT_EQ(SettingsStore(saveDir).getInt(campaign::kHumanSaved), 2 + followers);
}

}  // namespace
}  // namespace nw::test
