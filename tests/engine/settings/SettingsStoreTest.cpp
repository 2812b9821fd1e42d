/*
 * Checks nw::SettingsStore against real files, with a new temporary directory for each test.
 * Typical tests prepare settings.json by hand or through one store, then open another store on the
 * same directory to play the next launch. Loading happens in the constructor, so loadReport(),
 * values() and the set-aside .bad files can be examined as soon as a store exists. Setters change
 * memory only, and save() is what brings the values to disk. The parametrised suites reuse the
 * same directory fixture for tables of broken files, odd values and long strings, while tests
 * about blocking, dead processes and kills fork a child.
 */
#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;
using nlohmann::json;

namespace {

// Every test, and every parameter of a parametrised test, gets its own directory. A .bad or
// temporary file seen in a test was therefore made by that test, and exact names such as
// settings.json.bad.1 can be expected.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nw_settings_XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer that outlives the call;
        // pattern holds the real name only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw, so a failed cleanup cannot turn a passing test
        // into a failing one.
        fs::remove_all(dir_, ec);
    }

    fs::path settingsFile() const { return dir_ / "settings.json"; }
    fs::path badFile() const { return dir_ / "settings.json.bad"; }

    // Binary mode and truncation make the file hold exactly these bytes, zero bytes included,
    // whatever was there before.
    static void writeBytes(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string readBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // Stream buffer iterators copy each byte, whitespace too. A file that cannot be opened
        // gives an empty string, so comparing with non-empty bytes also proves that the file
        // exists.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

// --- Values survive a restart -------------------------------------------------

TEST_F(SettingsStoreTest, WrittenValuesSurviveRestartAndUnsavedOnesDoNot) {
    {
        // The inner scope ends this store before the next one opens. Since the later values must
        // be lost, its destruction must not save either.
        nw::SettingsStore s(dir_);
        EXPECT_TRUE(s.loadReport().empty());
        EXPECT_EQ(s.getInt("never.written"), 0);
        EXPECT_FALSE(fs::exists(settingsFile())) << "opening must not create the file";

        s.setInt("audio.volume", 80);
        s.setInt("min", std::numeric_limits<int32_t>::min());
        s.setInt("max", std::numeric_limits<int32_t>::max());
        s.setInt("zero", 0);
        s.setString("profile", "Ada");
        s.setString("retyped", "was a string");
        // Setting a key again under another type replaces the old value: the key then reads as 7
        // through getInt and as nullopt through getString.
        s.setInt("retyped", 7);
        ASSERT_TRUE(s.save());

        s.setInt("audio.volume", 5);  // after the last save: must be lost
        s.setInt("late", 1);
    }

    nw::SettingsStore s(dir_);
    EXPECT_TRUE(s.loadReport().empty()) << s.loadReport();
    EXPECT_EQ(s.getInt("audio.volume"), 80);
    EXPECT_EQ(s.getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s.getInt("retyped"), 7);
    EXPECT_EQ(s.getString("retyped"), std::nullopt);
    EXPECT_EQ(s.getString("profile"), "Ada");
    // getInt gives 0 both for a missing key and for one holding a string, so 0 alone does not tell
    // whether a key exists.
    EXPECT_EQ(s.getInt("profile"), 0) << "a string is not an int";
    EXPECT_EQ(s.getInt("late"), 0);
    EXPECT_EQ(s.getInt("never.written"), 0);

    // The file is what other tools (and players) read: check its layout.
    json doc = json::parse(readBytes(settingsFile()));
    EXPECT_EQ(doc, json::parse(R"({"version": 1, "values": {
        "audio.volume": 80, "min": -2147483648, "max": 2147483647, "zero": 0,
        "profile": "Ada", "retyped": 7}})"));
}

TEST_F(SettingsStoreTest, AwkwardStringsSurviveExactly) {
    // Each pair is a key and its value. The controls value adds its zero byte as a separate char,
    // because a plain literal passed to std::string would end there. Keys go through the same
    // escaping as values, and the empty key is a valid one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"quotes", R"(say "hi" and 'bye')"},
        {"backslashes", R"(C:\Users\x\ and \" and \\n and \u0041)"},
        {"controls", std::string("tab\tnl\ncr\r nul") + '\0' + "end\x01"},
        {"utf8", "Grüße, Ñandú, ночь, 夜波, 🌊"},
        {"key with \"quotes\" \\ and ü", "value"},
        {"", "empty key"},
    };
    {
        nw::SettingsStore s(dir_);
        for (const auto& [k, v] : cases) s.setString(k, v);
        ASSERT_TRUE(s.save());
    }
    nw::SettingsStore s(dir_);
    ASSERT_TRUE(s.loadReport().empty()) << s.loadReport();
    for (const auto& [k, v] : cases) {
        EXPECT_EQ(s.getString(k), v) << "key: " << k;
    }
}

// Here "values" comes before "version", so a reader must not rely on having seen the version by
// the time it meets the entries.
TEST_F(SettingsStoreTest, HandWrittenFileInAnyKeyOrderLoads) {
    writeBytes(settingsFile(),
               R"({"values":{"max":2147483647,"min":-2147483648,"s":"x"},"version":1})");
    nw::SettingsStore s(dir_);
    EXPECT_TRUE(s.loadReport().empty()) << s.loadReport();
    EXPECT_EQ(s.getInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s.getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.getString("s"), "x");
}

TEST_F(SettingsStoreTest, SaveCreatesMissingDirectoriesAndFailsCleanlyWhenItCannot) {
    {
        // Neither a nor a/b exists yet, so save() has to create two levels.
        nw::SettingsStore s(dir_ / "a" / "b");
        s.setInt("k", 3);
        ASSERT_TRUE(s.save());
        EXPECT_EQ(nw::SettingsStore(dir_ / "a" / "b").getInt("k"), 3);
    }

    // A regular file used as a parent directory makes creation fail for every user, root included,
    // which removing write permission would not.
    writeBytes(dir_ / "plain_file", "x");
    nw::SettingsStore s(dir_ / "plain_file" / "sub");
    s.setInt("k", 4);
    EXPECT_FALSE(s.save());
    EXPECT_EQ(s.getInt("k"), 4) << "a failed save must not lose the values in memory";
}

// --- Files that cannot be read at all are kept whole beside the store ------------

struct CorruptCase {
    const char* name;
    std::string bytes;
};

// gtest finds this overload by argument lookup when it prints a parameter. Without it, gtest would
// fall back to dumping the struct's raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptSettingsFile : public SettingsStoreTest,
                            public ::testing::WithParamInterface<CorruptCase> {};

// Wraps inner in depth pairs of brackets: nested(2, "1") gives [[1]]. The result is well-formed,
// so a case built on it tests depth and not syntax.
std::string nested(size_t depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST_P(CorruptSettingsFile, IsKeptBesideAnEarlierBadFileAndTheNextLaunchStartsClean) {
    const std::string& bytes = GetParam().bytes;
    writeBytes(settingsFile(), bytes);
    // With settings.json.bad already taken, the store must pick the next free name, .bad.1. This
    // lets every case check both that the old copy survives and that the new one is complete.
    writeBytes(badFile(), "an older broken file");

    {
        nw::SettingsStore s(dir_);
        EXPECT_NE(s.loadReport().find(settingsFile().string()), std::string::npos)
            << "report should name the file: " << s.loadReport();
        EXPECT_TRUE(s.values().is_object());
        EXPECT_TRUE(s.values().empty());
        // Several cases contain "a": 1 in their text. Reading 0 shows that nothing is salvaged
        // from a file rejected as a whole.
        EXPECT_EQ(s.getInt("a"), 0);
        EXPECT_FALSE(fs::exists(settingsFile()));
        EXPECT_EQ(readBytes(badFile()), "an older broken file") << "an earlier .bad is never overwritten";
        EXPECT_EQ(readBytes(dir_ / "settings.json.bad.1"), bytes) << "the original bytes must be kept for recovery";

        s.setInt("a", 42);
        ASSERT_TRUE(s.save());
    }

    nw::SettingsStore s(dir_);
    EXPECT_TRUE(s.loadReport().empty()) << s.loadReport();
    EXPECT_EQ(s.getInt("a"), 42);
    // Just the new key may be present; a count above 1 would mean that entries of the rejected
    // file had come back.
    EXPECT_EQ(s.values().size(), 1u);
}

// These cases fail as a whole: the text is not one complete JSON document, its top level or
// "values" is no object, or the version is not usable. Garbage needs the s suffix because it
// starts with a zero byte, where a plain literal would end and leave an empty string. 1e309 lies
// beyond the largest double, about 1.8e308. The case names become part of the test names, so they
// must be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, CorruptSettingsFile,
    ::testing::Values(
        CorruptCase{"Garbage", "\x00\xff\x13 not json {{"s},
        CorruptCase{"Empty", ""},
        CorruptCase{"Truncated", R"({"version": 1, "values": {"a": 1, "b": "x)"},
        CorruptCase{"TrailingText", R"({"version": 1, "values": {"a": 1}} {})"},
        CorruptCase{"TopLevelArray", R"([{"version": 1, "values": {}}])"},
        CorruptCase{"TopLevelHugeNumber", "1e400"},
        CorruptCase{"ValuesNotObject", R"({"version": 1, "values": [1, 2]})"},
        CorruptCase{"NewerVersion", R"({"version": 2, "values": {"a": 1}})"},
        CorruptCase{"VersionAsString", R"({"version": "1", "values": {"a": 1}})"},
        CorruptCase{"VersionBeyondReals", R"({"version": 1e309, "values": {"a": 1}})"},
        CorruptCase{"VersionNestedDeep", "{\"version\": " + nested(50000, "1") + ", \"values\": {\"a\": 1}}"},
        CorruptCase{"UnclosedDeepNesting", "{\"version\": 1, \"values\": {\"a\": " + std::string(50000, '[') + "}}"}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, SomethingThatIsNotARegularFileIsNeitherReadNorWaitedOn) {
    // A FIFO would block a plain open() until some writer came along.
    ASSERT_EQ(::mkfifo(settingsFile().c_str(), 0600), 0);
    // Opening happens in a child, so that a blocked open() hangs a process that can be killed and
    // not the test run. The child leaves through _exit and reports its result as 0 or 1.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        nw::SettingsStore s(dir_);
        ::_exit(s.values().empty() && s.loadReport().find("is a pipe") != std::string::npos ? 0 : 1);
    }
    int status = -1;
    // Polls for up to 500 x 10 ms, about 5 seconds. waitpid returns 0 and leaves status at -1
    // while the child still runs, so -1 after the loop means that it never finished.
    for (int waited = 0; waited < 500 && ::waitpid(child, &status, WNOHANG) == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (status == -1) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "opening the store blocked on a FIFO";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the FIFO was not reported";
    EXPECT_TRUE(fs::is_fifo(badFile())) << "whatever is in the way is moved aside, so saves can work";
    nw::SettingsStore s(dir_);
    s.setInt("a", 1);
    EXPECT_TRUE(s.save());

    // The FIFO already occupies settings.json.bad, so the directory now put in the way must go to
    // .bad.1.
    fs::remove(settingsFile());
    fs::create_directory(settingsFile());
    EXPECT_NE(nw::SettingsStore(dir_).loadReport().find("directory"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir_ / "settings.json.bad.1"));
}

TEST_F(SettingsStoreTest, AFileLargerThanAnySettingsIsKeptAsideUnread) {
    // The padding alone equals the limit, and the JSON around it pushes the file just over. The
    // text is otherwise valid, so size is the one reason to set it aside.
    writeBytes(settingsFile(), R"({"version": 1, "values": {"pad": ")" +
                                   std::string(nw::SettingsStore::kMaxFileBytes, 'x') + "\"}}");
    nw::SettingsStore s(dir_);
    EXPECT_NE(s.loadReport().find("larger than 16 MiB"), std::string::npos) << s.loadReport();
    EXPECT_TRUE(s.values().empty());
    EXPECT_GT(fs::file_size(badFile()), nw::SettingsStore::kMaxFileBytes);
}

// --- In a file that reads, only what does not read is set aside --------------------

struct OddValueCase {
    const char* name;
    std::string entry;   // one entry of "values", or a top-level one, as written
    bool topLevel;
    const char* shown;   // what the report must name
};

void PrintTo(const OddValueCase& c, std::ostream* os) { *os << c.name; }

class OddSettingsValue : public SettingsStoreTest,
                         public ::testing::WithParamInterface<OddValueCase> {};

TEST_P(OddSettingsValue, IsSetAsideAloneAndTheRestIsKept) {
    const OddValueCase& c = GetParam();
    // The odd entry goes between two good ones, so reading has to carry on past it. For Fraction
    // the values become "CurrentBoss": 3, "HumanSaved": 2.5, "PlayerName": "Ada". With topLevel
    // set, the entry lands between "version" and "values" instead.
    const std::string values = R"("CurrentBoss": 3, )" + (c.topLevel ? "" : c.entry + ", ") + R"("PlayerName": "Ada")";
    const std::string bytes = R"({"version": 1, )" + (c.topLevel ? c.entry + ", " : "") + R"("values": {)" + values + "}}";
    writeBytes(settingsFile(), bytes);
    writeBytes(badFile(), "an older broken file");
    const json kept = {{"CurrentBoss", 3}, {"PlayerName", "Ada"}};

    {
        nw::SettingsStore s(dir_);
        EXPECT_EQ(s.values(), kept);
        EXPECT_NE(s.loadReport().find(c.shown), std::string::npos) << s.loadReport();
        EXPECT_NE(s.loadReport().find(settingsFile().string()), std::string::npos) << s.loadReport();
        EXPECT_EQ(readBytes(badFile()), "an older broken file");
        // The copy holds the whole original file, not just the rejected entry, so it can be
        // compared byte for byte.
        EXPECT_EQ(readBytes(dir_ / "settings.json.bad.1"), bytes) << "the file as it was is kept";
    }
    // Set aside once: the file was written again without it.
    nw::SettingsStore s(dir_);
    EXPECT_TRUE(s.loadReport().empty()) << s.loadReport();
    EXPECT_EQ(s.values(), kept);
    // A second copy here would mean that the rejected entry was still in the file and would be set
    // aside again at each launch.
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.bad.2"));
}

// The integer cases sit one step outside a range: 2147483648 is one above the int32 maximum,
// -2147483649 one below the minimum, and 18446744073709551616 is 2 to the 64th. The report must
// show numbers as they were written, such as 3e10. In InvalidUtf8 the byte c3 opens a two-byte
// character but 28 cannot continue it; LoneSurrogate is half of a pair, written as a JSON escape.
// The deep nesting is closed properly, so it costs one entry and not the file.
INSTANTIATE_TEST_SUITE_P(
    Settings, OddSettingsValue,
    ::testing::Values(
        OddValueCase{"Fraction", R"("HumanSaved": 2.5)", false, "HumanSaved"},
        OddValueCase{"IntJustAboveRange", R"("a": 2147483648)", false, "2147483648"},
        OddValueCase{"IntJustBelowRange", R"("a": -2147483649)", false, "-2147483649"},
        OddValueCase{"IntBeyond64Bits", R"("a": 18446744073709551616)", false, "18446744073709551616"},
        OddValueCase{"RealBeyondInt", R"("a": 3e10)", false, "3e10"},
        OddValueCase{"JustBeyondReals", R"("a": 1e309)", false, "1e309"},
        OddValueCase{"FarBeyondReals", R"("a": -1e400)", false, "-1e400"},
        OddValueCase{"Bool", R"("a": true)", false, "boolean"},
        OddValueCase{"Null", R"("a": null)", false, "null"},
        OddValueCase{"Array", R"("a": [1])", false, "array"},
        OddValueCase{"Object", R"("a": {"b": 1})", false, "object"},
        OddValueCase{"NestedTensOfThousandsDeep", "\"a\": " + nested(50000, "1e400"), false, "nested more than 256 deep"},
        OddValueCase{"InvalidUtf8", "\"a\": \"\xc3\x28\"", false, "UTF-8"},
        OddValueCase{"LoneSurrogate", R"("a": "\ud800")", false, "UTF-8"},
        OddValueCase{"UnknownTopLevelKey", R"("extra": [[0]])", true, "extra"}),
    [](const ::testing::TestParamInfo<OddValueCase>& info) { return std::string(info.param.name); });

// A real with no fractional part counts as an integer if it fits: 2.0 is 2, 1e3 is 1000, and
// -2147483648.0 is the lowest int32. A missing version is accepted without a report.
TEST_F(SettingsStoreTest, WholeRealsAndAMissingVersionReadAsTheyWereMeant) {
    writeBytes(settingsFile(), R"({"values": {"HumanSaved": 2.0, "low": -2147483648.0, "e": 1e3}})");
    nw::SettingsStore s(dir_);
    EXPECT_TRUE(s.loadReport().empty()) << s.loadReport();
    EXPECT_EQ(s.values(), json({{"HumanSaved", 2}, {"low", -2147483648}, {"e", 1000}}));
}

// --- Saves: leftovers, batching, failures --------------------------------------------

TEST_F(SettingsStoreTest, TemporariesOfKilledSavesAreRemovedAtStartButNotThoseOfARunningGame) {
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    // Reaping the child matters: until then it stays a zombie whose pid still exists, and its
    // temporary would seem to belong to a live process.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const fs::path litter = dir_ / ("settings.json.tmp." + std::to_string(dead));
    // The temporary's suffix is a process id. The parent of this test process serves as the
    // running game, and "notes" below is no process id, so that file must be left alone.
    const fs::path running = dir_ / ("settings.json.tmp." + std::to_string(::getppid()));
    const fs::path unrelated = dir_ / "settings.json.tmp.notes";
    for (const fs::path& p : {litter, running, unrelated}) writeBytes(p, "{}");

    nw::SettingsStore s(dir_);
    EXPECT_FALSE(fs::exists(litter));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(unrelated));
}

TEST_F(SettingsStoreTest, SavesAskedForWhileHeldBecomeOneWriteOfTheLastValues) {
    nw::SettingsStore s(dir_);
    s.holdSaves();
    for (int i = 1; i <= 10; ++i) {
        s.setInt("HumanSaved", i);
        // While saves are held, save() only notes the request, and returns true here because no
        // earlier save has failed.
        EXPECT_TRUE(s.save());
    }
    EXPECT_EQ(s.writes(), 0);
    EXPECT_FALSE(fs::exists(settingsFile()));
    // Releasing performs the noted save once, with the values as they are now: 10, the last of the
    // ten.
    EXPECT_TRUE(s.releaseSaves());
    EXPECT_EQ(s.writes(), 1);
    EXPECT_EQ(nw::SettingsStore(dir_).getInt("HumanSaved"), 10);

    s.holdSaves();
    EXPECT_TRUE(s.releaseSaves());
    EXPECT_EQ(s.writes(), 1) << "nothing asked for, nothing written";
}

TEST_F(SettingsStoreTest, AFailingSaveIsToldOnceUntilSavingWorksAgain) {
    writeBytes(dir_ / "in_the_way", "x");
    // The store's directory is itself a regular file, so each save fails until that file is
    // removed.
    nw::SettingsStore s(dir_ / "in_the_way");
    std::vector<std::string> told;
    s.onSaveFailed = [&](const std::string& why) { told.push_back(why); };
    s.setInt("k", 4);
    EXPECT_FALSE(s.save());
    EXPECT_FALSE(s.save());
    s.holdSaves();
    EXPECT_FALSE(s.save()) << "a held save does not claim a success it cannot know";
    EXPECT_FALSE(s.releaseSaves());
    // Three attempts to write failed, two direct and one on release, yet the callback ran once.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("in_the_way"), std::string::npos) << told[0];
    EXPECT_EQ(s.saveError(), told[0]);
    EXPECT_EQ(s.getInt("k"), 4) << "a failed save must not lose the values in memory";

    fs::remove(dir_ / "in_the_way");
    EXPECT_TRUE(s.save());
    EXPECT_TRUE(s.saveError().empty());
    // The successful save made in_the_way a directory with settings.json inside, so it takes
    // remove_all to put a plain file back. That success also ended the silence, which is why the
    // next failure is told as a second message.
    fs::remove_all(dir_ / "in_the_way");
    writeBytes(dir_ / "in_the_way", "x");
    EXPECT_FALSE(s.save());
    EXPECT_EQ(told.size(), 2u);
}

// --- A nearly full disk and a long life of set-aside files ----------------------------

// The file holds a value the game cannot keep, large enough that its copy does
// not fit on the disk while a save of what the game keeps would.
TEST_F(SettingsStoreTest, AFileWithValuesSetAsideIsNotReplacedUntilItsCopyIsOnDisk) {
    const std::string bytes = R"({"version": 1, "values": {"CurrentBoss": 3, "notes": [")" + std::string(4000, 'n') +
                              R"("]}})";
    writeBytes(settingsFile(), bytes);
    {
        // The 4000 letters make the copy exceed the 1000 bytes allowed per file, while a save
        // holding just CurrentBoss would fit. A failing save therefore shows that the missing copy
        // is what blocks it.
        nw::SettingsStore s(dir_, /*roomPerFile=*/1000);
        EXPECT_NE(s.loadReport().find("not replaced"), std::string::npos) << s.loadReport();
        s.setInt("CurrentBoss", 0);  // a new campaign, small enough to fit
        EXPECT_FALSE(s.save());
        EXPECT_NE(s.saveError().find("copy"), std::string::npos) << s.saveError();
        EXPECT_EQ(readBytes(settingsFile()), bytes) << "replacing it now would lose what was set aside";
        EXPECT_FALSE(fs::exists(badFile()));
        EXPECT_EQ(s.getInt("CurrentBoss"), 0) << "the run keeps what it has in memory";
    }
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename(), "settings.json") << "a failed copy leaves nothing behind";

    // Room again: the copy is made first, then the file is replaced.
    nw::SettingsStore s(dir_);
    EXPECT_EQ(readBytes(badFile()), bytes);
    EXPECT_EQ(nw::SettingsStore(dir_).values(), json({{"CurrentBoss", 3}}));
}

TEST_F(SettingsStoreTest, AFullDiskDuringALaterSaveLeavesTheFileAsItWas) {
    // The first save fits in 200 bytes; the 500-letter name cannot. The file must still hold the
    // first save, so a write that runs out of room may not touch it.
    nw::SettingsStore s(dir_, /*roomPerFile=*/200);
    s.setInt("CurrentBoss", 3);
    ASSERT_TRUE(s.save());
    const std::string saved = readBytes(settingsFile());
    s.setString("PlayerName", std::string(500, 'a'));
    EXPECT_FALSE(s.save());
    EXPECT_NE(s.saveError().find("No space left"), std::string::npos) << s.saveError();
    EXPECT_EQ(readBytes(settingsFile()), saved);
}

TEST_F(SettingsStoreTest, ACopyIsStillMadeAfterAThousandEarlierBadFiles) {
    writeBytes(badFile(), "0");
    // Together with settings.json.bad this makes 1000 earlier copies, each holding its own number,
    // so an overwritten one would show. The next free name is .bad.1000.
    for (int n = 1; n < 1000; ++n) writeBytes(dir_ / ("settings.json.bad." + std::to_string(n)), std::to_string(n));
    const std::string bytes = R"({"version": 1, "values": {"CurrentBoss": 3, "odd": 2.5}})";
    writeBytes(settingsFile(), bytes);
    {
        nw::SettingsStore s(dir_);
        EXPECT_EQ(readBytes(dir_ / "settings.json.bad.1000"), bytes) << s.loadReport();
        EXPECT_EQ(readBytes(dir_ / "settings.json.bad.999"), "999") << "an earlier copy is never overwritten";
    }
    // This launch reads the rewritten file and must set nothing aside; otherwise .bad.1001 would
    // be taken before the last check needs it.
    EXPECT_EQ(nw::SettingsStore(dir_).values(), json({{"CurrentBoss", 3}}));

    writeBytes(settingsFile(), "not json");
    nw::SettingsStore s(dir_);
    EXPECT_EQ(readBytes(dir_ / "settings.json.bad.1001"), "not json") << s.loadReport();
}

// --- What is stored always reads back ---------------------------------------------------

struct StoredTextCase {
    const char* name;
    std::string given;
    std::string stored;
};
void PrintTo(const StoredTextCase& c, std::ostream* os) { *os << c.name; }
class StoredText : public SettingsStoreTest, public ::testing::WithParamInterface<StoredTextCase> {};

// The first getString runs before any save, so the cut must happen when the string is set. The
// running game and the next launch then see the same text.
TEST_P(StoredText, IsBoundedAndReadsBackAsStored) {
    const StoredTextCase& c = GetParam();
    {
        nw::SettingsStore s(dir_);
        s.setString("PlayerName", c.given);
        EXPECT_EQ(s.getString("PlayerName"), c.stored);
        ASSERT_TRUE(s.save()) << s.saveError();
    }
    nw::SettingsStore s(dir_);
    EXPECT_TRUE(s.loadReport().empty()) << s.loadReport();
    EXPECT_EQ(s.getString("PlayerName"), c.stored);
}

const size_t kMax = nw::SettingsStore::kMaxStringBytes;
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredText,
    ::testing::Values(
        StoredTextCase{"Plain", "Ada", "Ada"},
        StoredTextCase{"SeventeenMebibytes", std::string(17u << 20, 'x'), std::string(kMax, 'x')},
        StoredTextCase{"MebibytesOfControlCharacters", std::string(3u << 20, '\x01'), std::string(kMax, '\x01')},
        StoredTextCase{"CutBeforeACharacterThatDoesNotFit", std::string(kMax - 1, 'x') + "\xc3\xa9", std::string(kMax - 1, 'x')},
        StoredTextCase{"AWholeCharacterAtTheEndFits", std::string(kMax - 2, 'x') + "\xc3\xa9", std::string(kMax - 2, 'x') + "\xc3\xa9"}),
    [](const ::testing::TestParamInfo<StoredTextCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, ASaveLargerThanTheNextLaunchReadsIsRefusedAndTheFileKept) {
    nw::SettingsStore s(dir_);
    s.setInt("CurrentBoss", 3);
    ASSERT_TRUE(s.save());
    const std::string saved = readBytes(settingsFile());
    const std::string filler(kMax, 'x');
    // Adds one string more than fits: if the limit were four fillers, i would run from 0 to 4 and
    // store five. The strings alone then exceed the limit, each within its own bound.
    for (size_t i = 0; i * kMax <= nw::SettingsStore::kMaxSavedBytes; ++i) s.setString("k" + std::to_string(i), filler);
    EXPECT_FALSE(s.save());
    EXPECT_NE(s.saveError().find("more than"), std::string::npos) << s.saveError();
    EXPECT_EQ(readBytes(settingsFile()), saved);
}

// --- A kill during save never tears the file ---------------------------------------

TEST_F(SettingsStoreTest, KilledWhileSavingLeavesOldOrNewFileWhole) {
    // Large enough that one save takes many write() calls, so kills land
    // mid-write; the contents differ in size so a torn mix cannot parse as either.
    constexpr int kKeys = 20000;
    constexpr int kRounds = 30;
    auto key = [](int i) { return "key." + std::to_string(i); };
    // The three contents that may be found after a kill. initial counts because the first kill can
    // come before any save of the child has completed.
    json initial = json::object(), contentA = json::object(), contentB = json::object();
    for (int i = 0; i < kKeys; ++i) {
        initial[key(i)] = -1;
        contentA[key(i)] = i;
        contentB[key(i)] = "value \"" + std::to_string(i) + "\" – ü\\";
    }
    {
        nw::SettingsStore s(dir_);
        for (int i = 0; i < kKeys; ++i) s.setInt(key(i), -1);
        ASSERT_TRUE(s.save());
    }

    // The kill moments differ from run to run; the seed is added to failure messages so that a
    // failing series of delays can be repeated.
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(0, 40);

    int sawA = 0, sawB = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child sends one byte through this pipe once both stores are filled, so the random
        // delay starts when saving starts and not during the slow filling.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);

        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only async-signal-safe exits here: the child must never return
            // into the test runner.
            ::close(ready[0]);
            // Two stores filled up front keep the loop busy saving, not filling.
            nw::SettingsStore a(dir_), b(dir_);
            // Each early exit has its own code, which the parent prints: 2 for a file that did not
            // load cleanly, 3 for a failed pipe write, 4 for a failed save.
            if (!a.loadReport().empty()) ::_exit(2);
            for (int i = 0; i < kKeys; ++i) {
                a.setInt(key(i), i);
                b.setString(key(i), contentB[key(i)].get<std::string>());
            }
            if (::write(ready[1], "r", 1) != 1) ::_exit(3);
            for (;;) {
                // The two stores save in turn, so the file keeps switching between contents A and
                // B until the kill.
                if (!a.save() || !b.save()) ::_exit(4);
            }
        }

        ::close(ready[1]);
        char byte = 0;
        // Blocks until the child is ready. If the child dies first, read returns 0, because the
        // parent has closed its own writing end. got is checked only after the child has been
        // killed and reaped, so a failure leaves no process behind.
        ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "child did not get ready";
        // The child's loop ends by itself only through an _exit, so any end other than a signal
        // means that setting up or saving failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself, exit code "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        // This store also plays the launch after a crash: an interrupted save must leave nothing
        // that its report would mention.
        nw::SettingsStore s(dir_);
        ASSERT_TRUE(s.loadReport().empty()) << s.loadReport();
        const json& v = s.values();
        bool isA = v == contentA, isB = v == contentB;
        ASSERT_TRUE(isA || isB || v == initial) << "file holds a mix of contents";
        // Each bool adds 0 or 1. A round that still shows the initial content counts for neither,
        // so the two sums may be less than kRounds.
        sawA += isA;
        sawB += isB;
    }
    // Not asserted (it depends on machine speed), but shows when run by hand
    // that the kills really interleaved with the saves. Each kill between
    // creating and renaming the temporary leaves one behind (pids differ).
    int killedMidWrite = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        killedMidWrite += e.path().filename().string().starts_with("settings.json.tmp.");
    RecordProperty("rounds_ending_on_A", sawA);
    RecordProperty("rounds_ending_on_B", sawB);
    RecordProperty("kills_mid_write", killedMidWrite);
}

}  // namespace
