// Input fields keep exactly what was typed, up to their character limit.
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"

namespace nw {
namespace {

TEST(InputFieldTest, TextIsStoredByteForByte) {
  const std::string texts[] = {
      "Ada", "  padded  ", "say \"hi\"", "C:\\saves\\slot 1", "# not a comment", "Zoë 東京 🌙", "",
  };
  InputField f;
  for (const std::string& t : texts) {
    f.setText(t);
    EXPECT_EQ(f.text, t);
  }
}

TEST(InputFieldTest, TheLimitCountsCharactersAndNeverSplitsOne) {
  struct Case {
    int limit;
    std::string in, out;
  };
  const Case cases[] = {
      {0, "no limit at all", "no limit at all"},
      {3, "abcdef", "abc"},
      {3, "ab", "ab"},
      {3, "Zoë!", "Zoë"},          // ë is two bytes
      {2, "東京タワー", "東京"},    // three bytes each
      {1, "🌙moon", "🌙"},         // four bytes
      {4, "a\"\\b", "a\"\\b"},
      {0, "A\x1b]0;owned\a\td\x7f\n", "A]0;ownedd"},  // control characters never count
      {3, std::string("\x1b\x1b\x1b" "Ada\0", 7), "Ada"},
  };
  for (const Case& c : cases) {
    InputField f;
    f.characterLimit = c.limit;
    f.setText(c.in);
    EXPECT_EQ(f.text, c.out) << c.in << " limit " << c.limit;
  }
}

TEST(InputFieldTest, TextThatIsNotUtf8IsRefusedWhole) {
  // A lone continuation byte, a truncated sequence, an overlong slash, a surrogate, past U+10FFFF.
  for (const std::string bad : {"Ada\x80", "Zo\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    InputField f;
    f.setText("Ada");
    EXPECT_FALSE(f.setText(bad));
    EXPECT_EQ(f.text, "Ada");
  }
}

TEST(InputFieldTest, ThePlaceholderShowsOnlyWhileEmpty) {
  InputField f;
  f.placeholder = "Your name";
  EXPECT_EQ(f.shownText(), "Your name");
  f.setText("Ada");
  EXPECT_EQ(f.shownText(), "Ada");
}

}  // namespace
}  // namespace nw
