// The chain of tiles: names, places, turns and heights, the farmers beside every
// ground object, and the ramps that let walkers cross between tiles of different
// heights.
#include <cmath>

#include "GenerationFixture.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "generation/Randomterrain.h"
#include "generation/TileRamps.h"
#include "progression/Locations.h"

namespace nw::test {
namespace {


// Lays a chain of tiles from small hand-made templates and reads the result back from the scene:
// tile order, places, turns, heights, farmers and ramps. A test sets the start heights and the two
// switches first and then calls lay(), which copies them into the components as the scene starts;
// a value set afterwards changes nothing. The terrain pointer belongs to the scene of the latest
// lay(). The tests find tiles by index: 0 is the start, and step s, counted from 0, adds 2s + 1
// and 2s + 2.
class RandomterrainTest : public GenerationTest {
 protected:
  Randomterrain* terrain = nullptr;
  float startHeight = 0, startHeight2 = 0;
  bool oldGround = false;  // a ground object the scene holds before the tiles
  bool withRamps = false;

  // A flat 65 x 65 tile whose child 17 carries the label.
  static TemplateRef tile(Scene& s, const std::string& name) {
    TemplateRef t = makeTemplate(s, name);
    Object* root = t.get();
    root->setTag("theGround");
    auto mesh = std::make_shared<Mesh>();
    MeshPart top;
    top.shape = Primitive::Box;
    // Half a metre down with a height of 1, the box has its top face at the tile's origin, so a
    // tile's y is also the height of its ground. The ramp checks compare against it directly.
    top.position = {0, -0.5f, 0};
    top.scale = {65, 1, 65};
    mesh->parts.push_back(top);
    root->get<MeshRenderer>()->mesh = mesh;
    root->add<NavMeshSource>();
    // Eighteen children, so that index 17 exists; label() reads the text there.
    for (int i = 0; i < 18; ++i) {
      auto child = std::make_shared<Object>("Part" + std::to_string(i));
      if (i == 17) child->add<Text>();
      child->setParent(root, false);
    }
    return t;
  }

  void lay(uint64_t seed = 7) {
    // Reseeded before the scene starts, so the layout follows from the seed alone and not from
    // earlier draws.
    engine.random().reseed(seed);
    start([this](Scene& s) {
      if (oldGround) {
        Object* g = s.createObject("OldGround");
        g->setTag("theGround");
        // Clear of the chain: tiles reach no further than x = -65 - 32.5 = -97.5. The height of 3
        // shows whether a farmer follows its own ground object.
        g->transform().setPosition({-200, 3, 40});
      }
      Object* o = s.createObject("Randomterrain");
      auto& r = o->add<Randomterrain>();
      r.GroundFloor = {tile(s, "TileA"), tile(s, "TileB")};
      r.Farmer = makeTemplate(s, "Farmer");
      r.YTerrain = startHeight;
      r.YTerrain2 = startHeight2;
      terrain = &r;
      if (withRamps) {
        auto& ramps = o->add<TileRamps>();
        ramps.Ramp = makeTemplate(s, "Ramp");
        ramps.Ramp.get()->add<NavMeshSource>();
        // Matches the tile template, whose top face lies at its origin.
        ramps.tileTop = 0;
        auto box = std::make_shared<Mesh>();
        box->parts.push_back(MeshPart{Primitive::Box});
        ramps.Ramp.get()->get<MeshRenderer>()->mesh = box;
      }
    });
    frames(1);
  }

  // Keeps the order of the tag search, which the tests rely on when they index the tiles.
  std::vector<Object*> tiles() const {
    std::vector<Object*> out;
    for (Object* o : engine.scene()->findAllWithTag("theGround"))
      if (o->name() != "OldGround") out.push_back(o);
    return out;
  }
  static std::string label(Object* t) { return t->child(17)->get<Text>()->text; }
  static float yaw(Object* t) { return t->transform().euler().y; }
};

TEST_F(RandomterrainTest, ElevenTilesNamedInListOrderClimbAwayStepByStep) {
  startHeight = 3;
  // Two different start heights keep the rows apart: the first step's tiles stand at 3 + 2 = 5 and
  // -1 + 1 = 0, the fifth's at 13 and 4.
  startHeight2 = -1;
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    lay(seed);
    std::vector<Object*> t = tiles();
    ASSERT_EQ(t.size(), 11u);
    ASSERT_EQ(terrain->Location.size(), 11u);
    for (size_t i = 0; i < 11; ++i) {
      EXPECT_EQ(terrain->Location[i], campaign::kLocations[i]);
      EXPECT_EQ(label(t[i]), campaign::kLocations[i]);
      EXPECT_EQ(t[i]->name(), i == 0 || i % 2 == 1 ? "TileA" : "TileB");
    }
    // The start tile stays at the origin, whatever the start heights are.
    EXPECT_EQ(t[0]->transform().position(), Vec3(0));
    for (int step = 0; step < 5; ++step) {
      // The chain grows from the first tile of the previous step: step 3 starts from tile 5. The
      // second tiles are side branches.
      Object* before = t[size_t(step == 0 ? 0 : 2 * step - 1)];
      Object* first = t[size_t(2 * step + 1)];
      Object* second = t[size_t(2 * step + 2)];
      Vec3 d = first->transform().position() - before->transform().position();
      bool alongX = d.x == 65 && d.z == 0;
      EXPECT_TRUE(alongX || (d.x == 0 && d.z == 65)) << "step " << step << ": " << d.x << ", " << d.z;
      EXPECT_FLOAT_EQ(first->transform().position().y, startHeight + 2.0f * float(step + 1));
      // The second tile sits beside the first, backwards along the other axis: after a step to +x
      // it lies at -z.
      Vec3 side = second->transform().position() - first->transform().position();
      EXPECT_EQ(Vec2(side.x, side.z), alongX ? Vec2(0, -65) : Vec2(-65, 0)) << "step " << step;
      EXPECT_FLOAT_EQ(second->transform().position().y, startHeight2 + float(step + 1));
    }
  }
}

// Each step's first tile turns a quarter further than the last; the second sits
// square. Read from the tile's angles, not its quaternion's components, the turns
// stay whole quarters and the edges of the chain line up.
TEST_F(RandomterrainTest, TilesTurnByWholeQuarters) {
  lay();
  std::vector<Object*> t = tiles();
  ASSERT_EQ(t.size(), 11u);
  // The start and five steps, each a quarter further, so the fourth step faces +z again. Comparing
  // directions avoids the question of 270 against -90 degrees.
  const Vec3 expected[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  for (size_t k = 0; k < 6; ++k) {
    Object* first = t[k == 0 ? 0 : 2 * k - 1];
    EXPECT_LT(glm::distance(first->transform().forward(), expected[k]), 1e-5f) << "tile " << (k == 0 ? 0 : 2 * k - 1);
  }
  for (size_t i : {2u, 4u, 6u, 8u, 10u}) EXPECT_LT(glm::length(t[i]->transform().rotation() - Quat(1, 0, 0, 0)), 1e-5f) << i;
}

TEST_F(RandomterrainTest, EveryGroundObjectGetsAFarmerNearbyTheOldOneToo) {
  oldGround = true;
  lay();
  std::vector<Object*> ground = engine.scene()->findAllWithTag("theGround");
  std::vector<Object*> farmers = copiesOf("Farmer");
  ASSERT_EQ(ground.size(), 12u);
  ASSERT_EQ(farmers.size(), 12u);
  // One line for each ground object: eleven tiles and the old one.
  EXPECT_EQ(engine.log().count("This is theGround"), 12u);
  // Pairs by index, so farmers must come in the same order as the ground objects.
  for (size_t i = 0; i < ground.size(); ++i) {
    Vec3 g = ground[i]->transform().position(), f = farmers[i]->transform().position();
    EXPECT_FLOAT_EQ(f.y, g.y + 1);
    EXPECT_TRUE(f.x - g.x >= -20 && f.x - g.x <= 19 && f.z - g.z >= -20 && f.z - g.z <= 19) << i;
  }
}

// Where two tiles of different heights touch, a ramp climbs from the lower tile's
// top to the higher one's edge, gently enough to walk, and an agent can path across.
TEST_F(RandomterrainTest, RampsJoinNeighbouringTilesSoWalkersCanCross) {
  // Added before lay(), so the service is there when the scene starts.
  engine.addService(std::make_shared<NavigationWorld>());
  withRamps = true;
  lay(4);
  std::vector<Object*> t = tiles();
  std::vector<Object*> ramps = copiesOf("Ramp");
  int joints = 0;
  for (size_t i = 0; i < t.size(); ++i)
    for (size_t j = i + 1; j < t.size(); ++j) {
      Vec3 d = t[j]->transform().position() - t[i]->transform().position();
      // Only a shared edge counts; tiles that meet at a corner differ on both axes.
      bool touch = (std::abs(d.x) == 65 && d.z == 0) || (std::abs(d.z) == 65 && d.x == 0);
      if (touch && std::abs(d.y) > 0.3f) ++joints;
    }
  // Each of the five steps gives at least two joints, to the tile before and to its own second
  // tile. Second tiles of successive steps can touch as well and add more.
  EXPECT_GE(joints, 10);
  ASSERT_EQ(int(ramps.size()), joints);
  for (Object* r : ramps) {
    const Transform& tr = r->transform();
    // A ramp's forward points uphill and its scale is its size, so half the thickness along up
    // gives the walking surface, and half the length either way gives its ends.
    Vec3 top = tr.position() + tr.up() * (tr.localScale().y / 2);
    Vec3 low = top - tr.forward() * (tr.localScale().z / 2), high = top + tr.forward() * (tr.localScale().z / 2);
    // The clamp keeps a rounding error just past 1 from turning the arcsine into NaN.
    float slope = glm::degrees(std::asin(glm::clamp(tr.forward().y, -1.0f, 1.0f)));
    EXPECT_GT(slope, 5);
    EXPECT_LT(slope, 30) << "walkable by the player and by agents";
    bool lowOnATile = false, highAtAnEdge = false;
    for (Object* tile : t) {
      Vec3 c = tile->transform().position();
      if (std::abs(low.y - c.y) < 0.01f && std::abs(low.x - c.x) < 32.5f && std::abs(low.z - c.z) < 32.5f) lowOnATile = true;
      // The high end must lie on the tile's border, within a metre of the middle of that edge.
      bool onEdge = (std::abs(std::abs(high.x - c.x) - 32.5f) < 0.01f && std::abs(high.z - c.z) < 1) ||
                    (std::abs(std::abs(high.z - c.z) - 32.5f) < 0.01f && std::abs(high.x - c.x) < 1);
      if (std::abs(high.y - c.y) < 0.01f && onEdge) highAtAnEdge = true;
    }
    EXPECT_TRUE(lowOnATile) << r->path();
    EXPECT_TRUE(highAtAnEdge) << r->path();
  }
  auto* nav = engine.service<NavigationWorld>();
  ASSERT_TRUE(nav->hasNavMesh()) << nav->lastError();
  Vec3 from = t[0]->transform().position(), to = t[10]->transform().position();
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav->calculatePath(from, to, corners));
  ASSERT_FALSE(corners.empty());
  // The last corner shows that the path goes all the way and does not stop short at a tile border.
  EXPECT_LT(glm::distance(corners.back(), to), 1.0f) << "the path reaches the last tile";
}

}  // namespace
}  // namespace nw::test
