// The victory scene moving a campaign on to its next boss, through the real scene
// and the saved settings.
#include "CampaignFixture.h"

#include <optional>

#include "engine/graphics/Camera.h"
#include "engine/ui/Text.h"
#include "progression/FinalScene.h"

namespace nw::test {
namespace {

// Runs the real Victory scene over a stored campaign record and checks what is saved and which
// scene follows once ten seconds have passed. A table row gives the stored boss and the expected
// outcome; enterWith() saves the record before it loads the scene, and runSeconds() then carries
// the scene up to and past its end. The later tests use the same fixture without a row: they leave
// early, reopen the store, or play twelve victories in a row, where every victory starts from the
// boss number the one before it saved.
struct VictoryCase {
  const char* what;
  std::optional<int> storedBoss;  // nothing: a first run with an empty store
  int boss;
  int life;
  const char* next;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VictoryCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const VictoryCase& c, std::ostream* os) { *os << c.what; }

class VictoryTest : public CampaignTest, public ::testing::WithParamInterface<VictoryCase> {
 protected:
  // With no stored boss the store is left untouched. The life of 1234 is a marker: the table's
  // lives follow 1000 + 200 * boss, which never gives 1234, so a rewritten life shows. A failed
  // ASSERT leaves only this helper, before the scene is loaded, and the calling test goes on.
  void enterWith(std::optional<int> storedBoss) {
    if (storedBoss) {
      store->setInt("CurrentBoss", *storedBoss);
      store->setInt("DravonelLife", 1234);
      store->setString("PlayerName", "Ada");
      store->setInt("HumanSaved", 6);
      ASSERT_TRUE(store->save());
    }
    load("Victory");
  }
};

TEST_P(VictoryTest, AfterTenSecondsTheRecordAdvancesAndTheNextSceneLoads) {
  const VictoryCase& c = GetParam();
  enterWith(c.storedBoss);
  runSeconds(9.9);
  EXPECT_EQ(scene().name(), "Victory");
  EXPECT_EQ(store->getInt("CurrentBoss"), c.storedBoss.value_or(0)) << "the beaten boss is kept while the scene runs";

  // Together with the 9.9 seconds above this makes 10.2, so the change has to fall between the two
  // checks.
  runSeconds(0.3);
  EXPECT_EQ(scene().name(), c.next);
  nlohmann::json saved = savedValues();
  EXPECT_EQ(saved["CurrentBoss"], c.boss);
  EXPECT_EQ(saved["DravonelLife"], c.life);
  // Advancing writes two values: the rest of an existing record must survive, and an empty store
  // must end up with those two keys and no others.
  if (c.storedBoss) {
    EXPECT_EQ(saved["PlayerName"], "Ada");
    EXPECT_EQ(saved["HumanSaved"], 6);
  } else {
    EXPECT_EQ(saved.size(), 2u) << saved.dump();
  }
}

// The expected life is 1000 + 200 * the new boss, held within 32 bits: boss 10 becomes 11 with
// 1000 + 2200 = 3200, while 10737415 would give 2147484000, just over the limit, and is stored as
// 2147483647. New bosses 1 to 11 lead to Level1, while 12 and above and the negative ones lead to
// LevelSelect. The lowest int is written as a subtraction because 2147483648 does not fit an int.
// The `what` texts become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Bosses, VictoryTest,
                         ::testing::Values(VictoryCase{"FirstBoss", 0, 1, 1200, "Level1"},
                                           VictoryCase{"EmptyStore", std::nullopt, 1, 1200, "Level1"},
                                           VictoryCase{"TenthBoss", 10, 11, 3200, "Level1"},
                                           VictoryCase{"LastBoss", 11, 12, 3400, "LevelSelect"},
                                           VictoryCase{"ChangedFromOutside", 12, 13, 3600, "LevelSelect"},
                                           // Past the campaign by far: no overflow, and no level for such a boss.
                                           VictoryCase{"AtThe32BitLimit", 2147483647, 2147483647, 2147483647,
                                                       "LevelSelect"},
                                           VictoryCase{"JustBelowThe32BitLimit", 2147483646, 2147483647,
                                                       2147483647, "LevelSelect"},
                                           VictoryCase{"LifeBeyond32Bits", 10737414, 10737415, 2147483647,
                                                       "LevelSelect"},
                                           VictoryCase{"Negative", -5, -4, 200, "LevelSelect"},
                                           VictoryCase{"AtTheNegativeLimit", -2147483647 - 1, -2147483647,
                                                       -2147483647 - 1, "LevelSelect"}),
                         [](const ::testing::TestParamInfo<VictoryCase>& info) { return std::string(info.param.what); });

using VictorySceneTest = VictoryTest;

TEST_F(VictorySceneTest, LeavingEarlyLeavesTheRecordAlone) {
  enterWith(3);
  runSeconds(9);
  load("LevelSelect");
  // Nine seconds before and five after make fourteen, so a countdown that outlived its scene would
  // have fired by now.
  runSeconds(5);
  EXPECT_EQ(scene().name(), "LevelSelect");
  EXPECT_EQ(savedValues()["CurrentBoss"], 3);
  EXPECT_EQ(savedValues()["DravonelLife"], 1234);
}

TEST_F(VictorySceneTest, FindsItsCameraAndTheNextLevelReadsTheNewBoss) {
  enterWith(4);
  FinalScene* finale = scene().find("FinalScene")->get<FinalScene>();
  ASSERT_NE(finale, nullptr);
  Object* cam = finale->TheCamera.get();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->tag(), "FinalSceneCamera");
  EXPECT_NE(cam->get<Camera>(), nullptr);

  // The camera checks come before this wait because it ends with Level1 in place of the scene that
  // finale and cam belong to.
  runSeconds(10.2);
  ASSERT_EQ(scene().name(), "Level1");
  openStore();  // as the next run of the game would
  EXPECT_EQ(store->getInt("CurrentBoss"), 5);
  EXPECT_EQ(store->getInt("DravonelLife"), 2000);
}

TEST_F(VictorySceneTest, ACampaignFromTheMenuThroughTwelveVictoriesEndsBackAtTheMenu) {
  load("LevelSelect");
  clickTimes("NextPlayer", 2);
  click("StartGame");
  engine.frame(kFrame);
  ASSERT_EQ(scene().name(), "Level1");
  // The record holds `boss` at the top of a round and boss + 1 at its end. The last round turns 11
  // into 12, which is past the final level and so leads to LevelSelect.
  for (int boss = 0; boss < 12; ++boss) {
    // What brings play from a level into the victory scene is the level's business.
    ASSERT_EQ(store->getInt("CurrentBoss"), boss);
    load("Victory");
    runSeconds(10.2);
    ASSERT_EQ(scene().name(), boss < 11 ? "Level1" : "LevelSelect") << "after boss " << boss;
  }
  EXPECT_EQ(store->getInt("CurrentBoss"), 12);
  EXPECT_EQ(LevelSelect::chosenCharacter, 2);
  EXPECT_EQ(nameField().text, "Marley") << "the campaign's own name, not the first hero's";
  EXPECT_EQ(scene().find("CampaignStanding")->get<Text>()->text, "Campaign won!\nAll 12 bosses beaten.");
  EXPECT_EQ(UiSystem::findButton(scene(), "ContinueButton"), nullptr) << "nothing left to continue";
  click("StartGame");  // a won campaign is not asked about
  engine.frame(kFrame);
  // Starting over puts boss and life back to 0 and 1000 but keeps the hero picked with the two
  // clicks at the beginning.
  EXPECT_EQ(store->getInt("CurrentBoss"), 0);
  EXPECT_EQ(store->getInt("DravonelLife"), 1000);
  EXPECT_EQ(store->getInt("chosenCharacter"), 2);
}

}  // namespace
}  // namespace nw::test
