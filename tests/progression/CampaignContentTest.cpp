// The authored content of the campaign scenes: it loads, it gives the code what
// the code relies on, and the nineteen heroes can be told apart.
#include "CampaignFixture.h"

#include <algorithm>
#include <set>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/ui/Text.h"
#include "progression/FinalScene.h"

namespace nw::test {
namespace {

using CampaignContentTest = CampaignTest;

// Loads the real campaign scenes through the shared fixture and inspects the objects and
// components that result. Each test has its own engine and save folder, so none relies on another
// having run. Hero checks measure mesh parts with lowest() and highest(), while colour checks hold
// the menu's texture list against skins.json on disk.
TEST_F(CampaignContentTest, EverythingLoads) {
  EXPECT_NO_THROW(lib->validateAll(engine));
  EXPECT_EQ(lib->buildOrder(), (std::vector<std::string>{"LevelSelect", "Level1", "Victory"}));
}

TEST_F(CampaignContentTest, EveryCampaignSceneRunsWithACameraAndLight) {
  for (const char* name : {"LevelSelect", "Level1", "Victory"}) {
    // Running on for a second matters beyond the checks below: TearDown fails the test if a
    // content error was reported meanwhile.
    load(name);
    runSeconds(1);
    SCOPED_TRACE(name);
    EXPECT_NE(Camera::main(scene()), nullptr) << "the window draws through the main camera";
    bool lit = false;
    for (Object* o : scene().objects()) lit = lit || o->get<Light>() != nullptr;
    EXPECT_TRUE(lit);
  }
}

// Part bounds of a mesh in the unit-cube convention of primitives (rotation ignored,
// which only loosens the check).
float lowest(const Mesh& m) {
  // Starts above any real part, so a mesh without parts returns 1e9 and fails the ground check.
  float y = 1e9f;
  // A part's position is its centre: one at y 0.9 with height 0.4 reaches down to 0.7.
  for (auto& p : m.parts) y = std::min(y, p.position.y - p.scale.y / 2);
  return y;
}
float highest(const Mesh& m) {
  float y = -1e9f;
  for (auto& p : m.parts) y = std::max(y, p.position.y + p.scale.y / 2);
  return y;
}

TEST_F(CampaignContentTest, NineteenDistinctHeroesStandOnTheMenuInOrder) {
  load("LevelSelect");
  Object* menuObject = scene().find("LevelSelect");
  // Must hold before the loop, because character(i) dereferences child i for 0 to 18.
  ASSERT_EQ(menuObject->childCount(), 19u);
  std::vector<const Mesh*> bodies;
  for (int i = 0; i < 19; ++i) {
    SCOPED_TRACE("hero " + std::to_string(i));
    Object& hero = character(i);
    EXPECT_EQ(hero.name(), menu().LatestOfNames.at(size_t(i)));
    MeshRenderer* r = hero.get<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->mesh);
    const Mesh& m = *r->mesh;
    EXPECT_NEAR(lowest(m), 0.0f, 0.02f) << "feet on the ground";
    EXPECT_GT(highest(m), 1.5f);
    EXPECT_LT(highest(m), 2.5f);
    // count_if gives a signed number, hence the cast of size() below. With 12 parts, 4 of them
    // painted, 8 keep their own colour and the hero just passes.
    auto painted = std::count_if(m.parts.begin(), m.parts.end(), [](const MeshPart& p) { return p.painted; });
    EXPECT_GE(painted, 3) << "clothes take the colour";
    EXPECT_GE(long(m.parts.size()) - painted, 8) << "skin, eyes and hair keep theirs";
    bodies.push_back(&m);
  }
  // Starting b at a + 1 compares each pair once, 171 pairs for 19 heroes.
  for (size_t a = 0; a < bodies.size(); ++a)
    for (size_t b = a + 1; b < bodies.size(); ++b) {
      // Heroes count as alike only when part count and height both match, so a difference in
      // either is enough.
      bool same = bodies[a]->parts.size() == bodies[b]->parts.size() &&
                  std::abs(highest(*bodies[a]) - highest(*bodies[b])) < 1e-3f;
      EXPECT_FALSE(same) << "heroes " << a << " and " << b << " look alike";
    }
}

TEST_F(CampaignContentTest, TheMenuOffersThirteenDifferentColoursAndItsControls) {
  load("LevelSelect");
  const auto& skins = menu().textureLists;
  // Every colour authored can be reached, and no more are authored than that.
  EXPECT_EQ(menu().colorCount(), 13);
  EXPECT_EQ(menu().characterCount(), 19);
  ASSERT_EQ(skins.size(), 13u);
  std::ifstream skinFile(std::string(NIGHTWAVE_CONTENT_DIR) + "/textures/skins.json");
  nlohmann::json skinDefs = nlohmann::json::parse(skinFile, nullptr, true, true);
  // The "comment" entry is no colour and would make the count one too high.
  skinDefs.erase("comment");
  EXPECT_EQ(skinDefs.size(), skins.size()) << "skins.json holds colours the menu cannot offer";
  // Textures with identical pixel bytes collapse into one entry, so a repeated look makes the set
  // smaller than the list.
  std::set<std::vector<uint8_t>> looks;
  for (auto& t : skins) {
    ASSERT_TRUE(t);
    looks.insert(t->rgba);
  }
  EXPECT_EQ(looks.size(), skins.size()) << "two colour choices look the same";

  // START goes through the campaign menu, which asks first when a campaign is under way.
  for (const char* method : {"NextPlayer", "PreviousPlayer", "NextColor", "PreviousColor", "StartGame"}) {
    Button* b = UiSystem::findButton(scene(), method);
    ASSERT_NE(b, nullptr) << method;
    EXPECT_EQ(b->method, method);
    // The std::string makes this compare characters; two plain literals would compare addresses.
    EXPECT_EQ(b->target.get(), scene().find(method == std::string("StartGame") ? "CampaignMenu" : "LevelSelect"));
    EXPECT_FALSE(b->label.empty());
  }
  ASSERT_NE(scene().findWithTag("InputPlayerName"), nullptr);
  EXPECT_NE(scene().findWithTag("InputPlayerName")->get<InputField>(), nullptr);
}

TEST_F(CampaignContentTest, TheVictorySceneSaysTheBossIsBeaten) {
  load("Victory");
  bool headline = false;
  for (Object* o : scene().objects())
    if (Text* t = o->get<Text>()) headline = headline || t->text == "BOSS DEFEATED";
  EXPECT_TRUE(headline);
  EXPECT_NE(scene().find("FinalScene")->get<FinalScene>(), nullptr);
}

}  // namespace
}  // namespace nw::test
