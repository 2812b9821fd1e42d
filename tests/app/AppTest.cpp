// The nightwave executable as a user or a bot runs it.
#include <gtest/gtest.h>

#include "RunGame.h"
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using nwtest::run;
using nwtest::slurp;

// Each test gets a scratch directory of its own. base() ends without a space, so whatever is added
// to it must begin with one.
struct App : ::testing::Test {
  nwtest::ScratchDir dir{"nw-app-"};
  std::string base() const {
    return std::string("--headless --content ") + FIXTURE_DIR + " --save-dir " + (dir / "save").string();
  }
};

// The two dumps are compared with each other and not with a stored file, so a change to the
// fixture scene does not break the test, while anything that varies between runs does.
TEST_F(App, DumpOfAFixtureSceneIsByteIdenticalForTheSameSeed) {
  auto a = run(base() + " --scene Arena --seed 9 --frames 1 --dump-state " + (dir / "a.json").string());
  auto b = run(base() + " --scene Arena --seed 9 --frames 1 --dump-state " + (dir / "b.json").string());
  ASSERT_EQ(a.status, 0) << a.output;
  ASSERT_EQ(b.status, 0) << b.output;
  EXPECT_NE(a.output.find("seed 9"), std::string::npos) << "the run logs its seed";
  std::string da = slurp(dir / "a.json");
  EXPECT_EQ(da, slurp(dir / "b.json"));
  // Two empty files would pass the comparison above; these keys show that the dump holds a scene.
  for (const char* key : {"\"scene\": \"Arena\"", "\"buildIndex\": 0", "\"frame\": 1", "\"objects\"", "\"statics\"",
                          "\"localScale\"", "\"activeInHierarchy\"", "\"components\""})
    EXPECT_NE(da.find(key), std::string::npos) << key;
}

TEST_F(App, FramesSecondsAndLogOptions) {
  // Half a second at 20 frames a second is 10 frames, the count the dump must show.
  auto r = run(base() + " --seconds 0.5 --fps 20 --log " + (dir / "log.txt").string() + " --dump-state " +
               (dir / "d.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  // The comma belongs to the match: without it a frame count of 100 would pass as well.
  EXPECT_NE(slurp(dir / "d.json").find("\"frame\": 10,"), std::string::npos);
  // A run at 20 frames a second plays otherwise than one at 60: both say which it is.
  EXPECT_NE(slurp(dir / "d.json").find("\"fps\": 20.0,"), std::string::npos);
  // rfind from position 0 can match only at the very start, so the seed line must be the first
  // thing printed.
  EXPECT_EQ(r.output.rfind("nightwave: seed ", 0), 0u) << r.output;
  EXPECT_NE(r.output.find(", 20 frames a second\n"), std::string::npos) << r.output;
  EXPECT_NE(slurp(dir / "log.txt").find("seed "), std::string::npos);
}

TEST_F(App, HelpSaysAHeadlessRunWithoutAnEndRunsUntilStopped) {
  auto r = run("--help");
  EXPECT_EQ(r.status, 0);
  // The text is matched together with its line break, so wrapping the help differently fails here
  // too.
  EXPECT_NE(r.output.find("A --headless run without --frames, --seconds or a script that quits runs until it\nis stopped"),
            std::string::npos)
      << r.output;
}

// Each case pairs options with a piece of the message they must bring. The files written first are
// the bad inputs that some of the cases name.
TEST_F(App, BadOptionsScenesAndContentEndTheRunWithStatusTwoAndAMessage) {
  fs::create_directories(dir / "broken/scenes");
  std::ofstream(dir / "broken/build.json") << R"({"scenes": ["Main"]})";
  // The tag is a number where a string belongs; the message must give both the file and the place
  // inside it, /objects/0/tag.
  std::ofstream(dir / "broken/scenes/Main.json") << R"({"objects": [{"tag": 5}]})";
  std::ofstream(dir / "bad.script") << "# warm up\n0.5 press jumpBtn\n1 dance wildly\n";
  fs::create_directories(dir / "huge/scenes");
  std::ofstream(dir / "huge/build.json") << R"({"scenes": ["Main"]})";
  // 1e309 is well-formed JSON but lies past the largest double, about 1.8e308.
  std::ofstream(dir / "huge/scenes/Main.json") << R"({"objects": [{"position": [1e309, 0, 0]}]})";
  // mention need only occur somewhere in the output, so a case holds just the words that tell its
  // error from the others.
  struct Case {
    std::string args, mention;
  } cases[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"--headless --frames many", "--frames: expected a number"},
      {"--headless --fps 0", "--fps"},
      {"--headless --seed", "--seed: expected a number"},
      {base() + " --scene Nowhere", "no scene named \"Nowhere\""},
      {base() + " --set Floor.MeshRenderer.mesh=blob", "no meshes named \"blob\""},
      {base() + " --set nonsense", "expected NAME.Component.field=VALUE"},
      {base() + " --log /nonexistent/dir/log.txt", "--log: /nonexistent/dir/log.txt cannot be written"},
      {"--headless --content " + (dir / "broken").string(), "Main.json: /objects/0/tag: expected a string"},
      {"--headless --content " + (dir / "nothing").string(), "build.json"},
      {base() + " --script " + (dir / "bad.script").string(), "bad.script:3"},
      {base() + " --script " + (dir / "missing.script").string(), "missing.script"},
      {base() + " --bot --bot-goal forever", "--bot-goal: expected victory, campaign or endless"},
      {base() + " --bot --bot-days 0", "--bot-days: expected a number of days above 0"},
      {base() + " --bot-goal victory", "--bot-goal: needs --bot"},
      {base() + " --bot --bot-weapons gun", "--bot-weapons: expected melee or any, got \"gun\""},
      {base() + " --bot-weapons melee", "--bot-weapons: needs --bot"},
      {base() + " --gl vulkan", "--gl: expected es or desktop, got \"vulkan\""},
      {base() + " --safe-area 10,20,30", "--safe-area: expected four insets in points"},
      {base() + " --safe-area 10,x,0,0", "--safe-area: expected a number, got \"x\""},
      {base() + " --safe-area 0,-5,0,0", "--safe-area: an inset must be 0 to 10000 points"},
      // What no run can reach: once accepted, and run for ever.
      {"--headless --seconds inf", "--seconds: expected 0 to 31536000 seconds (a year), got inf"},
      {"--headless --seconds 1e308", "--seconds: expected 0 to 31536000"},
      {"--headless --seconds nan", "--seconds: expected 0 to"},
      {"--headless --frames 9223372036854775807", "--frames: expected a count from 0 to 31536000000"},
      // Found only when the run ended.
      {base() + " --dump-state /nonexistent/dir/x.json", "--dump-state: /nonexistent/dir/x.json cannot be written"},
      {base() + " --dump-state " + dir.string(), "is a directory"},
      {base() + " --scene Nowhere", "(scenes: Arena, Second)"},
      // Inputs that are not files: read as empty, or without end.
      {base() + " --script " + dir.string(), "is a directory, not a file"},
      {base() + " --script /dev/zero", "/dev/zero: is a character device, not a file"},
      {base() + " --set Floor.MeshRenderer.castShadows=1e400", "beyond the range of a double"},
      {"--headless --content " + (dir / "huge").string(), "Main.json: /: holds a number beyond the range of a double"},
  };
  for (auto& c : cases) {
    // The frame limit is there so that a case wrongly accepted stops after one frame instead of
    // running on. In the case that ends in --seed, it also puts --frames where the number should
    // be.
    auto r = run(c.args + " --frames 1");
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.mention), std::string::npos) << c.args << "\n" << r.output;
  }
}

// Content that went wrong only while playing once ended the run with status 0, the
// errors said at exit as if nothing had happened.
TEST_F(App, ARunWhoseContentWentWrongWhilePlayingDoesNotEndWithStatusZero) {
  // The scene is well formed, so it loads; its only object is the rig itself, which leaves
  // CameraRig.hero with nothing to find.
  fs::create_directories(dir / "odd/scenes");
  std::ofstream(dir / "odd/build.json") << R"({"scenes": ["Main"]})";
  std::ofstream(dir / "odd/scenes/Main.json")
      << R"({"objects": [{"name": "R", "components": [{"type": "CameraRig"}]}]})";
  // The run needs frames to play, since the error does not exist yet when loading ends.
  auto r = run("--headless --content " + (dir / "odd").string() + " --save-dir " + (dir / "save").string() +
               " --frames 20");
  EXPECT_EQ(r.status, 2) << r.output;
  // Tagged objects are looked for only once the scene plays.
  EXPECT_NE(r.output.find("content error: R: CameraRig.hero"), std::string::npos) << r.output;
}

// Outputs that are not files once hung the start (a FIFO waits for a reader) or
// lost the run without a word; names given empty were taken as no file at all.
TEST_F(App, OutputsThatAreNotFilesAndEmptyNamesAreRefusedAtOnce) {
  const fs::path fifo = dir / "fifo";
  // Nobody reads from this pipe, so a run that simply opened it for writing would wait for ever;
  // the refusal has to come before the open.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Every option is tried with every value, nine runs in all, because each of the three names an
  // output and must refuse in the same words.
  for (const char* option : {"--log", "--dump-state", "--record"}) {
    // The command goes through a shell, which strips the two quotes and passes on an empty
    // argument. Without them the option would take --frames as its value.
    struct Case {
      std::string value, says;
    } cases[] = {
        {fifo.string(), fifo.string() + " is a pipe, not a regular file"},
        {"/dev/full", "/dev/full is a character device, not a regular file"},
        {"''", "expects a file or folder name, got an empty one"},
    };
    for (auto& c : cases) {
      auto r = run(base() + " " + option + " " + c.value + " --frames 1");
      EXPECT_EQ(r.status, 2) << option << " " << c.value << "\n" << r.output;
      // The message must begin with the option at fault, as in "--log: ", so that a user who gave
      // several outputs knows which one was refused.
      EXPECT_NE(r.output.find(option + std::string(": ") + c.says), std::string::npos) << r.output;
    }
  }
  // A lone dash is not a regular file either, yet it must stay accepted.
  EXPECT_EQ(run(base() + " --log - --frames 1").status, 0) << "\"-\" is standard output";
}

// Names come from content and scripts a modder wrote; an ESC or BEL in one would
// reach the terminal and could retitle it or clear it.
TEST_F(App, ControlCharactersInNamesAreShownEscapedNeverSentToTheTerminal) {
  // The \a is the BEL character, byte 7, so the script asks for a button named Sta, BEL, rt. The
  // message must show that byte as the four characters \x07.
  std::ofstream(dir / "bell.script") << "0 click Sta\art\n0.1 quit\n";
  // In the first case the shell's printf turns octal 033 and 007 into real ESC and BEL bytes,
  // which the program must print back as \x1b and \x07.
  struct Case {
    std::string args, mention;
  } cases[] = {
      {base() + " --set \"$(printf 'Floor.Mesh\\033]0;owned\\007Renderer.mesh=box')\" --frames 1",
       "unknown component type \"Mesh\\x1b]0;owned\\x07Renderer\""},
      {base() + " --scene Arena --script " + (dir / "bell.script").string() + " --frames 30",
       "no button on \"Sta\\x07rt\""},
  };
  for (auto& c : cases) {
    auto r = run(c.args);
    EXPECT_NE(r.output.find(c.mention), std::string::npos) << c.args << "\n" << r.output;
    // The length 3 is needed because the list ends in a NUL, which would be dropped if the string
    // were built from the literal alone. The search therefore covers ESC, BEL and NUL over the
    // whole output.
    EXPECT_EQ(r.output.find_first_of(std::string("\x1b\x07\0", 3)), std::string::npos) << r.output;
  }
}

}  // namespace

// A --set value that a component's set-up replaces is said once, naming the field;
// one that holds is not. The dump shows which of the two happened.
TEST(AppSet, AValueSetUpReplacesIsSaidOnceNamingTheField) {
  // The App fixture points at the fixture content, while this test needs the Player of the real
  // Level1, so it builds its own command line.
  nwtest::ScratchDir dir{"nw-app-set-"};
  struct Case {
    std::string field, value;
    // True where set-up overwrites the field. jumpHeight is the opposite case: without it, a
    // program that announced every --set would pass.
    bool replaced;
  } cases[] = {{"Mineral", "500", true}, {"PlayerLife", "900", true}, {"jumpHeight", "7", false}};
  for (const Case& c : cases) {
    const std::string set = "Player.FirstPersonExample." + c.field + "=" + c.value;
    SCOPED_TRACE(set);
    auto r = run(std::string("--headless --scene Level1 --seed 3 --frames 2 --content ") + CONTENT_DIR +
                 " --save-dir " + (dir / "save").string() + " --set " + set + " --dump-state " +
                 (dir / "d.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    // The message repeats the whole setting and names the object, the component and the field, so
    // it can be matched to one option among several.
    const std::string said = "--set " + set + ": Player's FirstPersonExample sets " + c.field + " for itself";
    size_t at = r.output.find(said);
    // Checked in both directions: a replaced value must be announced, and one that holds must not
    // be.
    EXPECT_EQ(at != std::string::npos, c.replaced) << r.output;
    if (at != std::string::npos) {
      // Searching on from one past the first match finds a second copy, if there is one.
      EXPECT_EQ(r.output.find(said, at + 1), std::string::npos) << "said once";
    }
    // The closing comma keeps 500 from matching 5000. The search covers the whole dump, not just
    // the Player, so the field and value together must not occur on another object.
    bool held = slurp(dir / "d.json").find("\"" + c.field + "\": " + c.value + ",") != std::string::npos;
    EXPECT_EQ(held, !c.replaced);
  }
}
