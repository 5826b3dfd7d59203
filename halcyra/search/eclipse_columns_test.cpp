/*
 * Checks the standard columns, the layout of their edges and the reading of the stored sort
 * column. The layout tests work on local sets, while the settings test changes the program-wide
 * set and sort column through a temporary settings file.
 */
#include "halcyra/search/eclipse_columns.h"

#include <gtest/gtest.h>

#include "halcyra/foundation/settings_files.h"
#include "tests/test_support.h"

namespace hy {
namespace {

TEST(EclipseColumnsTest, TheStandardColumns) {
  EclipseColumnSet set;
  set.InitializeStandardSet();
  ASSERT_EQ(set.Count(), 13);
  EXPECT_EQ(set.Column(3)->ShortDescription2(), "") << "Date has one heading line";
  EXPECT_EQ(set.Column(4)->ShortDescription2(), "(UT)");
  EXPECT_EQ(set.Column(9)->LongDescription(), "Magnitude / Umbral Magnitude");
  EXPECT_EQ(set.Column(6)->Alignment(), 2);
  EXPECT_EQ(set.Column(7)->Alignment(), 2);
  EXPECT_EQ(set.Column(8)->Alignment(), 0);
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(set.Column(i)->ColumnType(), i);
    EXPECT_TRUE(set.Column(i)->Show());
    EXPECT_EQ(set.Column(i)->SolarOnly(), i == 7 || i == 11) << i;
    EXPECT_EQ(set.Column(i)->LunarOnly(), i == 10 || i == 12 || i == 13) << i;
  }
  EXPECT_EQ(set.Column(0), nullptr);
  EXPECT_EQ(set.Column(14), nullptr);
}

TEST(EclipseColumnsTest, BoundsFillTheWidthWithTheCountingColumns) {
  EclipseColumnSet set;
  set.InitializeStandardSet();
  // A recognisable content shows that GetBounds leaves the vector alone when the widths add up to
  // nothing.
  std::vector<int> bounds{7, 7};
  for (int i = 1; i <= 13; ++i) set.Column(i)->SetShow(false);
  set.GetBounds(500, true, true, bounds);
  EXPECT_EQ(bounds, (std::vector<int>{7, 7})) << "nothing shown: bounds untouched";

  // Within 2 units of the sum: no width changes, edges are running sums rounded half to even.
  for (int i = 1; i <= 13; ++i) set.Column(i)->SetShow(i <= 3);
  // The widths add up to 7.5, which is 1.5 short of 9 and so inside the tolerance. The running
  // sums 0, 2.5, 3.5 and 7.5 become 0, 2, 4 and 8, while the last bound is raised to the full
  // width.
  set.Column(1)->SetColumnWidth(2.5f);
  set.Column(2)->SetColumnWidth(1.0f);
  set.Column(3)->SetColumnWidth(4.0f);
  set.GetBounds(9, true, true, bounds);
  EXPECT_FLOAT_EQ(set.Column(1)->ColumnWidth(), 2.5f);
  ASSERT_EQ(bounds.size(), 15u);
  EXPECT_EQ(bounds[1], 0);
  EXPECT_EQ(bounds[2], 2) << "2.5 rounds to even";
  EXPECT_EQ(bounds[3], 4) << "3.5 rounds to even";
  EXPECT_EQ(bounds[4], 8);
  EXPECT_EQ(bounds[13], 8) << "hidden columns have zero width";
  EXPECT_EQ(bounds[14], 9);

  // Lunar eclipses absent: the lunar-only columns get zero width, the others share the width.
  EclipseColumnSet standard;
  standard.InitializeStandardSet();
  EclipseColumnSet copy;
  copy.ShallowCopy(standard);
  // Without the lunar-only columns the standard widths add up to 79, so the factor is 1000 / 79
  // and the first column grows from 5 to about 63.3.
  copy.GetBounds(1000, true, false, bounds);
  for (int c : {10, 12, 13}) EXPECT_EQ(bounds[c], bounds[c + 1]) << c;
  EXPECT_EQ(bounds[14], 1000);
  float total = 0;
  for (int i = 1; i <= 13; ++i)
    if (copy.Counts(i, true, false)) total += copy.Column(i)->ColumnWidth();
  EXPECT_NEAR(total, 1000, 0.01);
  EXPECT_FLOAT_EQ(standard.Column(1)->ColumnWidth(), copy.Column(1)->ColumnWidth()) << "the copy shares its columns";
  EXPECT_GT(standard.Column(1)->ColumnWidth(), 5);
}

class EclipseSortSettingTest : public test::TempHomeTest {
 protected:
  void TearDown() override {
    // The settings path is program-wide, so it is emptied before the temporary home goes away;
    // later tests would otherwise still point into it.
    MainSettingsPath().clear();
    test::TempHomeTest::TearDown();
  }
};

TEST_F(EclipseSortSettingTest, TheStoredSortColumnIsKeptOnlyWithinTheColumns) {
  MainSettingsPath() = home() + "Halcyra9.ini";
  InitEclipseColumns();
  EXPECT_EQ(EclipseSortColumn(), 3) << "missing: the date";
  const struct {
    const char* stored;
    int expected;
  } cases[] = {{"0", 1}, {"14", 1}, {"-1", 1}, {"13", 13}, {"5", 5}};
  for (const auto& c : cases) {
    WriteIniString("Halcyra", "EclSort", c.stored);
    // The setting is read only in this call, so it is repeated after each write.
    InitEclipseColumns();
    EXPECT_EQ(EclipseSortColumn(), c.expected) << c.stored;
    // Repeated initialisation replaces the columns instead of adding another thirteen.
    EXPECT_EQ(EclipseColumns().Count(), 13);
  }
}

}  // namespace
}  // namespace hy
