// The pause menu as a player and a script meet it on the real scenes: Esc opens
// it, its entries resume, restart, go back to level select, show the settings
// page or quit, and while it is open the game stands still.
#include "CampaignFixture.h"

#include <sstream>

#include "engine/input/InputScriptPlayer.h"
#include "engine/ui/PauseMenu.h"

namespace nw::test {
namespace {

// Drives the pause menu in two ways: directly, through setOpen() and click(), and by input scripts
// that play() hands to an InputScriptPlayer. The player writes its complaints to terminal, so an
// empty stream means the script ran without one. Scripts and waits go by the engine's running
// clock, since game time stops while the menu is open.
struct PauseMenuTest : CampaignTest {
  // Hides the fixture's menu(), which returns the LevelSelect component; in these tests menu() is
  // the pause menu.
  PauseMenu& menu() { return *engine.service<PauseMenu>(); }

  std::vector<std::string> entryNames() {
    std::vector<std::string> out;
    for (const PauseMenu::Entry& e : menu().entries()) out.push_back(e.name);
    return out;
  }

  // Plays `text` from the next frame on until it quits (or `seconds` have gone).
  void play(const std::string& text, double seconds = 10) {
    std::string error;
    // The second argument is the name the script goes by in messages, as in "menu.script:2".
    auto script = InputScript::parse(text, "menu.script", error);
    ASSERT_TRUE(script) << error;
    engine.addService(std::make_shared<InputScriptPlayer>(engine, *script, &terminal));
    // Measured in time since start because game time stands still under an open menu, and a script
    // that never quits would then loop forever.
    const double end = engine.time().sinceStart + seconds;
    while (!engine.quitRequested() && engine.time().sinceStart < end) engine.frame(kFrame);
  }

  std::ostringstream terminal;
};

TEST_F(PauseMenuTest, AScriptReturnsToLevelSelectThroughTheMenuAndFindsOnlyTheStoredHero) {
  load("LevelSelect");
  play("0.1 click NextPlayer\n0.2 click NextPlayer\n0.3 click NextPlayer\n"
       "0.4 click NextColor\n0.5 click NextColor\n0.6 click StartGame\n"
       "1.0 key escape\n1.2 click LevelSelect\n1.5 quit\n");
  EXPECT_TRUE(terminal.str().empty()) << terminal.str();
  ASSERT_EQ(scene().name(), "LevelSelect");
  EXPECT_FALSE(menu().isOpen());
  EXPECT_FALSE(engine.paused());

  EXPECT_EQ(shownCharacters(), std::vector<int>{3}) << "one hero on the podium";
  EXPECT_EQ(clothesOf(3), skin(2));
  EXPECT_EQ(nameField().text, "Lincoln") << "the saved name comes back with the saved hero";
  // What is shown is what START stores, once the campaign under way may go.
  click("StartGame");
  engine.frame(kFrame);
  click("ConfirmNewCampaign");
  engine.frame(kFrame);
  EXPECT_EQ(scene().name(), "Level1");
  EXPECT_EQ(savedValues()["chosenCharacter"], 3);
  EXPECT_EQ(savedValues()["chosenColor"], 2);
}

TEST_F(PauseMenuTest, LevelSelectOffersOnlyWhatMeansSomethingThere) {
  load("LevelSelect");
  menu().setOpen(true);
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"Resume", "Settings", "Quit"}));
  // click() returns false for an entry that is not on offer.
  EXPECT_FALSE(menu().click("Restart"));
  EXPECT_TRUE(menu().click("Settings"));
  // The settings page replaces the entries with its own until Back is clicked.
  EXPECT_EQ(entryNames(), std::vector<std::string>{"Back"});
  EXPECT_TRUE(menu().click("Back"));

  load("Level1");
  EXPECT_FALSE(menu().isOpen()) << "a scene load shuts the menu";
  menu().setOpen(true);
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"Resume", "Restart", "LevelSelect", "Settings", "Quit"}));
}

TEST_F(PauseMenuTest, WhileOpenTheGameStandsStillAndEachEntryDoesWhatItSays) {
  load("Level1");
  scene().objects().front()->setName("Marked");
  play("0.1 key escape\n0.9 quit\n");
  ASSERT_TRUE(menu().isOpen());
  const double frozenAt = engine.time().gameTime, clockAt = engine.time().sinceStart;
  for (int i = 0; i < 30; ++i) engine.frame(kFrame);
  EXPECT_EQ(engine.time().gameTime, frozenAt);
  EXPECT_GT(engine.time().sinceStart, clockAt + 0.4);

  EXPECT_TRUE(menu().click("Resume"));
  engine.frame(kFrame);
  EXPECT_GT(engine.time().gameTime, frozenAt);

  menu().setOpen(true);
  EXPECT_TRUE(menu().click("Restart"));
  engine.frame(kFrame);
  EXPECT_EQ(scene().name(), "Level1");
  EXPECT_EQ(scene().find("Marked"), nullptr) << "a fresh copy of the level";


  menu().setOpen(true);
  EXPECT_TRUE(menu().click("Quit"));
  EXPECT_TRUE(menu().click("ConfirmQuit"));
  EXPECT_TRUE(engine.quitRequested());
}

// A tap on Quit in a level would throw away the level played so far; level
// select has nothing to lose.
TEST_F(PauseMenuTest, QuitAsksFirstOnlyWhereThereIsSomethingToLose) {
  load("Level1");
  menu().setOpen(true);
  const std::vector<std::string> mainPage = entryNames();
  EXPECT_TRUE(menu().click("Quit"));
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"ConfirmQuit", "KeepPlaying"}));
  EXPECT_TRUE(menu().click("KeepPlaying"));
  EXPECT_EQ(entryNames(), mainPage);
  EXPECT_FALSE(engine.quitRequested());

  load("LevelSelect");
  menu().setOpen(true);
  EXPECT_TRUE(menu().click("Quit"));
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(PauseMenuTest, AScriptClickOnAnEntryTheMenuLacksIsSaidWithWhatItOffers) {
  load("LevelSelect");
  play("0.1 key escape\n0.2 click Restart\n0.3 quit\n");
  // The 2 is the script's line with the Restart click, and the entries are listed in menu order.
  EXPECT_EQ(terminal.str(),
            "nightwave: menu.script:2: the pause menu is open and has no entry \"Restart\" "
            "(it offers Resume, Settings, Quit)\n");
}

}  // namespace
}  // namespace nw::test
