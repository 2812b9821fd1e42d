// Screenshot numbering through a headless engine: the capture is a fake that
// writes a small file where the window client would write the PNG, so the
// existence test sees earlier captures exactly as it does in the game.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/core/CodeSceneSource.h"
#include "engine/core/Object.h"
#include "engine/input/Keyboard.h"
#include "props/TakeScreenshot.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// Drives the screenshot component with key presses and records the paths it hands to
// captureScreen. SetUp gives the engine a private save folder, a Keyboard and a one-object scene;
// pressF1 then plays a whole press and release. The fake capture both remembers the path and
// writes a file, so the numbering meets real files on disk. installFakeCapture must be called
// before the first press whose result a test wants to see.
class TakeScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes that run side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("nw-shots-" + std::to_string(std::random_device{}()));
    engine_.saveDir = dir_;
    keys_ = &engine_.addService(std::make_shared<Keyboard>(engine_));
    source_.add("Room", [](Scene& s) { s.createObject("Camera")->add<TakeScreenshot>(); });
    engine_.setSceneSource(&source_);
    engine_.loadSceneNow("Room");
    engine_.frame(dt_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    EXPECT_TRUE(engine_.contentErrors().empty());
  }

  void installFakeCapture() {
    engine_.captureScreen = [this](const fs::path& p) {
      // An ofstream creates no folders, so the file appears only if the screenshots folder exists
      // by now. Without the file the next press would find the same number free.
      std::ofstream(p) << "png";
      captured_.push_back(p);
    };
  }
  void putExisting(const std::string& name) {
    fs::create_directories(shots());
    std::ofstream(shots() / name) << "earlier";
  }
  // The second frame lets the engine see the key up; without it a following press could look like
  // the same one still held.
  void pressF1() {
    keys_->press("f1");
    engine_.frame(dt_);
    keys_->release("f1");
    engine_.frame(dt_);
  }
  std::vector<std::string> capturedNames() const {
    std::vector<std::string> out;
    for (const fs::path& p : captured_) out.push_back(p.filename().string());
    return out;
  }
  fs::path shots() const { return dir_ / "screenshots"; }

  Engine engine_{3};
  CodeSceneSource source_;
  Keyboard* keys_ = nullptr;
  fs::path dir_;
  std::vector<fs::path> captured_;
  float dt_ = 1.0f / 60.0f;
};

TEST_F(TakeScreenshotTest, NumbersSkipEveryNameAlreadyTaken) {
  struct Case {
    std::vector<std::string> existing;
    std::vector<std::string> expected;  // after two presses
  };
  // In the third case the first press takes the free 1, the second finds 2 taken and moves on to
  // 3. In the fourth, 2 fills the gap and the next free number after 3 and 4 is 5.
  const Case cases[] = {
      {{}, {"screenshot1.png", "screenshot2.png"}},
      {{"screenshot1.png", "screenshot2.png"}, {"screenshot3.png", "screenshot4.png"}},
      {{"screenshot2.png"}, {"screenshot1.png", "screenshot3.png"}},
      {{"screenshot1.png", "screenshot3.png", "screenshot4.png"}, {"screenshot2.png", "screenshot5.png"}},
  };
  installFakeCapture();
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    captured_.clear();
    engine_.loadScene("Room");  // a fresh component counts from 0 again
    engine_.frame(dt_);
    // The files arrive after the component has started, so the names have to be tested when the
    // key is pressed, not once at set-up.
    for (const std::string& name : c.existing) putExisting(name);
    pressF1();
    pressF1();
    EXPECT_EQ(capturedNames(), c.expected) << "with " << c.existing.size() << " earlier files";
    for (const fs::path& p : captured_) EXPECT_EQ(p.parent_path(), shots());
  }
}

TEST_F(TakeScreenshotTest, HoldingF1CapturesOnceAndEachNewPressOnceMore) {
  installFakeCapture();
  keys_->press("f1");
  for (int i = 0; i < 30; ++i) engine_.frame(dt_);
  EXPECT_EQ(capturedNames(), std::vector<std::string>{"screenshot1.png"});
  keys_->release("f1");
  engine_.frame(dt_);
  pressF1();
  EXPECT_EQ(capturedNames(), (std::vector<std::string>{"screenshot1.png", "screenshot2.png"}));
}

TEST_F(TakeScreenshotTest, AReloadedSceneCarriesOnAfterItsOwnEarlierCaptures) {
  installFakeCapture();
  pressF1();
  engine_.loadScene("Room");
  engine_.frame(dt_);
  pressF1();
  // The new component counts from the start again, but screenshot1.png is already on disk from the
  // first press, so its first free number is 2.
  EXPECT_EQ(capturedNames(), (std::vector<std::string>{"screenshot1.png", "screenshot2.png"}));
  EXPECT_TRUE(fs::exists(shots() / "screenshot2.png"));
}

TEST_F(TakeScreenshotTest, OtherKeysDoNothingAndWithoutACaptureNothingIsWritten) {
  installFakeCapture();
  keys_->press("f2");
  engine_.frame(dt_);
  EXPECT_TRUE(captured_.empty());

  engine_.captureScreen = nullptr;  // a headless run
  pressF1();
  // Not even the folder may be created when there is nothing to capture with.
  EXPECT_FALSE(fs::exists(shots()));
}

}  // namespace
}  // namespace nw
