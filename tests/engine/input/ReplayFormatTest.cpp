// Replay files: what is written reads back the same, and a file that is not a
// whole, unchanged replay of this version is refused at its line.
#include <gtest/gtest.h>

#include "engine/core/Hash.h"
#include "engine/input/Replay.h"

namespace nw {
namespace {

using When = ReplayAction::When;
using Verb = ReplayAction::Verb;

// The seed is the largest unsigned 64-bit value, and the texts hold quotes, a backslash, a newline
// and spaces, so escaping that loses one fails the round trip. Level is the smallest int, written
// as a subtraction because 2147483648 does not fit an int.
ReplayHeader header() {
  ReplayHeader h;
  h.seed = 18446744073709551615ull;
  h.content = "0123456789abcdef";
  h.scene = "Level Select";
  h.saveDir = "/tmp/a \"b\"\\c";
  h.store = {{"PlayerName", "Ada \"the\" first\n"}, {"Level", -2147483647 - 1}};
  h.sets = {"Player.Move.speed=3", "A B.C.text=\"x y\""};
  h.controls = {{"fireBtn", "jumpBtn"}, {"Joystick", "Touchpad"}, {"Joystick"}};
  return h;
}

// Frame a has no pulse, so it can also stand in a first-version file; frame b has one. Controls
// are a digit per button, then a pair per axis: b is written as f 0.1 12 0 0 -0 0, which is button
// bits 1 and 2, then two axes.
std::vector<ReplayFrame> frames() {
  ReplayFrame a;
  a.dt = 1.0f / 60;
  a.controls = {{0, 7}, {Vec2(0.1f, -1), Vec2(3.4028e2f, 1e-7f)}};
  // Order matters: escape before f1 is accepted, and the same two swapped are refused in the last
  // test.
  a.keys = {{"escape", 3}, {"f1", 4}};
  // Actions before and in the frame are mixed, so a parser that grouped them would change their
  // order and fail the comparison.
  a.actions = {{When::BeforeFrame, Verb::Click, "Next Player", ""},
               {When::InFrame, Verb::Type, "NameField", "Zoë \"Q\" \\ \t\x01 # x"},
               {When::InFrame, Verb::OpenMenu, "", ""},
               {When::BeforeFrame, Verb::MenuEntry, "Resume", ""},
               {When::InFrame, Verb::CloseMenu, "", ""}};
  a.files = {{"/tmp/shots/screenshot1.png", true}, {"/tmp/shots/screenshot 2.png", false}};
  ReplayFrame b;
  b.dt = 0.1f;
  b.controls = {{1, 2}, {Vec2(0), Vec2(-0.0f, 0)}};
  b.pulse = "0123456789abcdef";
  return {a, b};
}

// The checksum covers all the text before the end line, header and frames together, and the end
// line also counts the frames. An edit to that text therefore needs a new end line to match.
std::string file(const ReplayHeader& h, const std::vector<ReplayFrame>& fs, const std::string& endState) {
  std::string s = Replay::headerText(h);
  for (const ReplayFrame& f : fs) s += Replay::frameText(f);
  return s + Replay::endText(int64_t(fs.size()), endState, Fnv1a().add(s).value());
}

const std::string kEnd = "fedcba9876543210";

TEST(ReplayFormat, WhatIsWrittenReadsBackTheSame) {
  std::string error;
  auto r = Replay::parse(file(header(), frames(), kEnd), "run.replay", error);
  // The checks below read through r, so a refused file has to end the test here.
  ASSERT_TRUE(r) << error;
  const ReplayHeader h = header();
  EXPECT_EQ(r->header.seed, h.seed);
  EXPECT_EQ(r->header.content, h.content);
  EXPECT_EQ(r->header.scene, h.scene);
  EXPECT_EQ(r->header.saveDir, h.saveDir);
  EXPECT_EQ(r->header.store, h.store);
  EXPECT_EQ(r->header.sets, h.sets);
  EXPECT_EQ(r->header.controls.buttons, h.controls.buttons);
  EXPECT_EQ(r->header.controls.axes, h.controls.axes);
  EXPECT_EQ(r->endState, kEnd);
  const auto want = frames();
  ASSERT_EQ(r->frames.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(r->frames[i].dt, want[i].dt);  // exactly: a replay runs on these very floats
    EXPECT_EQ(r->frames[i].controls, want[i].controls);
    EXPECT_EQ(r->frames[i].keys, want[i].keys);
    EXPECT_EQ(r->frames[i].actions, want[i].actions);
    EXPECT_EQ(r->frames[i].files, want[i].files);
    EXPECT_EQ(r->frames[i].pulse, want[i].pulse);
  }
  // A file of the first version, from before pulses, still plays.
  std::string v1 = file(header(), {frames()[0]}, kEnd);
  // Both version texts are equally long, so only the digit changes. That already breaks the
  // checksum, so the old end line is cut off and a new one is written for one frame.
  v1.replace(0, std::string("nightwave-replay 2").size(), "nightwave-replay 1");
  std::string body = v1.substr(0, v1.rfind("end "));
  EXPECT_TRUE(Replay::parse(body + Replay::endText(1, kEnd, Fnv1a().add(body).value()), "old.replay", error)) << error;
}

// Each case: a change to a good file and what the refusal must say, at which line.
TEST(ReplayFormat, BrokenEditedAndForeignFilesAreRefusedAtTheirLine) {
  const std::string good = file(header(), frames(), kEnd);
  // Changes the first match only and leaves the end line's checksum as it was. A text that is not
  // found fails the test, so a case cannot quietly run on the unchanged file.
  auto replaceOnce = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  // A file whose end line was rewritten to match an edit, so the edit itself is what is refused.
  auto resealed = [&](const std::string& from, const std::string& to) {
    std::string s = replaceOnce(from, to);
    std::string body = s.substr(0, s.rfind("end "));
    // The count is fixed at 2, so an edit passed here must keep both frames, or the count would be
    // refused instead of the edit.
    return body + Replay::endText(2, kEnd, Fnv1a().add(body).value());
  };
  // The helper decides what is tested. f 0.1 13 is as valid as f 0.1 12, so under the old end line
  // only the checksum can refuse it. Cutting 12 to 1 is resealed, so the missing button digit is
  // what gets named. Header cases made with replaceOnce expect their own message despite the stale
  // checksum.
  struct Case {
    const char* what;
    // Cutting at the last f 0.1 leaves the first frame whole, hence "after 1 frames". The case
    // that is not UTF-8 holds the escape \xff in plain characters; the bad byte appears only when
    // the quoted text is decoded.
    std::string text;
    const char* says;
  } cases[] = {
      {"empty", "", "run.replay:1: empty"},
      {"a script", "0.5 press jumpBtn\n", "run.replay:1: not a nightwave replay"},
      {"JSON", "{\"version\": 1}", "run.replay:1: not a nightwave replay"},
      {"a later version", replaceOnce("nightwave-replay 2", "nightwave-replay 3"), ":1: replay version 3"},
      {"an older version than any", replaceOnce("nightwave-replay 2", "nightwave-replay 0"), ":1: replay version 0"},
      {"cut after the header", good.substr(0, good.find("\nf ") + 1), ":11: the file ends without its end line, after 0"},
      {"cut inside a frame", good.substr(0, good.rfind("f 0.1")), "the file ends without its end line, after 1 frames"},
      {"one byte changed", replaceOnce("f 0.1 12", "f 0.1 13"), ":23: the checksum does not match"},
      {"one frame dropped", replaceOnce("end 2", "end 1"), ":23: the end line counts 1 frames, the file holds 2"},
      {"text after the end", good + "f 0.1 00 0 0 0 0\n", ":24: text after the end line"},
      {"a pulse cut short", resealed("p 0123456789abcdef", "p 0123"), ":22: bad pulse"},
      {"two pulses for a frame", resealed("p 0123456789abcdef", "p 0123456789abcdef\np 0123456789abcdef"),
       ":23: a second pulse for one frame"},
      {"a pulse in a first-version file", resealed("nightwave-replay 2", "nightwave-replay 1"),
       ":22: unknown record \"p\" (expected f, k, a, e or end)"},
      {"header out of order", replaceOnce("seed ", "scene "), ":2: expected \"seed\", found \"scene\""},
      {"seed not a number", replaceOnce("seed 1", "seed x1"), ":2: bad seed"},
      {"content identity", replaceOnce("content 0123456789abcdef", "content 0123"), ":3: bad content identity"},
      {"store not JSON", replaceOnce("store {", "store {{"), ":6: the store is not valid JSON"},
      {"store value a fraction", resealed("\"Level\":-2147483648", "\"Level\":0.5"), ":6: the store's \"Level\""},
      {"button bits too few", resealed("f 0.1 12", "f 0.1 1"), ":21: bad button bits \"1\""},
      {"button bit not a digit", resealed("f 0.1 12", "f 0.1 1x"), ":21: bad button bits"},
      {"frame time zero", resealed("f 0.1 ", "f 0 "), ":21: frame time 0 is not in (0, 1]"},
      {"frame time not finite", resealed("f 0.1 ", "f nan "), ":21: bad frame time \"nan\""},
      {"axis far out", resealed("f 0.1 12 0 0", "f 0.1 12 1e9 0"), ":21: axis value 1e+09 is beyond"},
      {"axis missing", resealed("f 0.1 12 0 0 -0 0", "f 0.1 12 0 0 -0"), ":21: missing axis value"},
      {"unknown key", resealed("k f1 4", "k f13 4"), ":13: unknown key \"f13\""},
      {"key bits", resealed("k f1 4", "k f1 8"), ":13: key bits 8"},
      {"keys out of order", resealed("k escape 3\nk f1 4", "k f1 4\nk escape 3"), ":13: key \"escape\" out of order"},
      {"unknown action", resealed("a in open-menu", "a in jump"), ":16: unknown action \"jump\""},
      {"neither before nor in", resealed("a in open-menu", "a after open-menu"), ":16: expected before or in"},
      {"unquoted name", resealed("click \"Next Player\"", "click Next"), ":14: object name must be quoted"},
      {"unclosed quote", resealed("\"Resume\"", "\"Resume"), ":17: the quoted menu entry has no closing"},
      {"bad escape", resealed("\"Resume\"", "\"Re\\sume\""), ":17: unknown escape \\s"},
      {"text not UTF-8", resealed("\"Resume\"", "\"Re\\xffsume\""), ":17: menu entry:"},
      {"a file neither there nor not", resealed("screenshot1.png\" 1", "screenshot1.png\" yes"), ":19: expected 0 or 1"},
      {"action before any frame", resealed("axes Joystick Touchpad\n", "axes Joystick Touchpad\na in open-menu\n"),
       ":11: \"a\" before the first frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(Replay::parse(c.text, "run.replay", error));
    // The text may stand anywhere in the error, because many cases leave out the file name and
    // begin at the colon before the line number.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace nw
