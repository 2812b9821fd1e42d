// The world generator on a small map of its own: the boss, the scenery's places and
// sizes, the groves' layout, the rock materials and the number of copies.
#include <cmath>
#include <set>

#include "GenerationFixture.h"
#include "engine/animation/Animator.h"
#include "generation/WorldGenerator.h"

namespace nw::test {
namespace {

// Generates a map from a seed and checks what stands in it. A test fills the store and the
// fixture's fields, then calls generate(), which seeds the engine, builds the scene, hands over
// the death scene flag and runs one frame. The checks then find copies by name and read their
// transforms and materials. Several of them depend on creation order, since the grove and corner
// layouts are worked out from an object's index alone.
class WorldGeneratorTest : public GenerationTest {
 protected:
  WorldGenerator* generator = nullptr;
  Vec3 generatorAt{0};
  Quat generatorTurn{1, 0, 0, 0};
  bool deathScene = false;

  // Seeding has to come before start(), and the flag is set while the scene is still being built,
  // ahead of the first frame. Repeated calls replace the generator pointer, so anything read from
  // an earlier map must not be kept.
  void generate(uint64_t seed = 7) {
    engine.random().reseed(seed);
    start([this](Scene& s) {
      generator = &addGenerator(s, generatorAt, generatorTurn);
      generator->deathScene = deathScene;
    });
    frames(1);
  }

  Object* boss() const { return generator->chosenBossFinal.get(); }
  static bool whole(float v) { return v == std::floor(v); }
};

TEST_F(WorldGeneratorTest, AnEmptyStoreGivesTheFirstBossHighAboveTheMap) {
  for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(seed);
    generate(seed);
    ASSERT_NE(boss(), nullptr);
    EXPECT_EQ(generator->ThechosenEnemyBoss, 0);
    EXPECT_EQ(boss()->name(), "Boss0");
    Vec3 p = boss()->transform().position();
    EXPECT_EQ(p.y, 6);
    // The bounds cover 90 whole positions per axis, from -45 up to but not including 45.
    EXPECT_TRUE(p.x >= -45 && p.x <= 44 && whole(p.x)) << p.x;
    EXPECT_TRUE(p.z >= -45 && p.z <= 44 && whole(p.z)) << p.z;
    EXPECT_EQ(boss()->transform().localScale(), Vec3(1.2f));
    EXPECT_FALSE(boss()->get<Animator>()->getBool("Dead"));
  }
}

TEST_F(WorldGeneratorTest, TheStoredBossIndexPicksTheBoss) {
  // A record changed from outside can point past either end of the campaign.
  struct Case {
    // The generator keeps the stored number as it is, and only the choice of boss is held to 0 to
    // 11. So 12 is still reported as 12 while Boss11 appears, and -3 stays -3 with Boss0.
    int stored;
    const char* boss;
  } cases[] = {{2, "Boss2"}, {11, "Boss11"}, {12, "Boss11"}, {2147483647, "Boss11"}, {-3, "Boss0"}};
  for (const Case& c : cases) {
    store->setInt("CurrentBoss", c.stored);
    generate();
    EXPECT_EQ(generator->ThechosenEnemyBoss, c.stored);
    EXPECT_EQ(boss()->name(), c.boss) << c.stored;
  }
}

TEST_F(WorldGeneratorTest, TheDeathSceneLaysTheBossDeadWhereTheGeneratorStandsAndStillGeneratesTheMap) {
  store->setInt("CurrentBoss", 1);
  deathScene = true;
  generatorAt = {3, 1.5f, -2};
  generatorTurn = quatFromEuler({0, 40, 0});
  generate();
  ASSERT_NE(boss(), nullptr);
  EXPECT_EQ(boss()->name(), "Boss1");
  EXPECT_EQ(boss()->transform().position(), generatorAt);
  EXPECT_EQ(boss()->transform().localScale(), Vec3(1.2f));
  EXPECT_LT(glm::length(boss()->transform().rotation() - generatorTurn), 1e-5f);
  EXPECT_EQ(generator->deathAnim.get(), boss()->get<Animator>());
  EXPECT_TRUE(boss()->get<Animator>()->getBool("Dead"));
  // The same numbers of rocks and clouds as on an ordinary map.
  EXPECT_EQ(copiesStartingWith("Rock").size(), 80u);
  EXPECT_EQ(copiesStartingWith("Cloud").size(), 5u);
}

// Each grove is n x n trees (n 2 or 3) then n rows of ten plants, laid in that order.
struct Grove {
  std::vector<Object*> trees, plants;
};

// Cuts the flat list back into groves. A run of trees ends at the first plant, and its length
// tells how many plants follow: 4 trees mean 20, any other count is read as 30. The plants are
// taken by number, not by name, so a wrong tree count shifts everything after it; the caller
// therefore asserts the sizes.
std::vector<Grove> groves(const std::vector<Object*>& treesAndPlants) {
  std::vector<Grove> out;
  size_t i = 0;
  while (i < treesAndPlants.size()) {
    Grove g;
    while (i < treesAndPlants.size() && treesAndPlants[i]->name().rfind("Tree", 0) == 0) g.trees.push_back(treesAndPlants[i++]);
    size_t n = g.trees.size() == 4 ? 2 : 3;
    for (size_t k = 0; k < n * 10 && i < treesAndPlants.size(); ++k) g.plants.push_back(treesAndPlants[i++]);
    out.push_back(g);
  }
  return out;
}

TEST_F(WorldGeneratorTest, GrovesAreGridsOfTreesWithRowsOfPlantsSpacedFourOrFiveApart) {
  std::set<std::pair<int, int>> seen;  // (orientation, size)
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    generate(seed);
    std::vector<Object*> tp;
    // Keeps objects without a parent, in the scene's own order, which groves() needs to be the
    // order of planting.
    for (Object* o : engine.scene()->objects())
      if (!o->parent() && (o->name().rfind("Tree", 0) == 0 || o->name().rfind("Plant", 0) == 0)) tp.push_back(o);
    std::vector<Grove> all = groves(tp);
    ASSERT_EQ(all.size(), 15u);
    for (const Grove& g : all) {
      ASSERT_TRUE(g.trees.size() == 4 || g.trees.size() == 9) << g.trees.size();
      int n = g.trees.size() == 4 ? 2 : 3;
      ASSERT_EQ(g.plants.size(), size_t(n * 10));
      Vec3 o = g.trees[0]->transform().position();
      EXPECT_TRUE(o.x >= -40 && o.x <= 39 && o.z >= -40 && o.z <= 39 && whole(o.x) && whole(o.z));
      // Rows along z (orientation 1) keep x within a row; rows along x keep z.
      bool alongZ = g.trees[1]->transform().position().x == o.x;
      seen.insert({alongZ ? 1 : 2, n});
      std::set<std::string> kinds;
      for (int j = 0; j < n; ++j) {
        // Spacing is measured anew for each row, because rows of one grove may differ. The same
        // value also sets how far the row lies from the origin: in a 3 x 3 grove along z, row 2
        // with spacing 4 puts its middle tree at +8 in x and +4 in z.
        Vec3 second = g.trees[size_t(j * n + 1)]->transform().position();
        float s = alongZ ? second.z - o.z : second.x - o.x;
        EXPECT_TRUE(s == 4 || s == 5) << s;
        for (int k = 0; k < n; ++k) {
          Object* t = g.trees[size_t(j * n + k)];
          Vec3 want = alongZ ? Vec3(o.x + j * s, 0, o.z + k * s) : Vec3(o.x + k * s, 0, o.z + j * s);
          EXPECT_EQ(t->transform().position(), want) << "tree " << j << "," << k;
          float scale = t->transform().localScale().x;
          EXPECT_TRUE(whole(scale) && scale >= 1 && scale <= (alongZ ? 2 : 3)) << scale;
          kinds.insert(t->name());
          EXPECT_NE(t->name(), "Tree9") << "the tenth kind is never planted";
        }
      }
      if (!alongZ) {
        EXPECT_EQ(kinds.size(), 1u) << "a grove of rows along x is one kind of tree";
      }
      for (int k = 0; k < n; ++k) {
        // Plants start from the same origin as the trees but have a spacing of their own per row.
        // Row 2 with spacing 5 lies 10 across and runs from 0 to 45.
        Vec3 second = g.plants[size_t(k * 10 + 1)]->transform().position();
        Vec3 first = g.plants[size_t(k * 10)]->transform().position();
        float p = alongZ ? second.z - first.z : second.x - first.x;
        EXPECT_TRUE(p == 4 || p == 5) << p;
        for (int l = 0; l < 10; ++l) {
          Object* plant = g.plants[size_t(k * 10 + l)];
          Vec3 want = alongZ ? Vec3(o.x + k * p, 0, o.z + l * p) : Vec3(o.x + l * p, 0, o.z + k * p);
          EXPECT_EQ(plant->transform().position(), want) << "plant " << k << "," << l;
          EXPECT_EQ(plant->transform().localScale(), Vec3(1)) << "plants keep their template's size";
        }
      }
    }
  }
  // There are four combinations of orientation and size; three are enough here.
  EXPECT_GE(seen.size(), 3u) << "the seeds should show both orientations and sizes";
}

TEST_F(WorldGeneratorTest, SceneryStandsWhereItBelongs) {
  generatorTurn = quatFromEuler({0, 15, 0});
  generate();
  for (Object* c : copiesStartingWith("Cloud")) EXPECT_EQ(c->transform().position().y, 8);
  auto buildings = copiesStartingWith("Building");
  ASSERT_EQ(buildings.size(), 3u);
  for (Object* b : buildings) {
    EXPECT_FLOAT_EQ(b->transform().position().y, -0.1f) << "small buildings sink into the plane";
    EXPECT_EQ(b->transform().localScale(), Vec3(1.2f));
  }
  auto weather = copiesStartingWith("Weather");
  ASSERT_EQ(weather.size(), 5u);
  for (Object* w : weather) EXPECT_EQ(w->transform().position().y, 0);
  // Corner objects fill four squares and leave the cross through the centre free.
  auto rocks = copiesStartingWith("Rock");
  ASSERT_EQ(rocks.size(), 80u);
  for (size_t i = 0; i < rocks.size(); ++i) {
    Vec3 p = rocks[i]->transform().position();
    // The index modulo four names the square: 0 is north-west, 1 north-east, 2 south-west, 3
    // south-east. The z bounds are the x bounds negated, which is why north ends at 45 but east at
    // 44.
    bool west = i % 4 == 0 || i % 4 == 2, north = i % 4 < 2;
    EXPECT_TRUE(west ? p.x >= -45 && p.x <= -11 : p.x >= 10 && p.x <= 44) << i << ": x " << p.x;
    EXPECT_TRUE(north ? p.z >= 11 && p.z <= 45 : p.z >= -44 && p.z <= -10) << i << ": z " << p.z;
    EXPECT_LT(glm::length(rocks[i]->transform().rotation() - generatorTurn), 1e-5f) << "copies take the generator's turn";
  }
}

TEST_F(WorldGeneratorTest, EachKindOfSceneryWearsOneRockMaterialAndTheTemplatesKeepIt) {
  for (uint64_t seed : {3, 9, 21}) {
    SCOPED_TRACE(seed);
    generate(seed);
    // Collects the materials of all copies with a prefix and compares them by pointer, so two
    // equal but separate materials would count as two. Gives null when there are no copies.
    auto shared = [&](const std::string& prefix) {
      std::set<const Material*> m;
      for (Object* o : copiesStartingWith(prefix)) m.insert(materialOf(o));
      EXPECT_EQ(m.size(), 1u) << prefix;
      return m.empty() ? nullptr : *m.begin();
    };
    std::set<const Material*> rocks;
    for (auto& r : generator->RockMat) rocks.insert(r.get());
    for (const char* kind : {"Rock", "Tree", "Plant", "Mountain"}) EXPECT_TRUE(rocks.count(shared(kind))) << kind;
    std::set<const Material*> grounds;
    for (auto& g : generator->PlaneMat) grounds.insert(g.get());
    EXPECT_TRUE(grounds.count(materialOf(engine.scene()->findWithTag("ThePlane"))));
    // The templates themselves were repainted, so what is spawned from them later matches.
    Object* later = engine.scene()->instantiate(*generator->Objects[0].get(), Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_EQ(materialOf(later), shared("Rock"));
    // Tree9 has no copies on the map, so only its template can show that the repainting reached
    // it.
    EXPECT_EQ(materialOf(generator->Tree[9].get()), shared("Tree")) << "every tree template, planted or not";
  }
}

TEST_F(WorldGeneratorTest, ThereAreBetween454And679Copies) {
  std::set<size_t> totals;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    generate(seed);
    size_t authored = 4;  // plane, two mountains, the generator
    // Every object that was not authored counts as a copy.
    size_t copies = engine.scene()->objects().size() - authored;
    EXPECT_GE(copies, 454u);
    EXPECT_LE(copies, 679u);
    // 1 boss, 5 clouds, 3 buildings, 5 weather, 80 corner objects, and 15 groves of 24 or 39.
    EXPECT_EQ((copies - 94 - 15 * 24) % 15, 0u) << copies;
    totals.insert(copies);
  }
  EXPECT_GT(totals.size(), 1u);
}

}  // namespace
}  // namespace nw::test
