// The game run headless on Level1 as a user runs it: the player's state after set-up,
// and a scripted round that plays the same way twice.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The arguments go into a shell command as they stand, so callers pass them in shell form. The
// program's output is discarded, which leaves the exit code as the only sign of failure; a process
// that did not exit normally gives -1, so a check against 0 fails too.
int run(const std::string& args) {
  std::string cmd = std::string(NIGHTWAVE_BIN) + " --headless --scene Level1 " + args + " >/dev/null 2>&1";
  int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

using nwtest::slurp;

struct PlayerRun : ::testing::Test {
  nwtest::ScratchDir dir{"nw-player-"};
  // The leading space lets callers append this straight to their arguments. Runs within one test
  // share the directory, so whatever one run saves there is in place for the next.
  std::string save() const { return " --save-dir " + (dir / "save").string(); }

  // Returns the first object with this name, as a reference into the dump, so the dump must
  // outlive it. A miss records a failure and returns a static empty object, since a reference to a
  // local would dangle.
  static const json& object(const json& dump, const std::string& name) {
    for (const json& o : dump["objects"])
      if (o["name"] == name) return o;
    ADD_FAILURE() << "no object " << name;
    static json none = json::object();
    return none;
  }
  static const json& component(const json& o, const std::string& type) {
    for (const json& c : o["components"])
      if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << "no " << type;
    static json none = json::object();
    return none;
  }
};

TEST_F(PlayerRun, FirstFrameDumpShowsThePlayersSetUp) {
  fs::path out = dir / "out.json";
  ASSERT_EQ(run("--seed 11 --frames 1 --dump-state " + out.string() + save()), 0);
  json dump = json::parse(slurp(out));
  for (const char* power : {"GunPowerText", "PlayerPowerText"})
    EXPECT_EQ(component(object(dump, power), "RichText")["text"], "+2") << power;
  EXPECT_EQ(component(object(dump, "LifeText"), "Text")["text"], "LIFE: 100");
  EXPECT_EQ(component(object(dump, "MissionText"), "Text")["text"],
            "Mission: Defeat Boss to save the Metaverse: 0/15. Next Boss Location: China");

  const json& player = object(dump, "Player");
  const json& fields = component(player, "FirstPersonExample");
  int chosen = fields["chosenPlayer"];
  // The dump is a flat list, so the hierarchy is rebuilt from ids: first the player's child 1,
  // then the active objects whose parent it is. The comparison depends on order; a chosen player
  // of 4 expects exactly {4, 19}.
  int64_t bodies = -1;
  for (const json& o : dump["objects"])
    if (o["parent"] == player["id"] && o["childIndex"] == 1) bodies = o["id"];
  std::vector<int> shown;
  for (const json& o : dump["objects"])
    if (o["parent"] == bodies && o["active"] == true) shown.push_back(o["childIndex"]);
  EXPECT_EQ(shown, (std::vector<int>{chosen, 19}));
  EXPECT_EQ(fields["Mineral"], 20);
  EXPECT_EQ(fields["PlayerLife"], 100);
}

TEST_F(PlayerRun, ScriptedRoundGivesTheSameDumpTwice) {
  std::string script = std::string(SCRIPTS_DIR) + "/walk-look-jump-punch-fire.script";
  std::string args = "--seed 4 --seconds 7 --script " + script + save();
  ASSERT_EQ(run(args + " --dump-state " + (dir / "a.json").string()), 0);
  ASSERT_EQ(run(args + " --dump-state " + (dir / "b.json").string()), 0);
  std::string a = slurp(dir / "a.json");
  // The whole text is compared, so a difference in any dumped field of any object fails.
  EXPECT_EQ(a, slurp(dir / "b.json"));

  // The round did what it says: the player moved, turned, armed the gun and shot.
  json dump = json::parse(a);
  const json& player = object(dump, "Player");
  const json& fields = component(player, "FirstPersonExample");
  // The level's farmers mine for the player meanwhile, so the shots show against the
  // same round played without pulling the trigger.
  {
    // Dropping each line that names the button removes its presses and releases alike. The
    // enclosing block closes the output stream, so the copy is fully written before the next run
    // reads it.
    std::ifstream in(script);
    std::ofstream out(dir / "no-fire.script");
    for (std::string line; std::getline(in, line);)
      if (line.find("fireBtn") == std::string::npos) out << line << "\n";
  }
  ASSERT_EQ(run("--seed 4 --seconds 7 --script " + (dir / "no-fire.script").string() + save() + " --dump-state " +
                (dir / "c.json").string()),
            0);
  json calm = json::parse(slurp(dir / "c.json"));
  int unfired = component(object(calm, "Player"), "FirstPersonExample")["Mineral"];
  EXPECT_LT(fields["Mineral"].get<int>(), unfired);
  // The player starts at z -6 with no turn, so any other value shows that the walk and the look
  // took effect.
  EXPECT_NE(player["position"][2].get<double>(), -6.0);
  EXPECT_NE(player["euler"][1].get<double>(), 0.0);
  const json& anim = component(player, "Animator");
  std::vector<std::string> names = anim["paramNames"];
  // Parameter names and values are parallel arrays. A missing name gives an index equal to the
  // size, which the assertion stops before it is used on the values.
  size_t armed = size_t(std::find(names.begin(), names.end(), "GUNARMED") - names.begin());
  ASSERT_LT(armed, names.size());
  EXPECT_EQ(anim["paramValues"][armed], 1);
}

}  // namespace
