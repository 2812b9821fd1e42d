// Level select as a player uses it: the step buttons, the name field and starting
// a campaign, on the real menu scene.
#include "CampaignFixture.h"

#include "engine/content/StateDump.h"
#include "engine/core/CodeSceneSource.h"
#include "engine/ui/Text.h"

namespace nw::test {
namespace {

// Drives level select mostly through its buttons, checking after the presses what the scene shows,
// what the name field holds and what StartGame saves. A click runs the button's method at once,
// but a scene change waits for the next engine.frame(). The chosen hero and colour are statics
// that outlive a scene load, so they are reset around each test, and some tests lean on their
// survival. The last test builds a tiny menu in code to see how gaps are handled. The table here
// is indexed by hero number.
const std::vector<std::string> kDefaultNames = {"Owen",    "Adrian", "Marley", "Lincoln", "Alex",   "Morgan", "Archer",
                                                "Billie",  "Bobby",  "Cameron", "Chance", "Clayton", "Daryl", "George",
                                                "Payton",  "Henry",  "Jackie", "Jayden", "Kelsey"};

using LevelSelectTest = CampaignTest;

// The save folder is empty and the statics are reset, so nothing remembered can shift the starting
// hero or colour.
TEST_F(LevelSelectTest, FreshMenuShowsTheFirstHeroInTheFirstColour) {
  load("LevelSelect");
  EXPECT_EQ(shownCharacters(), std::vector<int>{0});
  EXPECT_EQ(clothesOf(0), skin(0));
  EXPECT_EQ(nameField().text, "Owen");
  EXPECT_EQ(menu().TheInputField.get(), scene().findWithTag("InputPlayerName"));
}

TEST_F(LevelSelectTest, NextPlayerWalksToTheLastHeroThenOnlyLogs) {
  load("LevelSelect");
  // Press i moves from hero i - 1 to hero i and writes one log line, so both the hero index and
  // the line count equal i.
  for (int i = 1; i <= 18; ++i) {
    click("NextPlayer");
    engine.frame(kFrame);
    ASSERT_EQ(shownCharacters(), std::vector<int>{i});
    EXPECT_EQ(nameField().text, kDefaultNames[size_t(i)]);
    EXPECT_EQ(clothesOf(i), skin(0)) << "hero " << i;
    EXPECT_EQ(pressedLines(), size_t(i));
  }
  EXPECT_EQ(LevelSelect::chosenCharacter, 18);
  EXPECT_EQ(nameField().text, "Kelsey");

  // A marker text: if the press past the end applied the default name again, the field would read
  // "Kelsey".
  nameField().setText("typed");
  click("NextPlayer");
  engine.frame(kFrame);
  // The log line is written even when the press moves nothing, so the nineteenth press still
  // counts.
  EXPECT_EQ(pressedLines(), 19u);
  EXPECT_EQ(LevelSelect::chosenCharacter, 18);
  EXPECT_EQ(shownCharacters(), std::vector<int>{18});
  EXPECT_EQ(nameField().text, "typed") << "a press past the end must not touch the name";
}

TEST_F(LevelSelectTest, PreviousPlayerStepsBackSilentlyAndStopsAtTheFirstHero) {
  load("LevelSelect");
  // The same marker for the lower end: a press at hero 0 must not put "Owen" back.
  nameField().setText("typed");
  click("PreviousPlayer");
  engine.frame(kFrame);
  EXPECT_EQ(LevelSelect::chosenCharacter, 0);
  EXPECT_EQ(shownCharacters(), std::vector<int>{0});
  EXPECT_EQ(nameField().text, "typed");

  clickTimes("NextPlayer", 3);
  clickTimes("PreviousPlayer", 1);
  EXPECT_EQ(shownCharacters(), std::vector<int>{2});
  EXPECT_EQ(nameField().text, "Marley");
  EXPECT_EQ(pressedLines(), 3u) << "only NextPlayer writes the log line";
  // From hero 2, two of the five presses move and the other three are spent at hero 0.
  clickTimes("PreviousPlayer", 5);
  EXPECT_EQ(LevelSelect::chosenCharacter, 0);
  EXPECT_EQ(shownCharacters(), std::vector<int>{0});
  EXPECT_EQ(nameField().text, "Owen");
}

TEST_F(LevelSelectTest, ColourStepsReachTheThirteenthColourAndStopAtBothEnds) {
  load("LevelSelect");
  // skin(c) reads the list with at(), which would throw for a colour that is not there.
  ASSERT_GE(menu().textureLists.size(), 13u);
  click("PreviousColor");
  EXPECT_EQ(LevelSelect::chosenColor, 0);
  EXPECT_EQ(clothesOf(0), skin(0));
  // Twelve presses lead from colour 0 to 12. No frame runs in between, because the click itself
  // repaints the hero.
  for (int c = 1; c <= 12; ++c) {
    click("NextColor");
    ASSERT_EQ(clothesOf(0), skin(c)) << "colour " << c;
  }
  click("NextColor");
  EXPECT_EQ(LevelSelect::chosenColor, 12);
  EXPECT_EQ(clothesOf(0), skin(12));
  for (int c = 11; c >= 0; --c) {
    click("PreviousColor");
    ASSERT_EQ(clothesOf(0), skin(c)) << "colour " << c;
  }
  click("PreviousColor");
  EXPECT_EQ(LevelSelect::chosenColor, 0);
  EXPECT_EQ(clothesOf(0), skin(0));
  EXPECT_EQ(nameField().text, "Owen") << "colour buttons leave the name alone";
  EXPECT_EQ(pressedLines(), 0u);
}

TEST_F(LevelSelectTest, ANewHeroKeepsTheColourAndGetsItsOwnName) {
  load("LevelSelect");
  // Taken before any colour step, to compare at the end with a hero that is never shown.
  auto untouched = clothesOf(2);
  clickTimes("NextColor", 3);
  nameField().setText("Zed");
  clickTimes("NextPlayer", 1);
  // Three colour steps were made on hero 0, and stepping to hero 1 carries colour 3 over to its
  // material.
  EXPECT_EQ(clothesOf(1), skin(3));
  EXPECT_EQ(nameField().text, "Adrian");

  nameField().setText("Zed");
  clickTimes("NextColor", 1);
  EXPECT_EQ(nameField().text, "Zed");
  EXPECT_EQ(clothesOf(1), skin(4));
  // Each hero wears its own copy of its material.
  EXPECT_EQ(clothesOf(0), skin(3));
  // Hero 2 was never the shown one, so no step repainted it. A material shared between heroes
  // would have changed here.
  EXPECT_EQ(clothesOf(2), untouched);
}

// What the counters say and which step buttons look spent, after some presses.
struct PlaceCase {
  // Numbers of presses, not positions: 25 presses on a list of 19 end at index 18, shown as
  // "Character 19 of 19".
  int nextPlayer, nextColor;
  const char* characterText;
  const char* colourText;
  bool previousPlayerDim, nextPlayerDim, previousColorDim, nextColorDim;
};

TEST_F(LevelSelectTest, CountersShowWhereThePlayerIsAndSpentArrowsLookIt) {
  const PlaceCase cases[] = {
      {0, 0, "Character 1 of 19", "Colour 1 of 13", true, false, true, false},
      {1, 1, "Character 2 of 19", "Colour 2 of 13", false, false, false, false},
      {18, 12, "Character 19 of 19", "Colour 13 of 13", false, true, false, true},
      {25, 20, "Character 19 of 19", "Colour 13 of 13", false, true, false, true},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(std::string(c.characterText) + ", " + c.colourText);
    // The statics survive load(), so without this a row would count its presses from where the row
    // before it stopped.
    LevelSelect::resetStatics();
    load("LevelSelect");
    clickTimes("NextPlayer", c.nextPlayer);
    clickTimes("NextColor", c.nextColor);
    auto text = [&](const char* o) { return scene().find(o)->get<Text>()->text; };
    auto dim = [&](const char* o) { return UiSystem::findButton(scene(), o)->dimmed; };
    EXPECT_EQ(text("CharacterCount"), c.characterText);
    EXPECT_EQ(text("ColourCount"), c.colourText);
    EXPECT_EQ(dim("PreviousPlayer"), c.previousPlayerDim);
    EXPECT_EQ(dim("NextPlayer"), c.nextPlayerDim);
    EXPECT_EQ(dim("PreviousColor"), c.previousColorDim);
    EXPECT_EQ(dim("NextColor"), c.nextColorDim);
    // Dimming is only a look. The press still reaches the method, which is why NextPlayer goes on
    // logging at the last hero.
    EXPECT_TRUE(UiSystem::findButton(scene(), "NextPlayer")->canClick()) << "a spent arrow still takes presses";
  }
}

// The first fields say what to press and type, the last three what the saved record must then
// hold. The text in `what` also becomes the test's name, so it must be unique and made of letters,
// digits or underscores.
struct StartCase {
  const char* what;
  int nextPlayer;
  int nextColor;
  const char* typed;  // nullptr: keep the hero's default name
  int character;
  int colour;
  std::string name;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

class StartGameTest : public CampaignTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartGameTest, WritesTheWholeRecordAndEntersTheNextSceneInBuildOrder) {
  const StartCase& c = GetParam();
  // Left over from an earlier campaign: a new one must overwrite every key.
  for (const char* key : {"chosenCharacter", "chosenColor", "gameTarget", "lifeCount", "levelReached", "HumanSaved",
                          "DravonelLife", "playerExperience", "CurrentBoss", "Points"})
    store->setInt(key, 77);
  store->setString("PlayerName", "old");
  // Written to disk as well, so the file already holds wrong values that StartGame has to replace.
  ASSERT_TRUE(store->save());

  load("LevelSelect");
  clickTimes("NextPlayer", c.nextPlayer);
  clickTimes("NextColor", c.nextColor);
  // Typing comes after the hero steps, since each step to another hero puts that hero's default
  // name in the field.
  if (c.typed) nameField().setText(c.typed);
  click("StartGame");
  // The click only asks for the scene; the load happens in this frame.
  engine.frame(kFrame);

  EXPECT_EQ(scene().name(), "Level1");
  EXPECT_EQ(scene().buildIndex(), 1);
  const nlohmann::json expected = {{"chosenCharacter", c.character},
                                   {"chosenColor", c.colour},
                                   {"gameTarget", 10},
                                   {"PlayerName", c.name},
                                   {"lifeCount", 2},
                                   {"levelReached", 1},
                                   {"HumanSaved", 0},
                                   {"DravonelLife", 1000},
                                   {"playerExperience", 1},
                                   {"CurrentBoss", 0},
                                   {"Points", 0}};
  nlohmann::json saved = savedValues();
  // Compares the whole object, so a missing key, a left-over 77 and an unexpected extra key all
  // fail.
  EXPECT_EQ(saved, expected);
  for (auto& [key, value] : saved.items())
    EXPECT_EQ(value.is_string(), key == "PlayerName") << key << " has the wrong type: " << value.dump();
  // Only NextPlayer logs, including presses past the end: PastBothEnds expects 19 lines although
  // the hero stops at 18.
  EXPECT_EQ(pressedLines(), size_t(c.nextPlayer));
}

// An empty typed text differs from nullptr: EmptyName clears the field and must save "", while
// LastHero leaves the default name alone. PastBothEnds presses 19 and 13 times and must save the
// last indices, 18 and 12.
INSTANTIATE_TEST_SUITE_P(
    Campaigns, StartGameTest,
    // The left-over campaign's name shows in the field; its hero and colour are past
    // the ends of the lists, so the first ones show instead.
    ::testing::Values(StartCase{"Default", 0, 0, nullptr, 0, 0, "old"},
                      StartCase{"LastHero", 18, 0, nullptr, 18, 0, "Kelsey"},
                      StartCase{"PastBothEnds", 19, 13, nullptr, 18, 12, "Kelsey"},
                      StartCase{"QuotesAndBackslashes", 4, 2, "Mo \"the\" \\Tank\\ O'Neil", 4, 2,
                                "Mo \"the\" \\Tank\\ O'Neil"},
                      StartCase{"NonAscii", 7, 5, "Zoë 日本 🚀", 7, 5, "Zoë 日本 🚀"},
                      StartCase{"EmptyName", 2, 1, "", 2, 1, ""}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.what); });

TEST_F(LevelSelectTest, TheChoiceSurvivesALoadAndIsExactlyWhatTheMenuShows) {
  load("LevelSelect");
  clickTimes("NextPlayer", 5);
  clickTimes("NextColor", 4);
  // Leaves the menu and comes back without StartGame, so only the statics can carry the choice
  // over.
  load("Level1");
  load("LevelSelect");

  EXPECT_EQ(LevelSelect::chosenCharacter, 5);
  EXPECT_EQ(LevelSelect::chosenColor, 4);
  EXPECT_EQ(shownCharacters(), std::vector<int>{5}) << "one hero on the podium: the remembered one";
  EXPECT_EQ(clothesOf(5), skin(4)) << "in the remembered colour";
  // The load brings back hero and colour but not hero 5's name, so the field shows "Owen" until a
  // step sets it.
  EXPECT_EQ(nameField().text, "Owen");
  clickTimes("NextPlayer", 1);
  EXPECT_EQ(shownCharacters(), std::vector<int>{6});
  EXPECT_EQ(clothesOf(6), skin(4));
  // Back from hero 6 to 5, which puts "Morgan" in the field for the save below.
  clickTimes("PreviousPlayer", 1);

  nlohmann::ordered_json dumped = stateDump(engine)["statics"]["LevelSelect"];
  EXPECT_EQ(dumped["chosenCharacter"], 5);
  EXPECT_EQ(dumped["chosenColor"], 4);

  click("StartGame");
  engine.frame(kFrame);
  nlohmann::json saved = savedValues();
  EXPECT_EQ(saved["chosenCharacter"], 5);
  EXPECT_EQ(saved["chosenColor"], 4);
  EXPECT_EQ(saved["PlayerName"], "Morgan") << "stepping back and forth gave hero 5 its own name";
}

}  // namespace
}  // namespace nw::test

namespace nw::test {
namespace {

// A menu authored with too few heroes and colours and no name field: each gap is
// reported, naming where it is, and the menu keeps working with what it has.
TEST(LevelSelectShortContentTest, GapsAreReportedAndSkipped) {
  // This test does without the fixture, whose TearDown fails on the very content errors wanted
  // here. It therefore registers, resets and cleans up by itself.
  registerAllComponents();
  LevelSelect::resetStatics();
  // Must be a writable array: mkdtemp replaces the X's in place, and tmpl is the real path from
  // then on.
  char tmpl[] = "/tmp/nw-campaign-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  SettingsStore store{std::filesystem::path(tmpl)};
  CodeSceneSource source;
  source.add("Menu", [](Scene& s) {
    Object* menu = s.createObject("Menu");
    // One texture and one hero, so a single step of either kind already runs past the content.
    menu->add<LevelSelect>().textureLists = {std::make_shared<Texture>()};
    s.createObject("Hero", menu)->add<MeshRenderer>();
  });
  source.add("Next", [](Scene&) {});
  // Declared after store and source, so it is destroyed before the objects it points to.
  Engine engine;
  engine.setSettings(&store);
  engine.setSceneSource(&source);
  engine.loadSceneNow("Menu");
  engine.frame(kFrame);
  auto* menu = engine.scene()->find("Menu")->get<LevelSelect>();

  // Called directly, as this menu has no buttons. Each call meets one gap: colour 1, hero 1, then
  // the name field.
  menu->NextColor();
  menu->NextPlayer();
  menu->StartGame();
  engine.frame(kFrame);

  auto reported = [&](const std::string& what) {
    // One message must hold both the place and the gap; two separate messages with half each do
    // not count.
    for (const std::string& e : engine.contentErrors())
      if (e.find("Menu") != std::string::npos && e.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(reported("TheInputField")) << "no name field";
  EXPECT_TRUE(reported("textureLists[1]")) << "no second colour";
  EXPECT_TRUE(reported("no child 1")) << "no second hero";
  EXPECT_EQ(engine.scene()->name(), "Next");
  EXPECT_EQ(store.getString("PlayerName"), std::string());
  // The step counts although hero 1 has no object, so the saved number is 1, not 0.
  EXPECT_EQ(store.getInt("chosenCharacter"), 1);
  LevelSelect::resetStatics();
  std::filesystem::remove_all(tmpl);
}

}  // namespace
}  // namespace nw::test
