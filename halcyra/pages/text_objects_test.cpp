// Fitting text objects to the rows they need.
#include <gtest/gtest.h>

#include "halcyra/pages/text_objects.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/program/main_settings.h"

namespace hy {
namespace {

TEST(TextObjectsTest, ShrinksToTheRowsNeededAndStaysOnThePage) {
  PageObject o;  // no type: no fixed lines
  o.SetTextLines(10);
  o.SetHorzBlocks(2);
  o.SetLength(2, 0.5f);
  o.SetYRatio(1.0f);
  o.SetOrigin(2, 0.2f);
  // floor(10 / 2 - 0.01) + 0 + 1 = 5 rows; 2 needed: r = 2.5 / 5.5.
  const float y = LayoutTextObject(o, 2);
  EXPECT_NEAR(y, 2.5f / 5.5f, 1e-6);
  EXPECT_NEAR(o.Length(2), 0.5f * 2.5f / 5.5f, 1e-6);
  // No blocks counts as one: floor(10 - 0.01) + 1 = 10 rows, no division by zero.
  PageObject z;
  z.SetTextLines(10);
  z.SetHorzBlocks(0);
  z.SetLength(2, 0.4f);
  z.SetYRatio(1.0f);
  EXPECT_NEAR(LayoutTextObject(z, 4), 4.5f / 10.5f, 1e-6);
  // Enough rows: unchanged; an object off the page is pulled back onto it.
  PageObject big;
  big.SetTextLines(3);
  big.SetHorzBlocks(1);
  big.SetYRatio(0.7f);
  big.SetLength(1, 1.5f);
  big.SetLength(2, 0.3f);
  big.SetOrigin(1, -0.2f);
  big.SetOrigin(2, 0.9f);
  EXPECT_FLOAT_EQ(LayoutTextObject(big, 9), 0.7f);
  EXPECT_FLOAT_EQ(big.Length(1), 1.0f);
  EXPECT_FLOAT_EQ(big.Origin(1), 0.0f);
  EXPECT_NEAR(big.Origin(2), 0.7f, 1e-6);
}

// The compliments caption: an empty line takes no room, so the next written line stands directly
// under the one before; the maker's credit stands there until the user writes a line.
TEST(TextObjectsTest, ComplimentsWriteOnlyTheirNonEmptyLines) {
  ResetMainSettings();
  MainSettingsRecord& m = MainSettings();
  EXPECT_EQ(ComplimentsTextLines(), (std::vector<std::string>{"Compliments of:-", "Corvanth Inc.",
                                                               "Creators of Halcyra", "www.halcyra.org"}));
  m.Compliments = {"  Jo Smith ", "", " ", "12 High Street", "", ""};
  EXPECT_EQ(ComplimentsTextLines(), (std::vector<std::string>{"Jo Smith", "12 High Street"}));
  m.DoCompliments = false;
  EXPECT_TRUE(ComplimentsTextLines().empty());
  ResetMainSettings();
}

}  // namespace
}  // namespace hy
