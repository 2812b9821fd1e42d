// The level's HUD laid out on the screens players have, from a phone held upright to
// a wide phone held sideways, whole or inside a phone's safe area: every element
// whole on the usable part of the screen, no two overlapping, the buttons in the
// right thumb's half and the move stick's area clear of them.
#include <gtest/gtest.h>

#include <string>

#include "HudLayout.h"

namespace nw {
namespace {

using Slot = HudLayout::Slot;

TEST(HudLayoutTest, NoTwoElementsOverlapAndAllAreWholeOnTheUsableScreen) {
  struct Case {
    const char* what;
    Vec2 screen;
    HudLayout::Box usable;  // empty: the whole screen
  };
  const Case cases[] = {
      {"9:19.5", {400, 866}, {}},
      {"16:9", {1280, 720}, {}},
      {"21:9", {1680, 720}, {}},
      {"9:19.5 phone", {1080, 2340}, {}},
      {"4:3", {1024, 768}, {}},
      {"9:19.5 with a notch", {400, 866}, {{0, 44}, {400, 832}}},
      {"21:9 with a notch", {2340, 1080}, {{90, 0}, {2250, 1040}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HudLayout::Box usable = c.usable.max.x > 0 ? c.usable : HudLayout::Box{Vec2(0), c.screen};
    const HudLayout h = HudLayout::lay(usable, HudLayout::uiScaleFor(usable.size()));
    for (size_t i = 0; i < HudLayout::kSlots; ++i) {
      const HudLayout::Box& a = h.box(Slot(i));
      const char* name = HudLayout::nameOf(Slot(i));
      EXPECT_TRUE(a.size().x > 0 && a.size().y > 0) << name << " has no room";
      EXPECT_TRUE(a.inside(usable)) << name << " is cut off: " << a.min.x << "," << a.min.y << " - " << a.max.x
                                    << "," << a.max.y;
      for (size_t j = i + 1; j < HudLayout::kSlots; ++j)
        EXPECT_FALSE(a.overlaps(h.box(Slot(j)))) << name << " overlaps " << HudLayout::nameOf(Slot(j));
    }
    const float middle = usable.centre().x;
    for (Slot b : {Slot::FireButton, Slot::JumpButton, Slot::AltButton})
      EXPECT_GT(h.box(b).min.x, middle) << HudLayout::nameOf(b) << " is where the move stick lands";
    // World labels keep below the top texts.
    for (Slot t : {Slot::Life, Slot::Day, Slot::Mineral, Slot::Mission, Slot::Goal, Slot::Message})
      EXPECT_LE(h.box(t).max.y, h.band()) << HudLayout::nameOf(t);
  }
}

TEST(HudLayoutTest, NarrowScreensWrapTheLinesOfTextRatherThanShrinkThem) {
  const HudLayout wide = HudLayout::forScreen({1280, 720});
  const HudLayout tall = HudLayout::forScreen({400, 866});
  EXPECT_EQ(wide.lines(Slot::Mission), 1);
  EXPECT_GE(tall.lines(Slot::Mission), 2);
  // Over two lines or more there is room for the whole mission at its authored size.
  EXPECT_GE(tall.box(Slot::Mission).size().x * float(tall.lines(Slot::Mission)) / tall.scale(), 900);
}

}  // namespace
}  // namespace nw
