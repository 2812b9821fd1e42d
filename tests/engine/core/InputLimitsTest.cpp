// What the core keeps bounded: the debug log in memory, the files it reads as input,
// the JSON it parses, and text that must be UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// Tests the log, the file reader, the JSON text parser and number readers, and the UTF-8 check
// directly, with no engine. The log tests write through a Log into a temporary file, let the Log
// go, and read the file back with slurp to compare it with what memory held. The file and parser
// tests walk tables of inputs; there, rfind(x, 0) == 0 means that the message begins with x.
// Temporary names carry the process id, so test processes running side by side do not share files.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogRing, MemoryHoldsTheLatestLinesAndTheFileHoldsThemAll) {
  const fs::path file = fs::temp_directory_path() / ("nw-log-" + std::to_string(::getpid()) + ".txt");
  // Five times what memory keeps, so the early lines are sure to be pushed out.
  const size_t said = Log::kKeptLines * 5;
  {
    // The inner block ends the log's life before the file is read, so the counts below do not
    // depend on when lines are flushed.
    Log log;
    ASSERT_TRUE(log.open(file.string()));
    log.lineOnce("no walkable geometry");
    for (size_t i = 0; i < said; ++i) log.line("Button was pressed! " + std::to_string(i));
    // Long gone from memory, still said once only.
    log.lineOnce("no walkable geometry");
    EXPECT_EQ(log.lines().size(), Log::kKeptLines);
    EXPECT_EQ(log.lines().back(), "Button was pressed! " + std::to_string(said - 1));
    // Lines are numbered from 0 to said - 1, so the oldest one still kept is said - kKeptLines.
    EXPECT_EQ(log.lines().front(), "Button was pressed! " + std::to_string(said - Log::kKeptLines));
    // The total counts lines said, not lines held: the loop's, plus one for the two lineOnce
    // calls, the second of which adds nothing.
    EXPECT_EQ(log.total(), said + 1);
  }
  std::string text = slurp(file);
  EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), said + 1);
  EXPECT_EQ(text.rfind("no walkable geometry\n", 0), 0u);
  fs::remove(file);
}

// A bot run says "Being Hit" hundreds of times a night, and a long soak writes the
// bot's status every 10 s for days; the one warning that explains a fault must still
// be in memory after them all, and the file still gets every line in order.
TEST(LogRing, AWarningOutlivesThreeThousandDebugAndBotLines) {
  const fs::path file = fs::temp_directory_path() / ("nw-log-debug-" + std::to_string(::getpid()) + ".txt");
  const std::string warning = "navigation: Cart: NavMeshSource on a moving body is left out of the navigation mesh";
  {
    Log log;
    ASSERT_TRUE(log.open(file.string()));
    log.line(warning);
    for (int i = 0; i < 3000; ++i) {
      log.debug(i % 2 ? "Being Hit" : "ImMoving");
      log.line("bot: status game " + std::to_string(i * 10), LogChannel::Bot);
    }
    // Without a channel, lines() gives the ordinary lines alone. The 6000 others went to the debug
    // and bot channels, so they could not push the warning out.
    EXPECT_EQ(log.lines(), std::deque<std::string>{warning});
    EXPECT_EQ(log.lines(LogChannel::Debug).size(), Log::kKeptLines);
    EXPECT_EQ(log.lines(LogChannel::Bot).back(), "bot: status game 29990");
    EXPECT_EQ(log.count(warning), 1u);
    // The two debug texts alternate, so half of the kept debug lines are this one.
    EXPECT_EQ(log.count("Being Hit"), Log::kKeptLines / 2) << "the game's words are still counted for tests";
  }
  std::string text = slurp(file);
  // The warning plus two lines for each of 3000 turns: 1 + 6000.
  EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), 6001u);
  EXPECT_EQ(text.rfind(warning + "\ndebug: ImMoving\nbot: status game 0\ndebug: Being Hit\n", 0), 0u);
  fs::remove(file);
}

TEST(InputFiles, OnlyRegularFilesUpToTheLimitAreRead) {
  const fs::path dir = fs::temp_directory_path() / ("nw-files-" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::ofstream(dir / "small") << "abc";
  struct Case {
    fs::path path;
    // In bytes, and the limit itself is allowed: the 3-byte file reads with 3 and is refused with
    // 2.
    size_t limit;
    const char* error;  // "" when it reads
  } cases[] = {
      {dir / "small", 3, ""},
      {dir / "small", 2, "is larger than"},
      {dir / "folder", 100, "is a directory, not a file"},
      {dir / "fifo", 100, "is a pipe, not a file"},
      {"/dev/zero", 100, "is a character device, not a file"},
      {dir / "missing", 100, "cannot be read: No such file"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    bool ok = readRegularFile(c.path, out, error, c.limit);
    EXPECT_EQ(ok, std::string(c.error).empty()) << c.path;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.path << ": " << error;
    if (ok) {
      EXPECT_EQ(out, "abc");
    }
  }
  // An empty answer means the path can be written. The file need not exist yet, but its parent
  // must, and must be a folder.
  EXPECT_EQ(whyNotWritable(dir / "new.json"), "");
  EXPECT_EQ(whyNotWritable(dir / "folder"), "is a directory");
  EXPECT_NE(whyNotWritable(dir / "nowhere/new.json").find("there is no folder"), std::string::npos);
  EXPECT_NE(whyNotWritable(dir / "small/new.json").find("is not a folder"), std::string::npos);
  fs::remove_all(dir);
}

TEST(JsonText, LimitsAreRefusedAndOnlySyntaxReadsAsNotJson) {
  struct Case {
    std::string text;
    const char* says;  // "" when it parses
    // Tells text that is not JSON at all from text refused for a limit, a number's range or its
    // encoding. The depth limit is tried on both sides, 256 and 257. Bytes count from 1 with the
    // opening quote included, so the bad one in "Zo\xC3" is byte 4.
    bool syntax;
  } cases[] = {
      {"[1, 2] // a comment", "", false},
      {std::string(256, '[') + std::string(256, ']'), "", false},
      {std::string(257, '[') + std::string(257, ']'), "is nested more than 256 levels deep", false},
      {std::string(200000, '['), "is nested more than 256", false},  // never closed: still found at once
      {"[1e309]", "holds a number beyond the range of a double", false},
      {"[-1e400]", "holds a number beyond the range of a double", false},
      {"\"Zo\xC3\"", "byte 4 is not UTF-8 text", false},
      {"[1, ", "is not valid JSON", true},
      {"plain words", "is not valid JSON", true},
  };
  for (const Case& c : cases) {
    json out;
    JsonTextProblem p = parseJsonText(c.text, out);
    EXPECT_EQ(p.what.rfind(c.says, 0), 0u) << c.text.substr(0, 40) << " -> " << p.what;
    EXPECT_EQ(p.syntax, c.syntax) << c.text.substr(0, 40);
  }
}

TEST(JsonText, ConversionsAreCheckedAgainstWhatTheyBecome) {
  const JsonAt at{"t.json", "/v"};
  // Catches ContentError alone, so a reader that threw some other type would fail the test.
  auto says = [&](auto read, const json& v) -> std::string {
    try {
      read(v);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  };
  auto toFloat = [&](const json& v) { return readFloat(v, at); };
  auto toInt = [&](const json& v) { return readInt32(v, at); };
  EXPECT_EQ(says(toFloat, 1e39), "t.json: /v: expected a number within the range of a float, got 1e+39");
  EXPECT_EQ(says(toFloat, -3.0e38), "");
  EXPECT_EQ(says(toInt, 2147483648u), "t.json: /v: expected an integer from -2147483648 to 2147483647, got 2147483648");
  EXPECT_EQ(says(toInt, -2147483648LL), "");
  // A whole value is not enough: 1.0 is stored as a floating-point number and is refused as an
  // integer.
  EXPECT_EQ(says(toInt, 1.0), "t.json: /v: expected an integer from -2147483648 to 2147483647, got 1.0");
  EXPECT_EQ(says([&](const json& v) { return readInteger(v, at, 8000, 48000); }, 1000u),
            "t.json: /v: expected an integer from 8000 to 48000, got 1000");
}

TEST(Utf8, WellFormedTextOnly) {
  for (const char* good : {"", "Ada", "Zoë 東京 🌙", "\xF4\x8F\xBF\xBF"}) EXPECT_TRUE(isUtf8(good)) << good;
  struct Case {
    const char* text;
    // The offset counts from 0 and marks where the bad sequence starts, not the byte that gives it
    // away: "a\xED\xA0\x80" gives 1. The rows cover a stray continuation byte, cut-off sequences,
    // overlong forms, a surrogate, a value above U+10FFFF and a byte UTF-8 never uses.
    size_t at;
  } bad[] = {{"Ada\x80", 3}, {"Zo\xC3", 2}, {"\xC0\xAF", 0}, {"\xE0\x80\xAF", 0}, {"a\xED\xA0\x80", 1},
             {"\xF4\x90\x80\x80", 0}, {"\xFF", 0}, {"\xE6\x9D", 0}};
  for (const Case& c : bad) EXPECT_EQ(invalidUtf8At(c.text), c.at) << c.text;
}

}  // namespace
}  // namespace nw
