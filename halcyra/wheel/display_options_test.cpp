/*
 * Tests the display switches through the shared DisplayOptions object: first their way from
 * settings files and back, then the redraws, change notices and menu captions that follow a
 * change. Counters captured by the refresher and the listener show how often each was called.
 */
#include "halcyra/wheel/display_options.h"

#include <gtest/gtest.h>

#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "platform/profile.h"

namespace hy {
namespace {

class DisplayOptionsTest : public test::WheelTest {};

TEST_F(DisplayOptionsTest, SettingsGiveTheSwitchesAndAreWrittenBack) {
  // A file with the section but none of the keys brings out the defaults: everything on except the
  // nodal opposition.
  const std::string empty = WriteFile("empty.ini", "[Halcyra]\n");
  DisplayOptions().ReadINISettings(empty);
  EXPECT_TRUE(DisplayOptions().ProportionalHouses());
  EXPECT_TRUE(DisplayOptions().HouseExpansion());
  EXPECT_TRUE(DisplayOptions().AspectLines());
  EXPECT_TRUE(DisplayOptions().AspectGlyphs());
  EXPECT_FALSE(DisplayOptions().NodalOpposition());

  // NonPropHouses=-1 must turn proportional houses off, since the key is inverted, and the 1 for
  // the nodal opposition must count as on although saving writes -1.
  const std::string stored = WriteFile("s.ini", "[Halcyra]\nNonPropHouses=-1\nAspectLines=0\nShowNodalOpposition=1\n");
  DisplayOptions().ReadINISettings(stored);
  EXPECT_FALSE(DisplayOptions().ProportionalHouses());
  EXPECT_FALSE(DisplayOptions().AspectLines());
  EXPECT_TRUE(DisplayOptions().NodalOpposition());

  DisplayOptions().SetParam(1, true);
  DisplayOptions().SaveINISettings(stored);
  // Switch 1 was turned on just before, so the inverted key changes from -1 to 0. The 1 read for
  // the nodal opposition comes back as -1.
  EXPECT_EQ(ProfileReadString(stored, "Halcyra", "NonPropHouses", ""), "0");
  EXPECT_EQ(ProfileReadString(stored, "Halcyra", "AspectLines", ""), "0");
  EXPECT_EQ(ProfileReadString(stored, "Halcyra", "ShowNodalOpposition", ""), "-1");
}

TEST_F(DisplayOptionsTest, ChangesRedrawOnceAndMenuCaptionsFollowTheMark) {
  int redraws = 0;
  std::vector<int> changed;
  DisplayOptions().SetRefresher(1, [&redraws] { ++redraws; });
  DisplayOptions().SetRefresher(2, {});  // a hidden chart view redraws nothing
  DisplayOptions().SetChangeListener([&changed](int n, bool) { changed.push_back(n); });
  // This needs switch 3 to be off at the start, as in a new DisplayOptionsClass.
  DisplayOptions().SetParam(3, false);  // already off
  EXPECT_EQ(redraws, 0);
  DisplayOptions().SetParam(6, true);
  EXPECT_EQ(redraws, 0);
  EXPECT_FALSE(DisplayOptions().GetParam(6));

  // The item starts unchecked like switch 3, so the toggle is a real change: mark, caption and
  // switch all move together.
  DisplayOptionsClass::MenuItemState item{false, "&Aspect Lines Off"};
  DisplayOptions().MenuToggle(item, 3);
  EXPECT_TRUE(item.checked);
  EXPECT_EQ(item.caption, "&Aspect Lines On");
  EXPECT_TRUE(DisplayOptions().AspectLines());
  EXPECT_EQ(redraws, 1);
  DisplayOptions().MenuToggle(item, 3);
  EXPECT_EQ(item.caption, "&Aspect Lines Off");
  EXPECT_EQ(redraws, 2);
  // Only the two toggles were reported; the unchanged value and the out-of-range switch 6 left no
  // entry.
  EXPECT_EQ(changed, (std::vector<int>{3, 3}));

  // The item starts checked while switch 5 is off, so toggling it only clears the mark. The
  // caption has no ending to swap and merely loses its outer blanks.
  DisplayOptionsClass::MenuItemState other{true, "  Plain caption "};
  DisplayOptions().MenuToggle(other, 5);
  EXPECT_EQ(other.caption, "Plain caption");
  DisplayOptionsClass::MenuItemState shown{false, "&Nodal Opposition Off"};
  DisplayOptions().MenuUpdate(shown, 5);
  EXPECT_FALSE(shown.checked);
  EXPECT_EQ(shown.caption, "&Nodal Opposition Off");
}

}  // namespace
}  // namespace hy
