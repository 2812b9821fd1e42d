// Reading --script files: what a good script means, and how a bad one is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Limits.h"
#include "InputHarness.h"
#include "engine/input/InputScript.h"

namespace nw {
namespace {

using Verb = ScriptAction::Verb;

// A refused text fails the test with its message and then becomes an empty script, because gtest's
// ASSERT cannot be used in a function that returns a value. Callers check the number of actions
// before they index into them.
InputScript mustParse(const std::string& text) {
  std::string error;
  auto s = InputScript::parse(text, "run.script", error);
  EXPECT_TRUE(s.has_value()) << error;
  return s ? *s : InputScript();
}

TEST(InputScriptParseTest, ActionsAreSortedByTimeKeepingLineOrderForEqualTimes) {
  InputScript s = mustParse(
      "# a recorded run\r\n"
      "3 quit\r\n"
      "\n"
      "1.5\thold fireBtn 0.75   # shoot a bit\n"
      "0 press jumpBtn\n"
      "1.5 axis Joystick -0.5 1e0 2\n"
      "  1.5 click PlayButton\n"
      "0.25 key f1\n"
      "1.5 press altBtn");
  const auto& a = s.actions();
  ASSERT_EQ(a.size(), 7u);
  const Verb order[] = {Verb::Press, Verb::Key, Verb::Hold, Verb::Axis, Verb::Click, Verb::Press, Verb::Quit};
  const int lines[] = {5, 8, 4, 6, 7, 9, 2};
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].verb, order[i]) << i;
    EXPECT_EQ(a[i].line, lines[i]) << i;
  }
  EXPECT_EQ(a[0].name, "jumpBtn");
  EXPECT_EQ(a[1].name, "f1");
  EXPECT_DOUBLE_EQ(a[1].time, 0.25);
  EXPECT_EQ(a[2].name, "fireBtn");
  EXPECT_DOUBLE_EQ(a[2].duration, 0.75);
  EXPECT_EQ(a[3].name, "Joystick");
  EXPECT_EQ(a[3].value, Vec2(-0.5f, 1));
  EXPECT_DOUBLE_EQ(a[3].duration, 2);
  EXPECT_EQ(a[4].name, "PlayButton");
  EXPECT_DOUBLE_EQ(a[6].time, 3);
}

TEST(InputScriptParseTest, TypedTextIsTheRestOfTheLineOrAQuotedString) {
  struct Case {
    std::string line;
    std::string text;
  };
  // Unquoted text loses the spaces around it and a trailing comment, but keeps inner double
  // spaces, quotes and backslashes as written. Quoted text keeps its outer spaces and a #, and a
  // backslash there escapes a quote or another backslash. An empty pair of quotes is valid and
  // gives an empty text, while leaving the text out is refused in the next test.
  const Case cases[] = {
      {"1 type Name Ada", "Ada"},
      {"1 type Name   Ada  Lovelace   ", "Ada  Lovelace"},
      {"1 type Name Ada # the first programmer", "Ada"},
      {"1 type Name O'Brien said \"hi\" \\o/", "O'Brien said \"hi\" \\o/"},
      {"1 type Name Zoë 東京 🌙", "Zoë 東京 🌙"},
      {"1 type Name \"  spaced  \"", "  spaced  "},
      {"1 type Name \"#1 \\\"best\\\" \\\\ ok\"  # comment", "#1 \"best\" \\ ok"},
      {"1 type Name \"\"", ""},
      {"1 type Name \"東京\"", "東京"},
  };
  for (const Case& c : cases) {
    InputScript s = mustParse(c.line);
    ASSERT_EQ(s.actions().size(), 1u) << c.line;
    EXPECT_EQ(s.actions()[0].verb, Verb::Type);
    EXPECT_EQ(s.actions()[0].name, "Name");
    EXPECT_EQ(s.actions()[0].text, c.text) << c.line;
  }
}

// The names listed in these messages come from the layout declared in InputHarness.h, so a change
// there changes the expected texts.
TEST(InputScriptParseTest, BadLinesAreRefusedWithTheirLineAndWhatIsWrong) {
  struct Case {
    std::string line;
    std::string says;
  };
  // 1e308 fits a double and is refused as later than a year; 1e400 overflows one and is refused as
  // a bad number. Joystick is declared, but as an axis, so hold does not accept it. The last case
  // ends in the first byte of a two-byte UTF-8 character. Bytes count from 1 within the line: the
  // space before Zo is 17, Z is 18, o is 19 and the broken byte is 20.
  const Case cases[] = {
      {"1 jump", "unknown verb \"jump\" (expected press, hold, axis, click, type, key or quit)"},
      {"1", "missing action after the time"},
      {"soon press jumpBtn", "bad time \"soon\""},
      {"1s press jumpBtn", "bad time \"1s\""},
      {"nan press jumpBtn", "bad time \"nan\""},
      {"-1 press jumpBtn", "negative time -1"},
      {"1 press", "press: missing button (expected fireBtn, jumpBtn or altBtn)"},
      {"1 press JumpBtn", "press: unknown button \"JumpBtn\""},
      {"1 press jumpBtn now", "unexpected \"now\" after press"},
      {"1 hold fireBtn", "hold: missing seconds"},
      {"1 hold fireBtn long", "hold: bad seconds \"long\""},
      {"1 hold fireBtn 0", "hold: seconds must be > 0"},
      {"1 hold Joystick 1", "hold: unknown button \"Joystick\""},
      {"1 axis Stick 0 1 2", "axis: unknown axis \"Stick\" (expected Joystick or Touchpad)"},
      {"1 axis Joystick 0", "axis: missing Y"},
      {"1 axis Joystick x 1 2", "axis: bad X \"x\""},
      {"1 axis Joystick 0 1", "axis: missing seconds"},
      {"1 axis Joystick 0 1 -2", "axis: seconds must be > 0"},
      {"1 click", "click: missing object name"},
      {"1 click A B", "unexpected \"B\" after click"},
      {"1 type", "type: missing object name"},
      {"1 type Name", "type: missing text"},
      {"1 type Name # only a comment", "type: missing text"},
      {"1 type Name \"open", "type: the quoted text has no closing \""},
      {"1 type Name \"a\\nb\"", "type: unknown escape \\n"},
      {"1 type Name \"a\" b", "unexpected \"b\" after the quoted text"},
      {"1 key", "key: missing key"},
      {"1 key F1", "key: unknown key \"F1\""},
      {"1 quit now", "unexpected \"now\" after quit"},
      // Numbers no run reaches, and bytes that are not text.
      {"1e308 quit", "time 1e308 is later than a year"},
      {"1e400 quit", "bad time \"1e400\""},
      {"1 hold fireBtn 1e300", "hold: seconds 1e300 are longer than a year"},
      {"1 axis Joystick 1e300 0 1", "axis: X 1e300 is beyond -1000 to 1000"},
      {"1 type NameField Zo\xC3", "byte 20 is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    // Good lines around the bad one: the number must be the bad line's own.
    std::string text = "0 press jumpBtn\n# comment\n\n" + c.line + "\n5 quit\n";
    std::string error;
    auto s = InputScript::parse(text, "levels/run.script", error);
    EXPECT_FALSE(s.has_value()) << c.line;
    EXPECT_EQ(error.rfind("levels/run.script:4: ", 0), 0u) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
  }
}

TEST(InputScriptParseTest, EveryBadLineIsListed) {
  std::string error;
  auto s = InputScript::parse("1 jump\n2 quit\n3 press nope\n", "a.script", error);
  EXPECT_FALSE(s.has_value());
  EXPECT_NE(error.find("a.script:1: unknown verb \"jump\""), std::string::npos) << error;
  // The leading newline checks that the second message starts on a line of its own.
  EXPECT_NE(error.find("\na.script:3: press: unknown button \"nope\""), std::string::npos) << error;
  EXPECT_EQ(error.find("a.script:2"), std::string::npos) << error;
}

// A file that is not a script once made a message per line: 619 MB for five million.
TEST(InputScriptParseTest, ManyBadLinesAreShownFirstTenThenCounted) {
  struct Case {
    int badLines;
    std::string tail;
  } cases[] = {
      {15, "\nx.script: 5 more bad lines"},
      {5000, "\nx.script: at least 990 more bad lines (checking stopped at line 1001)"},
  };
  for (const Case& c : cases) {
    std::string text = "0 quit\n";
    for (int i = 0; i < c.badLines; ++i) text += "garbage\n";
    std::string error;
    EXPECT_FALSE(InputScript::parse(text, "x.script", error).has_value());
    EXPECT_NE(error.find("x.script:2: bad time"), std::string::npos) << error;
    EXPECT_NE(error.find("x.script:11: bad time"), std::string::npos) << error;
    EXPECT_EQ(error.find("x.script:12:"), std::string::npos) << "only the first ten are shown";
    // A failure prints only the last 200 characters; the size check keeps the unsigned subtraction
    // from wrapping when the message is shorter.
    EXPECT_TRUE(error.ends_with(c.tail)) << error.substr(error.size() > 200 ? error.size() - 200 : 0);
  }
}

TEST(InputScriptParseTest, LoadReadsTheFileAndNamesItInErrors) {
  auto dir = std::filesystem::temp_directory_path() / ("nw_script_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto good = dir / "good.script", bad = dir / "bad.script";
  // Each temporary stream is flushed and closed at the end of its statement, so the files are
  // complete before load reads them.
  std::ofstream(good) << "0.5 press jumpBtn\n1 quit\n";
  std::ofstream(bad) << "\n0.5 press\n";
  std::string error;
  auto s = InputScript::load(good, error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_EQ(s->actions().size(), 2u);
  EXPECT_FALSE(InputScript::load(bad, error).has_value());
  EXPECT_EQ(error.rfind(bad.string() + ":2: press: missing button", 0), 0u) << error;
  EXPECT_FALSE(InputScript::load(dir / "missing.script", error).has_value());
  EXPECT_NE(error.find("missing.script: cannot read"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(InputScriptParseTest, OnlyARegularFileOfBoundedSizeIsAScript) {
  auto dir = std::filesystem::temp_directory_path() / ("nw_script_kinds_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.script");
  // Nothing writes to this pipe. A plain blocking open for reading would wait for a writer, so
  // load has to turn the pipe away without one.
  ASSERT_EQ(::mkfifo((dir / "fifo.script").c_str(), 0600), 0);
  // resize_file needs an existing file, so an empty one is made first and then grown to one byte
  // past the limit.
  std::ofstream(dir / "huge.script").close();
  std::filesystem::resize_file(dir / "huge.script", limits::kInputFileBytes + 1);  // sparse: costs no disk
  struct Case {
    std::filesystem::path path;
    const char* says;
  } cases[] = {
      {dir / "folder.script", "is a directory, not a file"},  // once read as an empty script
      {dir / "fifo.script", "is a pipe, not a file"},         // once blocked the start for ever
      {"/dev/zero", "is a character device, not a file"},     // once read without end
      {dir / "huge.script", "is larger than 64 MiB"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::load(c.path, error).has_value()) << c.path;
    // No line number stands between the path and the reason, because the file is refused as a
    // whole.
    EXPECT_EQ(error.rfind(c.path.string() + ": " + c.says, 0), 0u) << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nw
