// A player coming back to a campaign: level select shows the saved hero, colour
// and name, CONTINUE goes back to the saved boss with the record untouched, the
// level shows that hero in that colour (after a death and a relaunch too), and
// START asks before it throws a campaign away.
#include "CampaignFixture.h"

#include "engine/ui/Text.h"
#include "generation/WorldGenerator.h"
#include "player/FirstPersonExample.h"
#include "progression/CampaignMenu.h"

namespace nw::test {
namespace {

struct CampaignContinueTest : CampaignTest {
  // A record as a new campaign writes it, then carried on to `boss` by victories.
  void saveCampaign(int boss, int hero = 7, int colour = 4, const std::string& name = "Ada") {
    store->setInt("chosenCharacter", hero);
    store->setInt("chosenColor", colour);
    store->setInt("gameTarget", 10);
    store->setString("PlayerName", name);
    store->setInt("lifeCount", 2);
    store->setInt("levelReached", 1);
    store->setInt("HumanSaved", 5);
    store->setInt("DravonelLife", 1000 + 200 * boss);
    store->setInt("playerExperience", 1);
    store->setInt("CurrentBoss", boss);
    store->setInt("Points", 0);
    ASSERT_TRUE(store->save());
  }

  // What a new run of the game starts from: the file on disk, statics at their start.
  void relaunch() {
    LevelSelect::resetStatics();
    openStore();
    load("LevelSelect");
  }

  std::string text(const char* object) { return scene().find(object)->get<Text>()->text; }
  Button* button(const char* name) { return UiSystem::findButton(scene(), name); }
  CampaignMenu& campaignMenu() { return *scene().find("CampaignMenu")->get<CampaignMenu>(); }

  FirstPersonExample& player() { return *scene().find("Player")->get<FirstPersonExample>(); }
  // The character bodies the level shows (the always-shown child 19 left out).
  std::vector<int> shownBodies() {
    std::vector<int> out;
    Object* bodies = scene().find("Player")->child(1);
    for (size_t i = 0; i < 19; ++i)
      if (bodies->child(i)->activeSelf()) out.push_back(int(i));
    return out;
  }
  std::string bodyColour(int hero) {
    auto t = scene().find("Player")->child(1)->child(size_t(hero))->get<MeshRenderer>()->sharedMaterial->texture("_MainTex");
    return t ? t->name : "";
  }
};

TEST_F(CampaignContinueTest, ASavedCampaignComesBackAsItWasLeftAndContinuesAsTheHeroChosen) {
  saveCampaign(3);
  relaunch();
  EXPECT_EQ(shownCharacters(), std::vector<int>{7});
  EXPECT_EQ(clothesOf(7), skin(4));
  EXPECT_EQ(nameField().text, "Ada");
  EXPECT_EQ(text("CharacterCount"), "Character 8 of 19");
  EXPECT_EQ(text("ColourCount"), "Colour 5 of 13");
  ASSERT_NE(button("ContinueButton"), nullptr);
  EXPECT_EQ(button("ContinueButton")->label, "Continue — boss 4 of 12\nPyrehorn");

  const nlohmann::json before = savedValues();
  click("ContinueButton");
  engine.frame(kFrame);  // the load
  engine.frame(kFrame);  // the level's set-ups
  ASSERT_EQ(scene().name(), "Level1");
  EXPECT_EQ(savedValues(), before) << "continuing changes nothing in the record";
  auto* generator = scene().find("WorldGenerator")->get<WorldGenerator>();
  EXPECT_EQ(generator->ThechosenEnemyBoss, 3);
  ASSERT_TRUE(generator->chosenBossFinal);
  EXPECT_EQ(generator->chosenBossFinal->name(), "Pyrehorn");

  for (const char* when : {"first load", "after a death", "after a restart from the menu"}) {
    SCOPED_TRACE(when);
    EXPECT_EQ(shownBodies(), std::vector<int>{7});
    EXPECT_EQ(player().chosenPlayer, 7);
    EXPECT_EQ(player().heroColor, 4);
    EXPECT_EQ(bodyColour(7), "SkinViolet");
    scene().objects().front()->setName("Marked");
    if (std::string(when) == "first load") {
      player().PlayerLife = 0;  // the level loads itself afresh a little later
      runSeconds(3);
    } else {
      load("Level1");
    }
    ASSERT_EQ(scene().name(), "Level1");
    ASSERT_EQ(scene().find("Marked"), nullptr) << "a fresh level";
  }

  relaunch();
  EXPECT_EQ(shownCharacters(), std::vector<int>{7});
  EXPECT_EQ(clothesOf(7), skin(4));
  EXPECT_EQ(nameField().text, "Ada");
  click("NextPlayer");
  EXPECT_EQ(shownCharacters(), std::vector<int>{8}) << "the arrows go on from the hero shown";
}

TEST_F(CampaignContinueTest, StartWithACampaignUnderWayAsksFirstAndOnlyAYesStartsAgain) {
  saveCampaign(3);
  relaunch();
  const nlohmann::json before = savedValues();
  click("StartGame");
  engine.frame(kFrame);
  EXPECT_EQ(scene().name(), "LevelSelect");
  EXPECT_EQ(savedValues(), before);
  EXPECT_EQ(text("NewCampaignText"), "Start a new campaign?\nYour campaign at boss 4 of 12 will be lost.");
  for (const char* away : {"StartGame", "ContinueButton", "NextPlayer", "NameField"})
    EXPECT_EQ(scene().find(away), nullptr) << away << " is put away while the menu asks";

  click("KeepCampaign");
  engine.frame(kFrame);
  EXPECT_EQ(scene().find("NewCampaignText"), nullptr);
  EXPECT_NE(button("ContinueButton"), nullptr);
  EXPECT_EQ(savedValues(), before);

  click("StartGame");
  engine.frame(kFrame);
  click("ConfirmNewCampaign");
  engine.frame(kFrame);
  ASSERT_EQ(scene().name(), "Level1");
  const nlohmann::json after = savedValues();
  EXPECT_EQ(after["CurrentBoss"], 0);
  EXPECT_EQ(after["HumanSaved"], 0);
  EXPECT_EQ(after["chosenCharacter"], 7);
  EXPECT_EQ(after["chosenColor"], 4);
  EXPECT_EQ(after["PlayerName"], "Ada") << "the name shown is the name kept";
}

// What level select offers for each saved standing.
struct StandingCase {
  const char* what;
  std::optional<int> boss;  // nullopt: nothing saved at all
  bool named;               // a new campaign wrote the name
  const char* continueLabel;  // nullptr: no CONTINUE
  const char* standing;
};

TEST_F(CampaignContinueTest, LevelSelectSaysWhereEachSavedCampaignStands) {
  const StandingCase cases[] = {
      {"nothing saved", std::nullopt, false, nullptr, ""},
      {"just begun", 0, true, "Continue — boss 1 of 12\nRotking", ""},
      {"a level played without level select", 2, false, "Continue — boss 3 of 12\nBonelord", ""},
      {"at the last boss", 11, true, "Continue — boss 12 of 12\nDravonel", ""},
      {"won", 12, true, nullptr, "Campaign won!\nAll 12 bosses beaten."},
      {"edited below the first boss", -3, true, nullptr, ""},
  };
  for (const StandingCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(saveDir / "settings.json");
    openStore();
    if (c.boss) store->setInt("CurrentBoss", *c.boss);
    if (c.named) store->setString("PlayerName", "Ada");
    ASSERT_TRUE(store->save() || !c.boss);
    relaunch();
    Button* resume = button("ContinueButton");
    ASSERT_EQ(resume != nullptr, c.continueLabel != nullptr);
    if (resume) {
      EXPECT_EQ(resume->label, c.continueLabel);
    }
    EXPECT_EQ(text("CampaignStanding"), c.standing);
    // Only a campaign under way is asked about.
    click("StartGame");
    engine.frame(kFrame);
    EXPECT_EQ(scene().name(), c.continueLabel ? "LevelSelect" : "Level1");
  }
}

// The level's random draws are the same whatever is saved: a saved hero changes
// the body shown and nothing else, and a save without one shows the drawn body.
TEST_F(CampaignContinueTest, TheSavedHeroChangesOnlyTheBodyAndAnOldSaveShowsTheDraw) {
  struct Draws {
    int32_t mat, mainEnemy, player;
    int32_t nextDraw;  // the generator after the load: every draw the same
    std::vector<int> shown;
    int32_t colour;
  };
  auto levelWith = [&](auto fill) {
    std::filesystem::remove(saveDir / "settings.json");
    openStore();
    fill();
    engine.random().reseed(11);
    load("Level1");
    FirstPersonExample& p = player();
    return Draws{p.chosenMat, p.chosenMainEnemy, p.chosenPlayer, engine.random().range(0, 1 << 30), shownBodies(), p.heroColor};
  };
  const Draws none = levelWith([] {});
  const Draws old = levelWith([&] {
    store->setString("PlayerName", "Ada");
    store->setInt("CurrentBoss", 2);
  });
  const Draws saved = levelWith([&] {
    store->setInt("chosenCharacter", none.player == 7 ? 8 : 7);
    store->setInt("chosenColor", 4);
  });
  const Draws edited = levelWith([&] {
    store->setInt("chosenCharacter", 99);
    store->setInt("chosenColor", 40);
  });
  EXPECT_EQ(old.shown, std::vector<int>{none.player}) << "an old save shows the drawn body";
  EXPECT_EQ(old.colour, -1);
  EXPECT_EQ(edited.shown, std::vector<int>{none.player}) << "a hero the level lacks shows the drawn body";
  const int wanted = none.player == 7 ? 8 : 7;
  EXPECT_EQ(saved.shown, std::vector<int>{wanted});
  EXPECT_EQ(saved.colour, 4);
  for (const Draws* d : {&old, &saved, &edited}) {
    EXPECT_EQ(d->mat, none.mat);
    EXPECT_EQ(d->mainEnemy, none.mainEnemy);
    EXPECT_EQ(d->nextDraw, none.nextDraw);
  }
}

TEST_F(CampaignContinueTest, ASavedHeroOutOfRangeIsSaidAndTheMenuShowsWhatItWould) {
  store->setInt("chosenCharacter", 40);
  store->setInt("chosenColor", 3);
  store->setString("PlayerName", "Ada");
  ASSERT_TRUE(store->save());
  relaunch();
  EXPECT_EQ(shownCharacters(), std::vector<int>{0});
  EXPECT_EQ(clothesOf(0), skin(3)) << "the colour that is fine is kept";
  EXPECT_EQ(engine.log().count((saveDir / "settings.json").string() +
                               ": the saved \"chosenCharacter\" is 40, not one of 0 to 18; showing 0 instead"),
            1u);
  EXPECT_EQ(savedValues()["chosenCharacter"], 40) << "nothing in the file is changed by looking at it";
}

// Level select and the level name the same colours and the same bosses, in the
// same order: the record's numbers mean one thing in both.
TEST_F(CampaignContinueTest, TheMenuAndTheLevelCountColoursAndBossesAlike) {
  load("LevelSelect");
  std::vector<std::string> menuSkins, menuBosses;
  for (auto& t : menu().textureLists) menuSkins.push_back(t ? t->name : "");
  for (auto& b : campaignMenu().bosses) menuBosses.push_back(b.name);
  load("Level1");
  std::vector<std::string> levelSkins, levelBosses;
  for (auto& t : player().heroSkins) levelSkins.push_back(t ? t->name : "");
  for (auto& b : scene().find("WorldGenerator")->get<WorldGenerator>()->EnemyBoss) levelBosses.push_back(b.name);
  EXPECT_EQ(levelSkins, menuSkins);
  EXPECT_EQ(levelBosses, menuBosses);
  EXPECT_EQ(menuBosses.size(), 12u);
}

}  // namespace
}  // namespace nw::test
