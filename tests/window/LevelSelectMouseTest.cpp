// Level select played by hand: the real nightwave in an X display of its own, with
// the mouse and keyboard worked by xdotool the way a player's hands work them. The
// campaign record it leaves must be the one the scripted clicks of a headless run
// leave, so the on-screen widgets and the script's "click NAME" are one path.
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace nwtest {
namespace {

using nlohmann::json;

struct Point {
  double x = 0, y = 0;
};

const json* findObject(const json& objects, const std::string& name) {
  for (const json& o : objects) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
      if (const json* found = findObject(o["children"], name)) return found;
  }
  return nullptr;
}

// The middle of a Button's or InputField's box as SceneUi places it on a window
// wide enough for the authored layout (no NarrowLayout applies): the anchor is a
// fraction of the window counted from the bottom left, the offset and the size are
// authored for a window 720 points high and scale with it, and the pivot is the
// point of the box that sits on the anchor (the middle unless the content says otherwise).
std::optional<Point> widgetCentre(const json& scene, const std::string& objectName, Point window) {
  const json* object = findObject(scene["objects"], objectName);
  if (!object) return std::nullopt;
  for (const json& c : object->value("components", json::array())) {
    const std::string type = c.value("type", "");
    if (type != "Button" && type != "InputField") continue;
    const json f = c.value("fields", json::object());
    const json anchor = f.value("anchor", json{0.5, 0.5}), pivot = f.value("pivot", json{0.5, 0.5});
    const json offset = f.value("offset", json{0, 0});
    const json size = f.value("size", type == "Button" ? json{160, 40} : json{240, 40});
    const double scale = window.y / 720;
    return Point{anchor[0].get<double>() * window.x + offset[0].get<double>() * scale +
                     (0.5 - pivot[0].get<double>()) * size[0].get<double>() * scale,
                 (1 - anchor[1].get<double>()) * window.y - offset[1].get<double>() * scale +
                     (pivot[1].get<double>() - 0.5) * size[1].get<double>() * scale};
  }
  return std::nullopt;
}

// The middle of the pause menu's button number `index` of `buttons` (in a level:
// Resume, Restart level, Level select, Settings, Quit; at level select: Resume,
// Settings, Quit; after Quit in a level: Quit, Keep playing), from PauseMenuView.cpp and ImGui's default style (window padding
// 8, item spacing 4): the window is centred and sized to its content, a 32-point
// title and a separator above buttons 44 points high.
Point pauseMenuButton(int index, Point window, int buttons = 5) {
  const double scale = window.y / 720, padding = 8, spacing = 4;
  const double title = 32 * scale, button = 44 * scale;
  const double content = title + spacing + spacing + buttons * button + (buttons - 1) * spacing;
  const double top = window.y / 2 - (content + 2 * padding) / 2;
  return {window.x / 2, top + padding + title + 2 * spacing + index * (button + spacing) + button / 2};
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

json readJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in, nullptr, false, true);
}

// The campaign part of a settings file: the window also keeps the player's own
// settings there (keys "settings.*"), which a headless run never writes.
json campaignValues(const json& settingsFile) {
  json out = json::object();
  if (!settingsFile.is_object() || !settingsFile.contains("values")) return out;
  for (const auto& [key, value] : settingsFile["values"].items())
    if (key.rfind("settings.", 0) != 0) out[key] = value;
  return out;
}

class LevelSelectByMouse : public ::testing::Test {
 protected:
  // xdotool on this test's display; the output, or empty with `ok` false on failure.
  std::string xdo(const std::string& args, bool* ok = nullptr) {
    std::string cmd = "DISPLAY=" + display_->name() + " xdotool " + args + " 2>&1";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = ::pclose(p);
    if (ok) *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
  }

  void startGame(const std::vector<std::string>& more = {}, const std::string& backstop = "45") {
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_TRUE(display_->up()) << "Xvfb did not start";
    std::vector<std::string> args = {
        "--content", CONTENT_DIR, "--scene", "LevelSelect", "--seed", "5", "--save-dir", (dir_ / "save").string(),
        "--log", (dir_ / "log.txt").string(), "--dump-state", (dir_ / "dump.json").string(),
        // Only a backstop: the test quits through the pause menu long before.
        "--seconds", backstop};
    args.insert(args.end(), more.begin(), more.end());
    game_ = std::make_unique<Background>(gameOn(display_->name(), args, dir_ / "stderr.txt"));
    ASSERT_TRUE(game_->started());
  }

  // The window shows up once SDL has opened it; the first scene loads after that.
  void findWindow() {
    bool found = within(
        20,
        [&] {
          if (!game_->running()) return true;
          bool ok = false;
          std::string out = xdo("search --onlyvisible --name '^Nightwave$'", &ok);
          if (ok) window_ = out.substr(0, out.find('\n'));
          return ok && !window_.empty();
        },
        0.1);
    ASSERT_TRUE(found && game_->running()) << "no Nightwave window\n" << slurp(dir_ / "stderr.txt");
    std::string geometry = xdo("getwindowgeometry --shell " + window_);
    auto field = [&](const std::string& key) {
      size_t p = geometry.find(key + "=");
      return p == std::string::npos ? 0.0 : std::stod(geometry.substr(p + key.size() + 1));
    };
    size_ = {field("WIDTH"), field("HEIGHT")};
    ASSERT_GT(size_.x, 0);
    ASSERT_GT(size_.y, 0);
    // What a window manager does when the player clicks into the window; there is none here.
    xdo("mousemove --window " + window_ + " 20 20");
    xdo("windowfocus " + window_);
  }

  fs::path shot(int n) const { return dir_ / "save" / "screenshots" / ("screenshot" + std::to_string(n) + ".png"); }

  // F1 is answered with a picture once a frame has run and been drawn: after that the
  // widgets exist and take the pointer. A second F1 measures how long a frame takes
  // on this machine now, and every wait after input is a few of those.
  void waitUntilPlaying() {
    double nextPress = 0;
    bool ready = within(30, [&] {
      if (fs::exists(shot(1)) || !game_->running()) return true;
      if (now() > nextPress) {
        xdo("key F1");
        nextPress = now() + 2;
      }
      return false;
    });
    ASSERT_TRUE(ready && game_->running()) << "the game never drew a frame\n" << slurp(dir_ / "stderr.txt");
    int next = 2;
    while (fs::exists(shot(next))) ++next;
    const double start = now();
    xdo("key F1");
    ASSERT_TRUE(within(10, [&] { return fs::exists(shot(next)); })) << "F1 went unanswered";
    settle_ = std::clamp(4 * (now() - start), 0.25, 1.5);
  }

  void moveTo(Point p) {
    xdo("mousemove --window " + window_ + " " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
    pause(settle_);
  }
  void clickAt(Point p) {
    moveTo(p);
    xdo("click 1");
    pause(settle_);
  }
  Point widget(const std::string& name) {
    static const json scene = readJson(fs::path(CONTENT_DIR) / "scenes" / "LevelSelect.json");
    std::optional<Point> p = widgetCentre(scene, name, size_);
    EXPECT_TRUE(p) << "no Button or InputField on an object named " << name << " in LevelSelect.json";
    return p.value_or(Point{});
  }
  size_t presses() { return occurrences(slurp(dir_ / "log.txt"), "Button was pressed!\n"); }
  bool logged(const std::string& line) { return slurp(dir_ / "log.txt").find(line + "\n") != std::string::npos; }

  // START, then Esc opens the pause menu over the first level; its Quit, answered
// yes, ends the run.
  void startThenQuitFromTheLevel() {
    clickAt(widget("StartGame"));
    ASSERT_TRUE(
        within(15, [&] { return campaignValues(readJson(dir_ / "save" / "settings.json")).contains("PlayerName"); }))
        << "START saved nothing\n"
        << slurp(dir_ / "stderr.txt");
    pause(settle_);
    xdo("key Escape");
    pause(2 * settle_);  // the menu sizes itself to its buttons over its first frames
    clickAt(pauseMenuButton(4, size_));
    clickAt(pauseMenuButton(0, size_, 2));
    std::optional<int> status = game_->waitFor(20);
    ASSERT_TRUE(status) << "Quit in the pause menu did not end the game";
    ASSERT_EQ(*status, 0) << slurp(dir_ / "stderr.txt");
  }

  // The same choices as a script, in a headless run.
  json scriptedRecord() {
    std::ofstream(dir_ / "choices.script") << "0.5 click NextPlayer\n0.7 click NextPlayer\n0.9 click NextPlayer\n"
                                              "1.1 type NameField Ada\n1.5 click StartGame\n";
    const std::string cmd = std::string(NIGHTWAVE_BIN) + " --headless --seed 5 --content '" + CONTENT_DIR +
                            "' --scene LevelSelect --seconds 2.5 --script '" + (dir_ / "choices.script").string() +
                            "' --save-dir '" + (dir_ / "headless").string() + "' --dump-state '" +
                            (dir_ / "headless-dump.json").string() + "' 2> '" + (dir_ / "headless-err.txt").string() +
                            "' > /dev/null";
    int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << slurp(dir_ / "headless-err.txt");
    const json dump = readJson(dir_ / "headless-dump.json");
    EXPECT_TRUE(dump.is_object() && dump.value("scene", "") == "Level1") << dump.dump();
    return campaignValues(readJson(dir_ / "headless" / "settings.json"));
  }

  ScratchDir dir_{"nw-mouse-"};
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<Background> game_;
  std::string window_;
  Point size_;
  double settle_ = 0.25;
};

TEST_F(LevelSelectByMouse, ThreeNextsANameAndStartLeaveTheRecordTheScriptedClicksLeave) {
  if (!canOpenWindows()) GTEST_SKIP() << "Xvfb is not installed";
  if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(startGame());
  ASSERT_NO_FATAL_FAILURE(findWindow());
  ASSERT_NO_FATAL_FAILURE(waitUntilPlaying());

  for (size_t i = 1; i <= 3; ++i) {
    clickAt(widget("NextPlayer"));
    ASSERT_TRUE(within(10, [&] { return presses() >= i; })) << "click " << i << " on NextPlayer did nothing";
  }
  // Picking a hero fills in that hero's name (Lincoln); the player writes over all of it.
  clickAt(widget("NameField"));
  // Held as fingers hold it: Ctrl down first and up last, so no A goes by alone.
  xdo("keydown ctrl");
  xdo("keydown a");
  pause(settle_);
  xdo("keyup a");
  xdo("keyup ctrl");
  pause(settle_);
  xdo("type --delay 60 Ada");
  pause(settle_);
  ASSERT_NO_FATAL_FAILURE(startThenQuitFromTheLevel());
  EXPECT_EQ(slurp(dir_ / "stderr.txt").find("content error"), std::string::npos) << slurp(dir_ / "stderr.txt");

  EXPECT_EQ(presses(), 3u) << "every click counts once";
  const json expected = {{"chosenCharacter", 3},  {"chosenColor", 0},  {"gameTarget", 10}, {"PlayerName", "Ada"},
                         {"lifeCount", 2},        {"levelReached", 1}, {"HumanSaved", 0},  {"DravonelLife", 1000},
                         {"playerExperience", 1}, {"CurrentBoss", 0},  {"Points", 0}};
  const json byHand = campaignValues(readJson(dir_ / "save" / "settings.json"));
  EXPECT_EQ(byHand, expected);
  const json dump = readJson(dir_ / "dump.json");
  ASSERT_TRUE(dump.is_object()) << "no state dump";
  EXPECT_EQ(dump.value("scene", ""), "Level1");
  EXPECT_EQ(dump.value("buildIndex", -1), 1);

  EXPECT_EQ(scriptedRecord(), byHand);
}

// Keys pressed and let go with no pause between them land inside one frame of the
// game; every one must still reach the name field, and F1 must still take a
// picture while the field has the keyboard.
TEST_F(LevelSelectByMouse, QuickKeysAllReachTheNameFieldAndF1CapturesWhileItHasFocus) {
  if (!canOpenWindows()) GTEST_SKIP() << "Xvfb is not installed";
  if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(startGame());
  ASSERT_NO_FATAL_FAILURE(findWindow());
  ASSERT_NO_FATAL_FAILURE(waitUntilPlaying());

  clickAt(widget("NameField"));  // "Owen"
  // Each key goes down and up at once; 4 ms apart, so the display does not take
  // the second Backspace for the first one's auto-repeat.
  xdo("key --delay 4 End BackSpace BackSpace");
  xdo("type --delay 0 ls");
  pause(settle_);
  int next = 1;
  while (fs::exists(shot(next))) ++next;
  xdo("key F1");
  EXPECT_TRUE(within(10, [&] { return fs::exists(shot(next)); })) << "F1 in the name field took no picture";

  clickAt(widget("StartGame"));
  ASSERT_TRUE(
      within(15, [&] { return campaignValues(readJson(dir_ / "save" / "settings.json")).contains("PlayerName"); }))
      << "START saved nothing\n"
      << slurp(dir_ / "stderr.txt");
  EXPECT_EQ(campaignValues(readJson(dir_ / "save" / "settings.json"))["PlayerName"], "Owls");
}

// Clicks, typing and Esc from real devices reach the game between frames; a replay
// of the session feeds them at the same place and ends in the same state.
TEST_F(LevelSelectByMouse, AMouseSessionRecordedInTheWindowReplaysHeadlessToTheSameDump) {
  if (!canOpenWindows()) GTEST_SKIP() << "Xvfb is not installed";
  if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(startGame({"--record", (dir_ / "mouse.replay").string()}));
  ASSERT_NO_FATAL_FAILURE(findWindow());
  ASSERT_NO_FATAL_FAILURE(waitUntilPlaying());
  for (size_t i = 1; i <= 2; ++i) {
    clickAt(widget("NextPlayer"));
    ASSERT_TRUE(within(10, [&] { return presses() >= i; })) << "click " << i << " on NextPlayer did nothing";
  }
  clickAt(widget("NameField"));
  xdo("key --delay 40 End BackSpace");
  xdo("type --delay 60 Zed");
  pause(settle_);
  ASSERT_NO_FATAL_FAILURE(startThenQuitFromTheLevel());

  const std::string replay = slurp(dir_ / "mouse.replay");
  for (const char* line : {"\na before click \"NextPlayer\"\n", "\na before click \"StartGame\"\n", "\na before type \"NameField\" \"",
                           "\na before open-menu\n"})
    EXPECT_NE(replay.find(line), std::string::npos) << line;
  const std::string cmd = std::string(NIGHTWAVE_BIN) + " --replay '" + (dir_ / "mouse.replay").string() + "' --content '" +
                          CONTENT_DIR + "' --dump-state '" + (dir_ / "replayed.json").string() + "' 2> '" +
                          (dir_ / "replay-err.txt").string() + "'";
  int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << slurp(dir_ / "replay-err.txt");
  const std::string window = slurp(dir_ / "dump.json");
  EXPECT_NE(window.find("\"scene\": \"Level1\""), std::string::npos);
  EXPECT_EQ(slurp(dir_ / "replayed.json"), window);
}

// Level select left alone for half a minute plays a demo: the bot starts a campaign
// on a record of its own and plays it, until a key brings the player back to level
// select with their own record untouched.
TEST_F(LevelSelectByMouse, LeftAloneItPlaysADemoOnARecordOfItsOwnUntilAKeyIsPressed) {
  if (!canOpenWindows()) GTEST_SKIP() << "Xvfb is not installed";
  if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  ASSERT_NO_FATAL_FAILURE(startGame({}, "90"));
  ASSERT_NO_FATAL_FAILURE(findWindow());
  ASSERT_NO_FATAL_FAILURE(waitUntilPlaying());  // its F1 presses are the last touch
  const double untouched = now();
  ASSERT_TRUE(within(50, [&] { return logged("bot: level for boss 1 begins") || !game_->running(); }))
      << "no demo level after 50 s untouched\n" << slurp(dir_ / "stderr.txt");
  EXPECT_TRUE(logged("attract: the demo starts"));
  // `untouched` is taken once the last key's picture is on disk, a moment after the key.
  EXPECT_GE(now() - untouched, 29) << "the demo started before half a minute was up";
  EXPECT_EQ(campaignValues(readJson(dir_ / "save" / "demo" / "settings.json")).value("CurrentBoss", -1), 0)
      << "the demo plays a new campaign on its own record";
  EXPECT_FALSE(campaignValues(readJson(dir_ / "save" / "settings.json")).contains("CurrentBoss"))
      << "the demo wrote to the player's record";
  pause(3);  // the bot walks and fights for a while

  int next = 1;
  while (fs::exists(shot(next))) ++next;
  xdo("key F1");  // any key ends the demo: this one also takes a picture of it
  ASSERT_TRUE(within(10, [&] { return logged("attract: the demo ends"); })) << "a key did not end the demo";
  EXPECT_TRUE(within(10, [&] { return fs::exists(shot(next)); }));
  pause(2 * settle_);
  xdo("key Escape");
  pause(2 * settle_);
  clickAt(pauseMenuButton(2, size_, 3));
  std::optional<int> status = game_->waitFor(20);
  ASSERT_TRUE(status) << "Quit in level select's pause menu did not end the game";
  ASSERT_EQ(*status, 0) << slurp(dir_ / "stderr.txt");
  const json dump = readJson(dir_ / "dump.json");
  EXPECT_EQ(dump.value("scene", ""), "LevelSelect") << "back at level select after the demo";
  EXPECT_FALSE(campaignValues(readJson(dir_ / "save" / "settings.json")).contains("CurrentBoss"));
}

}  // namespace
}  // namespace nwtest
