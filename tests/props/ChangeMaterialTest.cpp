// Props that wear the level's material read the player's choice only after the
// player has drawn it, wherever they stand in the scene.
#include <set>

#include "engine/graphics/MeshRenderer.h"
#include "player/FirstPersonExample.h"
#include "props/ChangeMaterial.h"
#include "support/SceneFixture.h"

namespace nw::test {
namespace {

// Builds scenes that hold a player and props in different creation orders, then compares the
// material each prop wears with the player's chosenMat. The constructor makes materials named
// Ground0 to Ground7 and prop gives the same list to each prop, so the player's index is also the
// number in the expected name. A frame has to run between creating a prop and reading it, because
// the choice and the wearing both happen during set-up.
struct ChangeMaterialTest : SceneFixture {
  std::vector<AssetRef<Material>> materials;
  ChangeMaterialTest() {
    for (int i = 0; i < 8; ++i) {
      auto m = std::make_shared<Material>();
      m->name = "Ground" + std::to_string(i);
      materials.push_back(m);
    }
  }
  Object* prop(Scene& s, const std::string& name) {
    Object* o = s.createObject(name);
    o->add<MeshRenderer>();
    o->add<ChangeMaterial>().Materials = materials;
    return o;
  }
  std::string worn(Object* o) { return o->get<MeshRenderer>()->sharedMaterial->name; }
  // Errors about the props themselves; the bare player stand-in has plenty of its own.
  bool propErrors() const { return reported("ChangeMaterial"); }
};

TEST_F(ChangeMaterialTest, PropsMadeBeforeOrAfterThePlayerWearItsChoice) {
  std::set<int> choices;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    // Reseeding before the scene is built makes the draws of each round repeatable and lets them
    // differ from one round to the next.
    engine.random().reseed(seed);
    Object *before = nullptr, *after = nullptr;
    FirstPersonExample* player = nullptr;
    start([&](Scene& s) {
      before = prop(s, "RockBeforePlayer");
      Object* p = s.createObject("Player");
      p->setTag("Player");
      player = &p->add<FirstPersonExample>();
      after = prop(s, "RockAfterPlayer");
    });
    frames(1);
    const std::string expected = "Ground" + std::to_string(player->chosenMat);
    choices.insert(player->chosenMat);
    EXPECT_EQ(worn(before), expected) << "seed " << seed;
    EXPECT_EQ(worn(after), expected) << "seed " << seed;
    // The player made its choice in an earlier frame, so this covers a prop whose set-up runs long
    // after the draw.
    Object* later = prop(*engine.scene(), "RockSpawnedLater");
    frames(1);
    EXPECT_EQ(worn(later), expected);
    // Compares the references themselves: a copied material would carry the same name and pass the
    // checks above.
    EXPECT_EQ(before->get<MeshRenderer>()->sharedMaterial, materials[size_t(player->chosenMat)]) << "shared, not copied";
    EXPECT_FALSE(propErrors());
  }
  EXPECT_GT(choices.size(), 2u) << "the choice varies, so a prop reading it too early would show";
}

TEST_F(ChangeMaterialTest, WithoutAPlayerThePropIsReportedOnceAndLeftAsItIs) {
  Object *lonely = nullptr;
  start([&](Scene& s) { lonely = prop(s, "Rock"); });
  frames(3);
  EXPECT_TRUE(reported("no object tagged \"Player\""));
  // Three frames have run, so a prop that searched and complained again in every frame would leave
  // more than one error.
  EXPECT_EQ(engine.contentErrors().size(), 1u);
  EXPECT_EQ(lonely->get<MeshRenderer>()->sharedMaterial, nullptr);
}

}  // namespace
}  // namespace nw::test
