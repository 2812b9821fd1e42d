// A campaign driven from outside, the way a bot or a replay drives it: scripted
// headless runs of the real game, checked through the save file, the log and the
// state dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each play() is a new process on the same save folder, so a second call in one test starts from
// what the first one saved. err.txt is replaced by each call and must be read before the next.
struct CampaignRun : ::testing::Test {
  nwtest::ScratchDir dir{"nw-campaign-"};
  // An output stream creates no folders, so store() relies on this one being there.
  void SetUp() override { fs::create_directories(dir / "save"); }

  int play(const std::string& scene, const std::string& script, double seconds) {
    std::ofstream(dir / "script.txt") << script;
    // The shell splits this line at spaces, so the scene name and the paths must hold none. Only
    // the error stream is redirected to err.txt.
    std::string cmd = std::string(NIGHTWAVE_BIN) + " --headless --seed 3 --content " + CONTENT_DIR + " --scene " + scene +
                      " --seconds " + std::to_string(seconds) + " --script " + (dir / "script.txt").string() +
                      " --save-dir " + (dir / "save").string() + " --log " + (dir / "log.txt").string() +
                      " --dump-state " + (dir / "dump.json").string() + " 2>" + (dir / "err.txt").string();
    // std::system returns a wait status that has to be unpacked. The -1 stands for a command that
    // did not exit normally, a value no exit code can have.
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  // A missing or malformed file makes parse throw, which fails the test that asked for it.
  json file(const std::string& name) {
    std::ifstream in(dir / name);
    return json::parse(in);
  }
  std::string text(const std::string& name) { return nwtest::slurp(dir / name); }
  // Replaces the whole save, so values that a test leaves out are absent from the file and not
  // left over from an earlier run.
  void store(const json& values) { std::ofstream(dir / "save/settings.json") << json{{"version", 1}, {"values", values}}; }
};

TEST_F(CampaignRun, EighteenNextPlayersThenStartWritesTheRecordAndEntersTheLevel) {
  std::string script;
  // The clicks run from 0.1 s to 1.8 s, so all 18 are done before START at 2.5 s, and the level
  // has half a second to load and play.
  for (int i = 0; i < 18; ++i) script += std::to_string(0.1 * (i + 1)) + " click NextPlayer\n";
  script += "2.5 click StartGame\n";
  ASSERT_EQ(play("LevelSelect", script, 3), 0) << text("err.txt");

  // The record is compared as a whole, so a value too many fails just like a wrong one. Eighteen
  // steps from hero 0 give chosenCharacter 18.
  json values = file("save/settings.json")["values"];
  json expected = {{"chosenCharacter", 18}, {"chosenColor", 0},  {"gameTarget", 10},    {"PlayerName", "Kelsey"},
                   {"lifeCount", 2},        {"levelReached", 1}, {"HumanSaved", 0},     {"DravonelLife", 1000},
                   {"playerExperience", 1}, {"CurrentBoss", 0},  {"Points", 0}};
  EXPECT_EQ(values, expected);
  EXPECT_TRUE(values["PlayerName"].is_string());

  std::string log = text("log.txt");
  size_t presses = 0;
  for (size_t p = log.find("Button was pressed!\n"); p != std::string::npos; p = log.find("Button was pressed!\n", p + 1))
    ++presses;
  // The script makes 19 clicks, but the one on START must not log this line.
  EXPECT_EQ(presses, 18u);
  EXPECT_EQ(log.find("content error"), std::string::npos) << log;

  json dump = file("dump.json");
  EXPECT_EQ(dump["buildIndex"], 1);
  EXPECT_EQ(dump["scene"], "Level1");
  // The choice is still there in Level1's dump, so it has outlived the change of scene.
  EXPECT_EQ(dump["statics"]["LevelSelect"]["chosenCharacter"], 18);
}

// Moves on by one character after each match, so overlapping ones count too: "aa" is found twice
// in "aaa".
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST_F(CampaignRun, ASaveThatCannotBeWrittenIsSaidOnceAndPlayGoesOn) {
  // A plain file takes the folder's place, so nothing can be created beneath it, whatever rights
  // the test runs with.
  fs::remove_all(dir / "save");
  std::ofstream(dir / "save") << "a file where the save folder should be";
  // Two campaigns started, two saves failed; the first lives on in memory, so the second is asked about.
  ASSERT_EQ(play("LevelSelect",
                 "0.3 click StartGame\n0.6 key escape\n0.8 click LevelSelect\n1.2 click StartGame\n"
                 "1.4 click ConfirmNewCampaign\n",
                 2),
            0)
      << text("err.txt");
  const std::string err = text("err.txt");
  // Both starts try to save and fail, but the player is told only the first time.
  EXPECT_EQ(count(err, "nightwave: progress could not be saved: "), 1u) << err;
  EXPECT_NE(err.find((dir / "save").string()), std::string::npos) << err;
  EXPECT_EQ(file("dump.json")["scene"], "Level1") << "the game plays on";
}

TEST_F(CampaignRun, OneOddValueInTheSaveCostsOnlyThatValue) {
  // HumanSaved is the odd value among two good ones; it must be dropped without taking the boss or
  // the name with it.
  store({{"CurrentBoss", 3}, {"HumanSaved", 2.5}, {"PlayerName", "Ada"}});
  // Victory advances the boss after ten seconds, so 10.5 s makes the game write the save again,
  // and the new file shows what it kept.
  ASSERT_EQ(play("Victory", "", 10.5), 0) << text("err.txt");
  EXPECT_NE(text("err.txt").find("\"HumanSaved\": 2.5, not a whole number"), std::string::npos) << text("err.txt");
  json values = file("save/settings.json")["values"];
  EXPECT_EQ(values["CurrentBoss"], 4) << "the campaign went on from the kept boss";
  EXPECT_EQ(values["PlayerName"], "Ada");
  EXPECT_FALSE(values.contains("HumanSaved"));
  EXPECT_EQ(file("save/settings.json.bad")["values"]["HumanSaved"], 2.5) << "the file as it was is kept";
}

// The component `type` of the object `name` in a state dump.
json fieldsOf(const json& dump, const std::string& name, const std::string& type) {
  for (const json& o : dump["objects"])
    if (o["name"] == name)
      for (const json& c : o["components"])
        if (c["type"] == type) return c["fields"];
  // A null result still accepts a lookup such as ["text"] and yields null, so a missing component
  // fails the comparison instead of ending the test program.
  return json();
}

TEST_F(CampaignRun, AClickInTheFirstFrameFindsLevelSelectSetUp) {
  ASSERT_EQ(play("LevelSelect", "0 click NextPlayer\n", 0.5), 0) << text("err.txt");
  json dump = file("dump.json");
  // The choice starts at hero 0, so a 1 shows that the click at time 0 was acted on and not lost
  // before set-up.
  EXPECT_EQ(dump["statics"]["LevelSelect"]["chosenCharacter"], 1);
  EXPECT_EQ(fieldsOf(dump, "NameField", "InputField")["text"], "Adrian") << "the name keeps step with the hero";
}

TEST_F(CampaignRun, ATypedNameIsStoredExactlyAsTyped) {
  ASSERT_EQ(play("LevelSelect", "0.5 type NameField \"Zoë \\\"Ace\\\" O\\\\Neil\"\n1 click StartGame\n", 1.5), 0)
      << text("err.txt");
  EXPECT_EQ(file("save/settings.json")["values"]["PlayerName"], "Zoë \"Ace\" O\\Neil");
}

TEST_F(CampaignRun, TheVictorySceneAdvancesTheStoredBossAfterTenSecondsOnly) {
  // before is the save to start from; boss, life and scene are what must follow. The expected life
  // fits 1000 plus 200 for each boss: 1 gives 1200 and 12 gives 3400. An empty save counts as boss
  // 0, and after the twelfth boss the game returns to LevelSelect.
  struct Case {
    json before;
    int boss, life;
    std::string scene;
  } cases[] = {{{{"CurrentBoss", 0}}, 1, 1200, "Level1"},
               {{{"CurrentBoss", 11}}, 12, 3400, "LevelSelect"},
               {json::object(), 1, 1200, "Level1"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.before.dump());
    store(c.before);
    ASSERT_EQ(play("Victory", "", 9), 0) << text("err.txt");
    EXPECT_EQ(file("save/settings.json")["values"], c.before) << "nothing changes before 10 s";
    // This is a new process, so the wait starts over and the run itself has to last beyond 10 s.
    ASSERT_EQ(play("Victory", "", 10.5), 0) << text("err.txt");
    json v = file("save/settings.json")["values"];
    EXPECT_EQ(v["CurrentBoss"], c.boss);
    EXPECT_EQ(v["DravonelLife"], c.life);
    EXPECT_EQ(file("dump.json")["scene"], c.scene);
  }
}

// The objects of a state dump by name, and the fields of one of their components.
const json* objectIn(const json& dump, const std::string& name) {
  // The pointer leads into dump, so it is good only until dump is assigned again or goes away;
  // look the object up anew after loading another dump.
  for (const json& o : dump["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}
// Takes the result of objectIn as it comes: a null pointer gives an empty object, so a missing
// object shows up as a failed comparison.
json fieldsOf(const json* object, const std::string& type) {
  if (object)
    for (const json& c : (*object)["components"])
      if (c["type"] == type) return c["fields"];
  return json::object();
}

// The whole return, as two sittings of the real game on one save: the first looks,
// is asked by START and keeps the campaign; the second continues it.
TEST_F(CampaignRun, ASavedCampaignIsShownAtEachLaunchAndContinuedAsTheHeroChosen) {
  // A complete record, so that comparing it with the file afterwards shows any value that was
  // added, lost or changed.
  const json record = {{"chosenCharacter", 7},  {"chosenColor", 4},      {"gameTarget", 10},  {"PlayerName", "Ada"},
                       {"lifeCount", 2},        {"levelReached", 1},     {"HumanSaved", 5},   {"DravonelLife", 1600},
                       {"playerExperience", 1}, {"CurrentBoss", 3},      {"Points", 0}};
  store(record);
  ASSERT_EQ(play("LevelSelect", "0.3 click StartGame\n0.5 click KeepCampaign\n", 1), 0) << text("err.txt");
  // A click that finds no button is reported in these words, so their absence shows that START and
  // KeepCampaign were both there to be clicked.
  EXPECT_EQ(text("err.txt").find("no button"), std::string::npos) << text("err.txt");
  json dump = file("dump.json");
  EXPECT_EQ(dump["statics"]["LevelSelect"]["chosenCharacter"], 7);
  EXPECT_EQ(dump["statics"]["LevelSelect"]["chosenColor"], 4);
  EXPECT_EQ(fieldsOf(objectIn(dump, "NameField"), "InputField")["text"], "Ada");
  const json* resume = objectIn(dump, "ContinueButton");
  // Has to be an ASSERT, since the next lines dereference the pointer.
  ASSERT_NE(resume, nullptr);
  EXPECT_EQ((*resume)["active"], true);
  // Bosses are stored from 0 but shown from 1, so the stored 3 reads as boss 4 of 12.
  EXPECT_EQ(fieldsOf(resume, "Button")["label"], "Continue — boss 4 of 12\nPyrehorn");
  EXPECT_EQ(file("save/settings.json")["values"], record) << "asked and kept: nothing written";

  // The second sitting uses the save as the first one left it; nothing is stored in between.
  ASSERT_EQ(play("LevelSelect", "0.3 click ContinueButton\n", 1), 0) << text("err.txt");
  dump = file("dump.json");
  EXPECT_EQ(dump["scene"], "Level1");
  const json* player = objectIn(dump, "Player");
  EXPECT_EQ(fieldsOf(player, "FirstPersonExample")["chosenPlayer"], 7);
  EXPECT_EQ(fieldsOf(player, "FirstPersonExample")["heroColor"], 4);
  // The boss must reach the level's generator as stored, 3, not as the label counts it.
  EXPECT_EQ(fieldsOf(objectIn(dump, "WorldGenerator"), "WorldGenerator")["ThechosenEnemyBoss"], 3);
  json after = file("save/settings.json")["values"], before = record;
  after.erase("HumanSaved");  // followers who came into the level count, as in any level
  before.erase("HumanSaved");
  EXPECT_EQ(after, before);
}

}  // namespace
