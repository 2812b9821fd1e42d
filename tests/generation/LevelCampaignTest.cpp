// The generated level on the real content: its goal, the victory that follows the
// campaign boss's fall, the next level's tougher boss, and the way out after the
// twelfth; the shape of the level itself (tiles, ramps, navigation across them).
#include <set>

#include "enemies/EnemyScript.h"
#include "engine/input/TouchControls.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "generation/CampaignGoal.h"
#include "generation/WorldGenerator.h"
#include "progression/CampaignFixture.h"

namespace nw::test {
namespace {

class LevelCampaign : public CampaignTest {
 protected:
  void startCampaignAt(int boss) {
    store->setInt("CurrentBoss", boss);
    store->setInt("DravonelLife", 1000 + 200 * boss);
    ASSERT_TRUE(store->save());
  }
  WorldGenerator& generator() { return *scene().find("WorldGenerator")->get<WorldGenerator>(); }
  Object* boss() { return generator().chosenBossFinal.get(); }
  EnemyScript* fighter() { return boss() ? boss()->get<EnemyScript>() : nullptr; }
  std::string goalText() { return scene().findWithTag("GoalText")->get<Text>()->text; }
  // The blow that finishes the boss: its own death step does the rest.
  void finishTheBoss() {
    ASSERT_NE(fighter(), nullptr);
    fighter()->EnemyLife = 0;
  }
};

TEST_F(LevelCampaign, TheCampaignBossIsTheGoalAndItsFallLeadsToTheNextTougherBoss) {
  startCampaignAt(0);
  load("Level1");
  ASSERT_NE(fighter(), nullptr);
  EXPECT_EQ(fighter()->EnemyLife, 1000);
  std::string first = boss()->name();
  EXPECT_NE(goalText().find("defeat " + first), std::string::npos) << goalText();
  EXPECT_NE(goalText().find(" m "), std::string::npos) << "says where it stands: " << goalText();

  finishTheBoss();
  runSeconds(1);
  EXPECT_EQ(boss(), nullptr) << "dead and gone";
  EXPECT_EQ(scene().name(), "Level1");
  runSeconds(2.1);
  ASSERT_EQ(scene().name(), "Victory");
  EXPECT_EQ(store->getInt("CurrentBoss"), 0) << "the victory scene moves the record on";
  ASSERT_NE(boss(), nullptr);
  EXPECT_EQ(boss()->name(), first) << "the boss just beaten lies there";

  runSeconds(10.1);
  ASSERT_EQ(scene().name(), "Level1");
  EXPECT_EQ(savedValues()["CurrentBoss"], 1);
  EXPECT_EQ(savedValues()["DravonelLife"], 1200);
  ASSERT_NE(fighter(), nullptr);
  EXPECT_EQ(fighter()->EnemyLife, 1200);
  EXPECT_NE(boss()->name(), first) << "each step has a creature of its own";
}

// Where the player starts is open ground in every level: no trunk, crate or trap
// stands in the player's body, whatever the seed or the campaign step, while the
// pickups near the start are still there.
TEST_F(LevelCampaign, ThePlayerStartsInTheOpen) {
  constexpr float kRadius = 0.4f, kHeight = 2, kStep = 0.35f;  // the player's capsule and step
  int pickupsNearTheStart = 0;
  for (int boss : {0, 6, 11}) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("boss " + std::to_string(boss) + ", seed " + std::to_string(seed));
      startCampaignAt(boss);
      engine.random().reseed(seed);
      load("Level1");
      const Vec3 start = scene().findWithTag("Player")->transform().position();
      const float feet = start.y - kHeight / 2;
      for (Object* o : scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        if (o->tag() == "Food" || o->tag() == "WeaponCollect")
          pickupsNearTheStart += glm::distance(Vec3(o->transform().position().x, 0, o->transform().position().z),
                                               Vec3(start.x, 0, start.z)) < 2.5f;
        auto* box = o->get<BoxCollider>();
        if (!box || box->isTrigger || !box->enabled() || o->tag() == "Player") continue;
        // The box's bounds in the world, from its eight corners.
        const glm::mat4 m = o->transform().localToWorld();
        Vec3 lo(1e9f), hi(-1e9f);
        for (int c = 0; c < 8; ++c) {
          const Vec3 corner = box->center + 0.5f * box->size * Vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
          const Vec3 w = Vec3(m * glm::vec4(corner, 1));
          lo = glm::min(lo, w);
          hi = glm::max(hi, w);
        }
        if (hi.y <= feet + kStep || lo.y >= feet + kHeight) continue;  // the ground underfoot, or overhead
        const float dx = std::max({lo.x - start.x, 0.0f, start.x - hi.x});
        const float dz = std::max({lo.z - start.z, 0.0f, start.z - hi.z});
        EXPECT_GE(std::hypot(dx, dz), kRadius) << o->name() << " stands in the player at the start";
      }
    }
  }
  EXPECT_GT(pickupsNearTheStart, 0) << "pickups by the start are placed as drawn";
}

TEST_F(LevelCampaign, AfterTheTwelfthBossTheCampaignEndsAtLevelSelect) {
  startCampaignAt(11);
  load("Level1");
  EXPECT_EQ(fighter()->EnemyLife, 3200);
  finishTheBoss();
  runSeconds(3.2);
  ASSERT_EQ(scene().name(), "Victory");
  runSeconds(10.1);
  EXPECT_EQ(scene().name(), "LevelSelect");
  EXPECT_EQ(savedValues()["CurrentBoss"], 12);
}

// The player walks up a ramp from the start tile onto the next one, the way a phone
// player does: turned to face it, the stick pushed forward.
TEST_F(LevelCampaign, ThePlayerWalksUpARampOntoTheNextTile) {
  engine.random().reseed(2);
  load("Level1");
  Object* ramp = nullptr;
  for (Object* r : scene().objects())
    if (r->name() == "Ramp" && glm::length(Vec2(r->transform().position().x, r->transform().position().z)) < 40) ramp = r;
  ASSERT_NE(ramp, nullptr) << "a ramp leaves the start tile";
  const Transform& t = ramp->transform();
  Vec3 uphill = glm::normalize(Vec3(t.forward().x, 0, t.forward().z));
  Vec3 foot = t.position() - uphill * (t.localScale().z / 2 + 2);
  float top = (t.position() + t.up() * (t.localScale().y / 2) + t.forward() * (t.localScale().z / 2)).y;
  Object& player = *scene().find("Player");
  player.transform().setPosition(Vec3(foot.x, 1.05f, foot.z));
  player.transform().setRotation(lookRotation(uphill));
  engine.service<TouchControls>()->setAxis("Joystick", {0, 1});
  runSeconds(3.2);
  Vec3 at = player.transform().position();
  float feet = at.y - 1.05f;  // the player's origin stands this far above its feet
  EXPECT_NEAR(feet, top, 0.3f) << "on the higher tile";
  EXPECT_GT(glm::dot(at - foot, uphill), t.localScale().z) << "and walked on past the ramp's top";
}

// The generator and the decorators repaint templates in place; a new load starts
// from the content again, so nothing of the last level's looks carries over.
TEST_F(LevelCampaign, RepaintedTemplatesAreFreshAtTheNextLoad) {
  load("Level1");
  TemplateRef& tree = generator().Tree.front();
  auto* renderer = tree.get()->get<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  renderer->sharedMaterial = nullptr;  // a template spoiled in this level
  load("Level1");
  TemplateRef& again = generator().Tree.front();
  auto* fresh = again.get()->get<MeshRenderer>();
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh->sharedMaterial, nullptr);
  std::set<const Material*> rocks;
  for (auto& m : generator().RockMat) rocks.insert(m.get());
  EXPECT_TRUE(rocks.count(fresh->sharedMaterial.get())) << "painted again from this load's materials";
}

// Every ramp joins the ground before it to the tile above it, whatever the level
// scattered around; trees are cut out of the mesh, so walkers go round them.
TEST_F(LevelCampaign, AgentsCrossEveryTileBorderAndGoRoundTrees) {
  for (uint64_t seed : {1, 2, 3, 4}) {
    SCOPED_TRACE(seed);
    engine.random().reseed(seed);
    load("Level1");
    auto* nav = engine.service<NavigationWorld>();
    ASSERT_TRUE(nav->hasNavMesh()) << nav->lastError();
    int ramps = 0;
    for (Object* r : scene().objects()) {
      if (r->name() != "Ramp") continue;
      ++ramps;
      const Transform& t = r->transform();
      Vec3 flat = glm::normalize(Vec3(t.forward().x, 0, t.forward().z));
      float half = t.localScale().z / 2;
      Vec3 below = t.position() - flat * (half + 4), above = t.position() + flat * (half + 4);
      std::vector<Vec3> corners;
      ASSERT_TRUE(nav->calculatePath(below, above + Vec3(0, 2, 0), corners)) << r->path();
      Vec3 end = corners.back();
      EXPECT_LT(glm::distance(Vec2(end.x, end.z), Vec2(above.x, above.z)), 1.5f) << "the path climbs the ramp at " << t.position().x << ", " << t.position().z;
      EXPECT_GT(end.y, t.position().y + t.forward().y * half) << "up on the higher tile";
    }
    EXPECT_GE(ramps, 10);
    int trees = 0, holes = 0;
    for (Object* o : scene().objects()) {
      if (o->name().find("Tree") == std::string::npos || o->parent() || !o->findChild("TrunkCore")) continue;
      Vec3 p = o->transform().position() + Vec3(0, 0.2f, 0), onMesh;
      bool groundAround = false;
      for (Vec3 d : {Vec3(3, 0, 0), Vec3(-3, 0, 0), Vec3(0, 0, 3), Vec3(0, 0, -3)})
        groundAround = groundAround || (nav->findNearest(p + d, 0.4f, onMesh) && std::abs(onMesh.y - p.y) < 0.4f);
      if (!groundAround) continue;  // a trunk standing in a tile above the plane, or deep in a grove
      ++trees;
      if (!nav->findNearest(p, 0.4f, onMesh)) ++holes;
    }
    EXPECT_GT(trees, 30);
    // The mesh's outlines are simplified by about a cell, which can close the odd
    // lone thin trunk; nearly all stay holes.
    EXPECT_GT(holes * 10, trees * 9) << holes << " of " << trees;
  }
}

}  // namespace
}  // namespace nw::test
