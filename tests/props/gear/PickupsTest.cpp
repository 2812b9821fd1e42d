// The two pickups on small fixtures: which model each shows, what the weapon
// pickup tells the player, and the slow turn in game time.
#include <set>

#include "props/CollectWeapon.h"
#include "props/Food.h"
#include "support/SceneFixture.h"

namespace nw {
namespace {

// A weapon pickup whose model container holds `models` models, all shown as authored.
Object* weaponPickup(Scene& s, int models) {
  // The models sit two levels down, under Display and then Models, so tests reach them as
  // child(0)->child(0). The component is added last, when all the models are in place.
  Object* root = s.createObject("WeaponCollect");
  Object* display = s.createObject("Display", root);
  Object* container = s.createObject("Models", display);
  for (int i = 0; i < models; ++i) s.createObject("Model" + std::to_string(i), container);
  root->add<CollectWeapon>();
  return root;
}

Object* foodPickup(Scene& s, int models) {
  Object* root = s.createObject("Food");
  // Food has no container: the models are direct children of the object that carries the
  // component.
  for (int i = 0; i < models; ++i) s.createObject("Food" + std::to_string(i), root);
  root->add<Food>();
  return root;
}

std::vector<int> shownChildren(const Object* container) {
  std::vector<int> out;
  for (size_t i = 0; i < container->childCount(); ++i)
    if (container->child(i)->activeSelf()) out.push_back(int(i));
  return out;
}

// The relative rotation is reduced to one turn angle, so a difference about any axis counts.
float degreesBetween(Quat a, Quat b) { return glm::degrees(glm::angle(glm::inverse(a) * b)); }

class PickupsTest : public test::SceneFixture {};

TEST_F(PickupsTest, EachPickupShowsExactlyOneModelAndCanShowEveryOneItMayDraw) {
  struct Case {
    const char* name;
    bool weapon;
    int models;
    int drawable;  // models the draw can pick
  } cases[] = {
      {"weapon pickup with fifteen models", true, 15, 15},
      {"weapon pickup with spare models", true, 18, 15},
      {"food with nine models", false, 9, 9},
  };
  for (const Case& c : cases) {
    std::vector<Object*> pickups;
    start([&](Scene& s) {
      // If the draw is even, 300 pickups miss one of fifteen models with a chance of about 15 x
      // (14/15)^300, or one or two in a hundred million.
      for (int i = 0; i < 300; ++i) pickups.push_back(c.weapon ? weaponPickup(s, c.models) : foodPickup(s, c.models));
    });
    frames(1);
    std::set<int> seen;
    for (Object* p : pickups) {
      Object* container = c.weapon ? p->child(0)->child(0) : p;
      std::vector<int> shown = shownChildren(container);
      ASSERT_EQ(shown.size(), 1u) << c.name;
      seen.insert(shown[0]);
      if (c.weapon) {
        // The level is what the player is given, so it must be the index of the model on show.
        EXPECT_EQ(p->get<CollectWeapon>()->WeaponLevel, shown[0]) << c.name;
      }
    }
    // With eighteen models the shown indexes must still be 0 to 14; the three spares are never
    // drawn.
    EXPECT_EQ(seen.size(), size_t(c.drawable)) << c.name;
    EXPECT_EQ(*seen.begin(), 0) << c.name;
    EXPECT_EQ(*seen.rbegin(), c.drawable - 1) << c.name;
    EXPECT_TRUE(engine.contentErrors().empty()) << c.name;
  }
}

TEST_F(PickupsTest, BothPickupsTurnFiftyDegreesASecondAboutTheirOwnUpInGameTime) {
  struct Case {
    float timeScale;
    float degrees;  // after one second of real time
  } cases[] = {{1, 50}, {0.5f, 25}, {0, 0}};
  for (const Case& c : cases) {
    Object* weapon = nullptr;
    Object* food = nullptr;
    start([&](Scene& s) {
      weapon = weaponPickup(s, 15);
      food = foodPickup(s, 9);
      food->transform().setEuler(Vec3(30, 0, 0));  // leaning: it still turns about its own up
    });
    // The set-up frame runs before the scale is changed and the rotations are recorded, so only
    // the next sixty frames count towards the turn.
    frames(1);
    engine.setTimeScale(c.timeScale);
    const Quat weaponBefore = weapon->transform().rotation();
    const Quat foodBefore = food->transform().rotation();
    const Vec3 foodUp = food->transform().up();
    frames(60);
    // Put back to normal so that the next case builds and sets up its scene at full speed.
    engine.setTimeScale(1);
    // Multiplied on the right below, the turn is made about the object's own up. On the left it
    // would be about the world's up, which gives a different result for the leaning food.
    const Quat expected = glm::angleAxis(glm::radians(c.degrees), kUp);
    EXPECT_LT(degreesBetween(weapon->transform().rotation(), weaponBefore * expected), 0.05f)
        << "weapon at time scale " << c.timeScale;
    EXPECT_LT(degreesBetween(food->transform().rotation(), foodBefore * expected), 0.05f)
        << "food at time scale " << c.timeScale;
    EXPECT_LT(glm::distance(food->transform().up(), foodUp), 1e-4f);
  }
}

TEST_F(PickupsTest, APickupWithTooFewModelsIsReportedAndShowsNothingRatherThanAnotherWeapon) {
  std::vector<Object*> pickups;
  start([&](Scene& s) {
    // Forty draws make it very likely that levels both below and above three turn up, so both
    // outcomes below are met.
    for (int i = 0; i < 40; ++i) pickups.push_back(weaponPickup(s, 3));
  });
  frames(1);
  EXPECT_TRUE(reported("weapon model"));
  for (Object* p : pickups) {
    int level = p->get<CollectWeapon>()->WeaponLevel;
    std::vector<int> shown = shownChildren(p->child(0)->child(0));
    // Level 2 shows child 2 alone; level 7 has no model here and must show nothing, not a
    // substitute.
    EXPECT_EQ(shown, level < 3 ? std::vector<int>{level} : std::vector<int>{}) << "level " << level;
  }
}

}  // namespace
}  // namespace nw
