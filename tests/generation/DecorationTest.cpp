// The two ground decorators around an object of their own: where each copy goes,
// how big it is, which templates can come up, and the player's terrain material.
#include <set>

#include "GenerationFixture.h"
#include "generation/MainTerrain.h"
#include "generation/RandomGround.h"
#include "player/FirstPersonExample.h"

namespace nw::test {
namespace {

// Both decorators are tested the same way: a helper builds the decorated object and its templates,
// one frame lets it place its copies, and the copies are then found by name, since a copy keeps
// its template's name.
class DecorationTest : public GenerationTest {
 protected:
  // Away from the origin on each axis, so copies placed around the world's origin fail the checks.
  // A copy at y = 1 would give a height of -3 instead of 1.
  const Vec3 p{12, 4, -30};
  FirstPersonExample* player = nullptr;
  std::vector<AssetRef<Material>> looks = materials("Look", 8);

  // The player is there for its material choice only; it does not run.
  void addPlayer(Scene& s, int32_t chosenMat) {
    Object* o = s.createObject("Player");
    o->setTag("Player");
    player = &o->add<FirstPersonExample>();
    player->chosenMat = chosenMat;
    player->setEnabled(false);
  }

  // List templates are numbered from 0, so a listSize of 3 registers Tree0 to Tree2. The single
  // templates have no number.
  RandomGround& randomGround(Scene& s, Vec3 at, int listSize) {
    Object* o = s.createObject("Decorated");
    o->transform().setPosition(at);
    auto& g = o->add<RandomGround>();
    g.Trees = makeTemplates(s, "Tree", listSize);
    g.Plants = makeTemplates(s, "Plant", listSize);
    g.Skulls = makeTemplates(s, "Skull", listSize);
    g.Trap = makeTemplates(s, "Trap", listSize);
    g.Food = makeTemplate(s, "Food");
    g.Weapon = makeTemplate(s, "Weapon");
    g.FARM = makeTemplate(s, "Farm");
    return g;
  }

  // Templates are registered by name, so a second decorator in the same scene needs a prefix, or
  // its templates would replace the first one's entries. The prefix also keeps its copies out of
  // searches for "Tree" or "Plant".
  MainTerrain& mainTerrain(Scene& s, Vec3 at, const std::string& prefix = "") {
    Object* o = s.createObject("Dressed");
    o->transform().setPosition(at);
    auto& m = o->add<MainTerrain>();
    m.Skulls = makeTemplates(s, prefix + "Skull", 2);
    m.Trees = makeTemplates(s, prefix + "Tree", 3);
    m.Plants = makeTemplates(s, prefix + "Plant", 3);
    m.Boxes = makeTemplates(s, prefix + "Box", 2);
    m.MINERAL = makeTemplate(s, prefix + "Mineral");
    m.Food = makeTemplate(s, prefix + "Food");
    m.Weapon = makeTemplate(s, prefix + "Weapon");
    // The player's chosenMat is an index into this list, so 5 selects looks[5].
    m.Materials = looks;
    return m;
  }

  // Every copy whose name starts with `prefix`: its height above p and its offsets within the spread.
  void expectAround(const std::string& prefix, size_t count, float height, float spread) {
    auto copies = copiesStartingWith(prefix);
    EXPECT_EQ(copies.size(), count) << prefix;
    for (Object* c : copies) {
      Vec3 d = c->transform().position() - p;
      EXPECT_FLOAT_EQ(d.y, height) << prefix;
      // The upper bound is one less than the spread: with 10, offsets may run from -10 to 9.
      EXPECT_TRUE(d.x >= -spread && d.x <= spread - 1 && d.z >= -spread && d.z <= spread - 1)
          << prefix << " off by " << d.x << ", " << d.z;
    }
  }
};

// The eleven copies are two trees, two plants, one each of skull, food, weapon and farm, and three
// traps. Several seeds are tried because the positions are random, while the counts and heights
// must not change.
TEST_F(DecorationTest, RandomGroundScattersElevenCopiesAndGathersTheTraps) {
  for (uint64_t seed : {1, 2, 3}) {
    engine.random().reseed(seed);
    start([&](Scene& s) { randomGround(s, p, 3); });
    frames(1);
    expectAround("Tree", 2, 1, 10);
    expectAround("Plant", 2, 1, 10);
    expectAround("Skull", 1, 1, 10);
    expectAround("Food", 1, 1, 10);
    expectAround("Weapon", 1, 2, 10);
    expectAround("Farm", 1, 1, 10);
    auto traps = copiesStartingWith("Trap");
    ASSERT_EQ(traps.size(), 3u);
    // The traps are not scattered: all three share one fixed spot beside the object, here (17, 7,
    // -30).
    for (Object* t : traps) EXPECT_EQ(t->transform().position(), p + Vec3(5, 3, 0));
    // The last entry of each list never comes up: with three templates only numbers 0 and 1 can be
    // drawn.
    for (const char* kind : {"Tree2", "Plant2", "Skull2", "Trap2"}) EXPECT_TRUE(copiesOf(kind).empty()) << kind;
  }
}

// The last entry is left out of the draw, so a list of two has only index 0 to offer. That makes
// the outcome the same for any seed, and one seed is enough.
TEST_F(DecorationTest, RandomGroundWithTwoTemplatesAlwaysTakesTheFirst) {
  engine.random().reseed(11);
  start([&](Scene& s) { randomGround(s, p, 2); });
  frames(1);
  EXPECT_EQ(copiesOf("Tree0").size(), 2u);
  EXPECT_EQ(copiesOf("Plant0").size(), 2u);
  EXPECT_EQ(copiesOf("Trap0").size(), 3u);
  EXPECT_EQ(copiesOf("Skull0").size(), 1u);
}

TEST_F(DecorationTest, MainTerrainSizesAndSpreadsItsCopies) {
  for (uint64_t seed : {1, 2, 3}) {
    engine.random().reseed(seed);
    start([&](Scene& s) {
      addPlayer(s, 2);
      mainTerrain(s, p);
    });
    frames(1);
    expectAround("Skull", 1, 1, 30);
    expectAround("Box", 1, 1, 20);
    expectAround("Mineral", 1, 1, 20);
    expectAround("Weapon", 1, 1, 20);
    expectAround("Food", 1, 1, 20);
    expectAround("Tree", 10, 1, 20);
    expectAround("Plant", 10, 1, 30);
    struct Size {
      const char* prefix;
      float low, high;
    } sizes[] = {{"Box", 1, 2}, {"Tree", 1, 4}, {"Plant", 3, 6}};
    // Each copy gets one random factor used on all three axes, so the scale must be uniform as
    // well as in range. A tree, for example, may be anywhere from 1 to 4 times its template's
    // size.
    for (const Size& s : sizes)
      for (Object* c : copiesStartingWith(s.prefix)) {
        Vec3 scale = c->transform().localScale();
        EXPECT_TRUE(scale.x >= s.low && scale.x <= s.high && scale.x == scale.y && scale.y == scale.z)
            << s.prefix << " at " << scale.x;
      }
  }
}

// Two decorators in one scene read the same player's choice, and both have to apply it to their
// own trees and plants.
TEST_F(DecorationTest, TreesAndPlantsWearTheTerrainMaterialThePlayerChose) {
  MainTerrain* second = nullptr;
  start([&](Scene& s) {
    addPlayer(s, 5);
    mainTerrain(s, p);
    second = &mainTerrain(s, p + Vec3(65, 0, 0), "Other");
  });
  frames(1);
  // Looks are compared by pointer, so a copy must wear this very material and not an equal one.
  const Material* look = looks[5].get();
  size_t painted = 0;
  for (const char* prefix : {"Tree", "Plant", "OtherTree", "OtherPlant"})
    for (Object* c : copiesStartingWith(prefix)) {
      EXPECT_EQ(materialOf(c), look) << c->name();
      ++painted;
    }
  // Two decorators with ten trees and ten plants each make 40. Without this count, the loop above
  // would pass even if no copies had been made.
  EXPECT_EQ(painted, 40u);
  // The material is set on the template itself, not just on the copies made from it.
  EXPECT_EQ(materialOf(second->Trees[0].get()), look) << "the templates keep the look for later copies";
  for (Object* c : copiesStartingWith("Box")) EXPECT_NE(materialOf(c), look) << "only trees and plants";
}

}  // namespace
}  // namespace nw::test
