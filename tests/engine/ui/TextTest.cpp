// Labels: rich-text markup and authored layout values.
#include <gtest/gtest.h>

#include "engine/core/CodeSceneSource.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace nw {
namespace {

// A tag is dropped only when it is recognised and its value is valid; otherwise its characters
// stay in the text. In "1 <<b>2</b>" the first "<" opens no tag and is kept, then the b pair is
// removed, which leaves "1 <2".
TEST(RichTextTest, PlainTextDropsMarkupButKeepsWhatIsNotMarkup) {
  struct Case {
    const char* markup;
    const char* plain;
  };
  const Case cases[] = {
      {"POWER <color=#ff0>3</color>", "POWER 3"},
      {"<b>bold</b> and <i>it</i>", "bold and it"},
      {"<size=40>big</size><size=50%>small</size>", "bigsmall"},
      {"<color=red>r</color><color=\"#00ff00\">g</color>", "rg"},
      {"<color=#ff000080>nested <b>deep</b></color>!", "nested deep!"},
      {"a < b > c", "a < b > c"},                  // not a tag
      {"<u>under</u>", "<u>under</u>"},            // unknown tag
      {"<color=#zz0>x</color>", "<color=#zz0>x</color>"},  // bad colour: shown, so its close closes nothing
      {"</b>stray", "</b>stray"},
      {"<size=-3>x</size>", "<size=-3>x</size>"},
      {"1 <<b>2</b>", "1 <2"},
      {"unclosed <b", "unclosed <b"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(stripRichText(c.markup), c.plain) << c.markup;
}

// Text is cut into a new run wherever the style changes, here "HP ", "12", " " and "MAX". A
// percentage size scales the label's fontSize, so 200% of 20 gives 40, and #f00 becomes full red
// with alpha 1.
TEST(RichTextTest, RunsCarryTheStyleOfTheirMarkup) {
  RichText t;
  t.text = "HP <color=#f00>12</color> <b><size=200%>MAX</size></b>";
  t.color = Vec4(1, 1, 1, 1);
  t.fontSize = 20;
  std::vector<TextRun> runs = t.runs();
  // Stops the test here on a wrong count, since the lines below index runs 0 to 3 directly.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "HP ");
  EXPECT_EQ(runs[0].color, Vec4(1, 1, 1, 1));
  EXPECT_EQ(runs[1].text, "12");
  EXPECT_EQ(runs[1].color, Vec4(1, 0, 0, 1));
  // The space between the two tagged parts is a run of its own, back in the label's plain style.
  EXPECT_EQ(runs[2].text, " ");
  EXPECT_FALSE(runs[2].bold);
  EXPECT_EQ(runs[3].text, "MAX");
  EXPECT_TRUE(runs[3].bold);
  EXPECT_FLOAT_EQ(runs[3].size, 40);
  EXPECT_EQ(t.plainText(), "HP 12 MAX");
}

}  // namespace
}  // namespace nw
