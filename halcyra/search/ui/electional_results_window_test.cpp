// The Electional Search Results window finds a row's moment by its key whatever the sort, pairs a
// period for Refine and copies its results as text; the Aspect Patterns dialog keeps a switch in
// the user's own copy.
#include "halcyra/search/ui/electional_results_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTreeView>

#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/patterns_dialog.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/wheel_services.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ElectionalResultsWindowTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The window's placement and the switches land in the temporary home's folders.
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    MainSettingsPath() = FolderPath(kFolderSettings) + "Halcyra9.ini";
  }
  void TearDown() override {
    DestroyElectionalResults();
    ResetWheelServices();
    SetElectionalRefineHooks({});
    ElectionalEvents().clear();
    ResetPatternTable();
    test::TempHomeTest::TearDown();
  }
};

ElectionalEvent At(int kind, int day, int criterion = 0) {
  ElectionalEvent e;
  e.Kind = kind;
  e.JulianDay = 2460680.5 + day;
  SetDate(2025, 1, day, e.Moment);
  e.Zone = {0.0f, "GMT"};
  e.CriterionIndex = criterion;
  return e;
}

TEST_F(ElectionalResultsWindowTest, RowsAreFoundByTheirKeyAfterSortingAndRefinePairsThePeriod) {
  ElectionalEvents() = {At(kEnters, 3), At(kLeaves, 5), At(kEnters, 20), At(kLeaves, 22), At(kIsExact, 25, -1)};
  ElectionalResultsWindow& w = ElectionalResults();
  w.BeginSearch("FIND x");
  for (int k = 1; k <= 5; ++k) w.AddEventRow(k);
  w.FinishSearch("Finished - 3 matches ", "FIND x");
  // Sorted by the date text the rows no longer stand in entry order.
  w.List()->sortByColumn(1, Qt::DescendingOrder);
  int row_of_third = -1;
  for (int r = 0; r < 5; ++r) {
    if (w.EntryOfRow(r) == 3) row_of_third = r;
  }
  ASSERT_GE(row_of_third, 0);
  EXPECT_NE(row_of_third, 2);
  std::string period;
  SetElectionalRefineHooks({[&](const std::string& a, const std::string&, const std::string& b, const std::string&) {
    period = a + " - " + b;
  }});
  w.List()->setCurrentIndex(w.List()->model()->index(row_of_third, 0));
  EXPECT_EQ(w.CurrentEntry(), 3);
  w.RefineCurrent();
  EXPECT_EQ(period, "20 Jan 2025 - 22 Jan 2025");

  // The copied text follows the found order; a lone criterion's exact moment is numbered 0.
  ElectionalResultsWindow& again = ElectionalResults();
  for (int k = 1; k <= 5; ++k) again.AddEventRow(k);
  const std::string text = again.CopyResultsText();
  EXPECT_NE(text.find("Enters  \t3 Jan 2025"), std::string::npos) << text;
  EXPECT_NE(text.find("[0] Is Exact\t25 Jan 2025"), std::string::npos);
  EXPECT_LT(text.find("3 Jan 2025"), text.find("20 Jan 2025"));
  EXPECT_NE(text.find("Status:      "), std::string::npos);
  EXPECT_NE(text.back(), '\n');
}

TEST_F(ElectionalResultsWindowTest, CopiedCriteriaReadInPlainWords) {
  // The criteria text carries one-byte glyph codes beside ASCII, as the search's description
  // builds it: the copied line names the points and the aspect in plain words.
  InitWheelServices(WheelStartSettings{}, home() + "none.ini");
  const std::string sun = Glyphs().Point(3), moon = Glyphs().Point(1), conjunction = Glyphs().Aspect(1);
  ASSERT_EQ(sun.size(), 1u);
  ASSERT_GE(static_cast<unsigned char>(sun[0]), 128);
  const std::string criteria = "FIND  (" + sun + " " + conjunction + " " + moon + ")";
  ElectionalEvents() = {At(kEnters, 3), At(kLeaves, 5)};
  ElectionalResultsWindow& w = ElectionalResults();
  w.BeginSearch(criteria);
  for (int k = 1; k <= 2; ++k) w.AddEventRow(k);
  w.FinishSearch("Finished - 1 matches ", criteria);
  const std::string text = w.CopyResultsText();
  const std::size_t at = text.find("Criteria: ");
  ASSERT_NE(at, std::string::npos) << text;
  const std::string line = text.substr(at, text.find("\r\n", at) - at);
  const std::string expected = "Criteria: FIND  (" + Glyphs().GlyphToText(sun) + " " +
                               Glyphs().GlyphToText(conjunction) + " " + Glyphs().GlyphToText(moon) + ")";
  EXPECT_EQ(line, expected);
  EXPECT_EQ(line.find("\xEF\xBF\xBD"), std::string::npos) << line;  // no replacement character
  EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 32; })) << line;  // plain ASCII
}

TEST_F(ElectionalResultsWindowTest, APatternSwitchIsKeptInTheUsersCopy) {
  AspectPattern p;
  p.Name = "Grand Trine";
  p.ID = 7;
  PatternTable().Patterns = {p};
  EXPECT_EQ(PatternListText(1), "+  Grand Trine");
  PatternToShow() = 1;
  PatternsDialog dialog;
  ASSERT_TRUE(dialog.Switch()->isChecked());
  dialog.Switch()->click();
  EXPECT_FALSE(PatternTable().Patterns[0].Enabled);
  EXPECT_EQ(dialog.List()->item(0)->text().toStdString(), "    Grand Trine");
  EXPECT_EQ(ReadIniNumber("Grand Trine", "Enabled", 5.0, UserPatternSwitchesPath()), 0.0);
  EXPECT_EQ(UserPatternSwitchesPath(), FolderPath(kFolderSettings) + "AspPat.ini");
  EXPECT_NE(UserPatternSwitchesPath(), FolderPath(kFolderProgram) + "AspPat.ini");
}

}  // namespace
}  // namespace hy
