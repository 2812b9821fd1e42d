// The authored gear, loaded from the real content into a small range: the layouts
// and tags the player relies on, projectiles that fly, strike and end, and effects
// that move and end their own life in time.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "player/RaycastGun.h"
#include "props/CollectWeapon.h"
#include "props/EffectBurst.h"
#include "props/Food.h"
#include "support/ContentEngine.h"

namespace nw {
namespace {

// Remembers the tags of the colliders that enter its trigger, as an enemy's hit zone would.
class ContactRecorder : public Component {
  NW_COMPONENT(ContactRecorder)
 public:
  // Repeats are kept, so a projectile reported twice to the same target would show as two entries.
  std::vector<std::string> tags;
  void onTriggerEnter(Collider& other) override { tags.push_back(other.object().tag()); }
};

// Joins the test framework to the content engine. Tests read authored templates directly through
// templ, or place live copies with spawn over a plain floor and step time with run.
class GearContentTest : public ::testing::Test, public test::ContentEngine {
 protected:
  GearContentTest() : ContentEngine(5, NIGHTWAVE_CONTENT_DIR) {}

  void SetUp() override {
    loadCode([](Scene& s) {
      Object* floor = s.createObject("Floor");
      // The box is 1 high and centred at -0.5, so its top, the ground, lies at y = 0.
      floor->transform().setPosition(Vec3(0, -0.5f, 0));
      floor->add<BoxCollider>().size = Vec3(200, 1, 200);
    });
  }
  void TearDown() override { EXPECT_TRUE(engine.contentErrors().empty()) << engine.contentErrors().front(); }

  static std::string meshOf(const Object* model) {
    const MeshRenderer* r = model->get<MeshRenderer>();
    // A missing renderer and a missing mesh both give an empty name, which the weapon test rejects
    // before it compares models.
    return r && r->mesh ? r->mesh->name : "";
  }
};

TEST_F(GearContentTest, TheHolderAndThePickupHoldFifteenDistinctWeaponsInTheSameLevelOrder) {
  Object* holder = templ("player/SwordHolder");
  Object* pickup = templ("pickups/WeaponCollect");
  EXPECT_EQ(holder->tag(), "SwordHolder");
  EXPECT_EQ(pickup->tag(), "WeaponCollect");
  ASSERT_GE(holder->childCount(), 1u);
  const Object* held = holder->child(0);
  // The pickup has one more level than the holder: its models hang under the first child of its
  // first child.
  const Object* shown = pickup->child(0)->child(0);
  ASSERT_EQ(held->childCount(), 15u);
  ASSERT_EQ(shown->childCount(), 15u);
  std::set<std::string> looks;
  for (int i = 0; i < 15; ++i) {
    char name[32];
    // The index is the weapon level, padded to two digits: level 7 is weapons/Melee07. Child i of
    // both containers must have that mesh, or the player would hold a different weapon from the
    // one shown.
    std::snprintf(name, sizeof name, "weapons/Melee%02d", i);
    const std::string mesh = meshOf(templ(name));
    EXPECT_FALSE(mesh.empty()) << name;
    EXPECT_EQ(meshOf(held->child(size_t(i))), mesh) << "holder model " << i;
    EXPECT_EQ(meshOf(shown->child(size_t(i))), mesh) << "pickup model " << i;
    looks.insert(mesh);
  }
  // A set drops duplicates, so fifteen entries mean that no two weapons share a mesh.
  EXPECT_EQ(looks.size(), 15u);
}

TEST_F(GearContentTest, PickupsCarryTheirTagsAndTriggersWhereThePlayerMeetsThem) {
  struct Case {
    const char* templ;
    const char* tag;
    bool trigger;  // the zoom ray meets only solid colliders
  } cases[] = {
      {"pickups/Food", "Food", true},
      {"pickups/WeaponCollect", "WeaponCollect", true},
      {"pickups/TimeCrystal", "TimeCrystalSpeed", true},
      {"pickups/Portal", "Portal", true},
      {"pickups/ZoomObject", "ZoomObject", false},
  };
  for (const Case& c : cases) {
    Object* o = templ(c.templ);
    EXPECT_EQ(o->tag(), c.tag) << c.templ;
    const Collider* collider = o->get<Collider>();
    ASSERT_NE(collider, nullptr) << c.templ;
    EXPECT_EQ(collider->isTrigger, c.trigger) << c.templ;
  }
  EXPECT_GE(templ("pickups/Food")->childCount(), 9u);
  EXPECT_NE(templ("pickups/Food")->get<Food>(), nullptr);
  EXPECT_NE(templ("pickups/WeaponCollect")->get<CollectWeapon>(), nullptr);
}

TEST_F(GearContentTest, TheViewRayFromAfarMeetsTheLandmarkItself) {
  Object* landmark = spawn("pickups/ZoomObject", Vec3(0, 0, 22));
  // A frame runs before the ray is cast, so that physics has taken in the newly spawned collider.
  engine.frame(kFrame);
  RaycastHit hit;
  // The ray runs level at y = 1, above the floor's top at 0, so the floor cannot be what it meets.
  ASSERT_TRUE(engine.service<PhysicsWorld>()->raycast(Vec3(0, 1, 0), kForward, 1e9f, hit));
  EXPECT_EQ(hit.object, landmark);
}

TEST_F(GearContentTest, TheGunAimsItsBeamFromItsMuzzleAndKeepsItHidden) {
  Object* gun = templ("player/Gun");
  EXPECT_EQ(gun->tag(), "TheGun");
  const RaycastGun* laser = gun->get<RaycastGun>();
  ASSERT_NE(laser, nullptr);
  ASSERT_NE(laser->laserOrigin.get(), nullptr);
  EXPECT_EQ(laser->laserOrigin->name(), "Muzzle");
  // The muzzle must belong to this same gun; a reference into another object would send the beam
  // out from somewhere else.
  EXPECT_EQ(laser->laserOrigin->root(), gun);
  const LineRenderer* beam = gun->get<LineRenderer>();
  ASSERT_NE(beam, nullptr);
  EXPECT_FALSE(beam->enabled());
}

TEST_F(GearContentTest, ProjectilesFlyAlongTheirForwardHitWithGunHitAndEndTheirLife) {
  for (const char* name : {"projectiles/Bullet00", "projectiles/Bullet01", "projectiles/Bullet02"}) {
    // A target standing in the way, as an enemy's trigger would, and open range beside it.
    Object* target = scene().createObject("Target");
    target->transform().setPosition(Vec3(8, 1, 0));
    target->add<BoxCollider>().isTrigger = true;
    auto& recorder = target->add<ContactRecorder>();
    const Quat alongX = glm::angleAxis(glm::radians(90.0f), kUp);  // forward becomes +x
    // Held as ObjectRef, which tests false once the object is gone; a raw pointer could not be
    // asked that.
    ObjectRef shot = spawn(name, Vec3(0, 1, 0), alongX);
    // Twenty units to the side, so it passes the target and shows the undisturbed flight and
    // lifetime.
    ObjectRef loose = spawn(name, Vec3(0, 1, 20), alongX);
    run(0.5f);
    ASSERT_TRUE(loose) << name;
    // More than 5 units in half a second means an average speed above 10 units per second.
    EXPECT_GT(loose->transform().position().x, 5) << name;
    EXPECT_NEAR(loose->transform().position().y, 1, 0.01f) << name << " falls";
    EXPECT_NEAR(loose->transform().position().z, 20, 0.01f) << name;
    EXPECT_EQ(recorder.tags, std::vector<std::string>{"GunHIT"}) << name;
    // Brings the total to 2.2 s, by which time even the shot that hit nothing must be gone.
    run(1.7f);
    EXPECT_FALSE(loose) << name << " outlives its time";
    EXPECT_FALSE(shot) << name;
    // The target is removed and a frame run, so the next projectile meets only its own target and
    // recorder.
    scene().destroy(target);
    engine.frame(kFrame);
  }
}

TEST_F(GearContentTest, AProjectileEndsOnWallsAndCreaturesInSparksButFliesThroughZones) {
  struct Case {
    const char* name;
    bool trigger, moves;
    bool ends;
  } cases[] = {
      {"wall", false, false, true},
      {"creature", true, true, true},  // an enemy's body: triggers that a body carries
      {"pickup's zone", true, false, false},
  };
  for (const Case& c : cases) {
    Object* thing = scene().createObject(c.name);
    thing->transform().setPosition(Vec3(0, 1, 6));
    auto& box = thing->add<BoxCollider>();
    // The height of 1.5 around y = 1 spans 0.25 to 1.75, so the box does not touch the ground at
    // 0.
    box.size = Vec3(3, 1.5f, 1);  // clear of the floor
    box.isTrigger = c.trigger;
    if (c.moves) thing->add<RigidBody>().isKinematic = true;
    auto& recorder = thing->add<ContactRecorder>();
    ObjectRef shot = spawn("projectiles/Bullet00", Vec3(0, 1, 0));
    run(0.4f);
    EXPECT_EQ(!shot, c.ends) << c.name;
    // The box reaches from z = 5.5 to 6.5, so a shot beyond 7 has left it behind.
    if (shot) {
      EXPECT_GT(shot->transform().position().z, 7) << c.name << ": flown past";
    }
    // The zone hears of the hit exactly once as well, although the shot goes on through it.
    EXPECT_EQ(recorder.tags, std::vector<std::string>{"GunHIT"}) << c.name << ": told of the hit, stopped or not";
    size_t sparks = 0;
    for (Object* o : scene().objects()) sparks += o->name() == "BulletImpact";
    EXPECT_EQ(sparks, c.ends ? 1u : 0u) << c.name;
    // Gives a shot that flew on and any sparks time to end, so they are not counted in the next
    // case.
    run(2);
    scene().destroy(thing);
    engine.frame(kFrame);
  }
}

TEST_F(GearContentTest, EffectsBurstOutAndEndTheirOwnLifeBeforeTheSpawnerWould) {
  struct Case {
    const char* templ;
    float spawnerDelay;  // when the spawner destroys its copy
  } cases[] = {
      {"effects/JumpingDust", 2},   {"effects/PlayerHurt", 2},  {"effects/CollectingFood", 2},
      {"effects/WeaponExplode", 2}, {"effects/BloodSpill", 15}, {"effects/EnemyAppear", 3},
      {"effects/WeaponAttack", 2},  {"effects/BulletImpact", 1},
  };
  for (const Case& c : cases) {
    ObjectRef fx = spawn(c.templ, Vec3(3, 0, 3));
    ASSERT_GE(fx->childCount(), 5u) << c.templ << ": an effect is a burst of pieces";
    std::vector<Vec3> start;
    // Local positions are used, so a piece counts as moved only if it leaves its place within the
    // effect.
    for (size_t i = 0; i < fx->childCount(); ++i) start.push_back(fx->child(i)->transform().localPosition());
    run(0.25f);
    ASSERT_TRUE(fx) << c.templ;
    size_t moved = 0;
    for (size_t i = 0; i < fx->childCount(); ++i)
      moved += glm::distance(fx->child(i)->transform().localPosition(), start[i]) > 0.05f;
    // At least half the pieces must have moved: of five, three are enough (6 >= 5) and two are not
    // (4 < 5).
    EXPECT_GE(moved * 2, fx->childCount()) << c.templ << ": most pieces fly";
    // Runs to one frame past the spawner's delay. For 2 s that is 15 frames above and 106 here,
    // 121 in all. Nothing in this test destroys the copy, so its absence means that it ended
    // itself.
    run(c.spawnerDelay - 0.25f + kFrame);
    EXPECT_FALSE(fx) << c.templ << " still there after " << c.spawnerDelay << " s";
  }
}

}  // namespace
}  // namespace nw
