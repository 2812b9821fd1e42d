// The ground of the generated level on the real content, over several seeds: tiles
// that meet edge to edge, nothing solid buried under a raised tile, pickups standing
// on the ground, and ramps the player walks up.
#include <algorithm>

#include "engine/graphics/MeshRenderer.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collider.h"
#include "progression/CampaignFixture.h"

namespace nw::test {
namespace {

constexpr float kHalfTile = 32.5f;

class LevelGround : public CampaignTest {
 protected:
  void loadSeed(uint64_t seed) {
    engine.random().reseed(seed);
    load("Level1");
  }
  std::vector<Object*> tiles() { return scene().findAllWithTag("theGround"); }
  // The top of the highest tile under (x, z), or the plane's; tiles are squares of
  // 65 m whose origin is the middle of their top.
  float groundUnder(Vec3 at) {
    float top = scene().findWithTag("ThePlane")->transform().position().y;
    for (Object* t : tiles()) {
      const Vec3 c = t->transform().position();
      if (std::abs(at.x - c.x) <= kHalfTile && std::abs(at.z - c.z) <= kHalfTile) top = std::max(top, c.y);
    }
    return top;
  }
  // The lowest point of what the object draws: every part fills the unit cube of its frame.
  static float lowestDrawn(const Object& o) {
    std::vector<MeshRenderer*> renderers;
    o.getAllInChildren(renderers, false);
    float low = 1e9f;
    for (MeshRenderer* mr : renderers) {
      if (!mr->isActiveAndEnabled() || !mr->mesh) continue;
      const glm::mat4 world = mr->object().transform().localToWorld();
      for (const MeshPart& p : mr->mesh->parts) {
        const glm::mat4 m = world * glm::translate(glm::mat4(1), p.position) * glm::mat4_cast(p.rotation) *
                            glm::scale(glm::mat4(1), p.scale);
        for (int c = 0; c < 8; ++c)
          low = std::min(low, (m * Vec4(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1)).y);
      }
    }
    return low;
  }
};

const uint64_t kSeeds[] = {1, 2, 3, 23, 862089293};

// Each step's tile once turned about 90.71 degrees: edges stood up to 0.4 m out of line.
TEST_F(LevelGround, NeighbouringTilesMeetEdgeToEdge) {
  for (uint64_t seed : kSeeds) {
    SCOPED_TRACE(seed);
    loadSeed(seed);
    auto corners = [](Object* t) {
      const auto* box = t->get<BoxCollider>();
      const glm::mat4 m = t->transform().localToWorld();
      std::vector<Vec2> out;
      for (int c = 0; c < 4; ++c) {
        const Vec3 local = box->center + 0.5f * box->size * Vec3(c & 1 ? 1 : -1, 1, c & 2 ? 1 : -1);
        const Vec3 w = Vec3(m * Vec4(local, 1));
        out.push_back({w.x, w.z});
      }
      return out;
    };
    int joints = 0;
    const std::vector<Object*> all = tiles();
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        const Vec3 d = all[j]->transform().position() - all[i]->transform().position();
        if (std::abs(glm::length(Vec2(d.x, d.z)) - 65) > 0.5f) continue;
        ++joints;
        int shared = 0;
        for (Vec2 a : corners(all[i]))
          for (Vec2 b : corners(all[j])) shared += glm::distance(a, b) < 0.01f;
        EXPECT_EQ(shared, 2) << all[i]->name() << " and " << all[j]->name() << " share an edge, corner to corner";
      }
    EXPECT_GE(joints, 10);
  }
}

// The world generator scatters over the map before the tiles come down on it.
TEST_F(LevelGround, NothingStandsBuriedUnderARaisedTile) {
  int lifted = 0;
  for (uint64_t seed : kSeeds) {
    SCOPED_TRACE(seed);
    loadSeed(seed);
    for (Object* o : scene().objects()) {
      if (o->parent() || o->tag() == "theGround" || o->tag() == "ThePlane" || !o->activeInHierarchy()) continue;
      const Vec3 at = o->transform().position(), spread = o->transform().lossyScale();
      if (std::max(spread.x, spread.z) > 65) continue;  // the plain beyond the map
      const float ground = groundUnder(at);
      if (ground < 0.05f) continue;  // over the plane or the start tile
      ++lifted;
      EXPECT_GT(at.y, ground - 0.2f) << o->name() << " at " << at.x << ", " << at.y << ", " << at.z
                                     << " stands below the tile top at " << ground;
    }
  }
  EXPECT_GT(lifted, 200) << "the tiles hold scenery of their own and the generator's";
}

TEST_F(LevelGround, EveryPlacedPickupStandsOnTheGround) {
  int pickups = 0;
  for (uint64_t seed : kSeeds) {
    SCOPED_TRACE(seed);
    loadSeed(seed);
    // What an enemy leaves where it falls, at its own origin: a night enemy's stands
    // above the mesh by its agent's offset.
    Object* enemy = scene().instantiate(*scene().templates().at("enemies/Enemy"), {-7, 1.05f, 21}, Quat(1, 0, 0, 0));
    runSeconds(0.5);
    for (const char* drop : {"generation/pickups/FoodDrop", "generation/pickups/WeaponCollectDrop",
                             "generation/pickups/TimeCrystalDrop"})
      scene().instantiate(*scene().templates().at(drop), enemy->transform().position() - 2.0f * enemy->transform().forward(), Quat(1, 0, 0, 0));
    engine.frame(kFrame);
    for (Object* o : scene().objects()) {
      if (o->parent() || !(o->tag() == "Food" || o->tag() == "WeaponCollect" || o->name() == "TimeCrystal")) continue;
      ++pickups;
      const Vec3 at = o->transform().position();
      EXPECT_NEAR(lowestDrawn(*o), groundUnder(at), 0.05f) << o->name() << " at " << at.x << ", " << at.y << ", " << at.z;
    }
  }
  EXPECT_GT(pickups, 100);
}

// Decoration crowds some edges all along; the ramp there once lay among trunks and
// rocks. Every ramp of these levels takes the player from its foot to the tile above.
TEST_F(LevelGround, ThePlayerWalksUpEveryRamp) {
  for (uint64_t seed : {1, 2, 862089293}) {
    SCOPED_TRACE(seed);
    loadSeed(seed);
    std::vector<Object*> ramps;
    for (Object* r : scene().objects())
      if (r->name() == "Ramp") ramps.push_back(r);
    EXPECT_GE(ramps.size(), 10u);
    Object& player = *scene().find("Player");
    for (Object* ramp : ramps) {
      const Transform& t = ramp->transform();
      const Vec3 uphill = glm::normalize(Vec3(t.forward().x, 0, t.forward().z));
      const Vec3 foot = t.position() - uphill * (t.localScale().z / 2 + 2);
      const float top = (t.position() + t.up() * (t.localScale().y / 2) + t.forward() * (t.localScale().z / 2)).y;
      player.transform().setPosition(Vec3(foot.x, groundUnder(foot) + 1.05f, foot.z));
      player.transform().setRotation(lookRotation(uphill));
      engine.service<TouchControls>()->setAxis("Joystick", {0, 1});
      runSeconds(double(t.localScale().z + 6) / 7);  // 7 m a second, past the top
      engine.service<TouchControls>()->setAxis("Joystick", {0, 0});
      const Vec3 at = player.transform().position();
      EXPECT_NEAR(at.y - 1.05f, top, 0.3f) << "on the higher tile from the ramp at " << t.position().x << ", "
                                            << t.position().z;
      EXPECT_GT(glm::dot(at - foot, uphill), t.localScale().z) << "past the ramp's top at " << t.position().x << ", "
                                                               << t.position().z;
    }
  }
}

}  // namespace
}  // namespace nw::test
