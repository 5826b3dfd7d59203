// The search dialog as a user meets it: a fresh start, the dialog opened from the Chart menu, the
// Dynamic menu and the chart database; an electional search for the Moon in Aries over January
// 2025 at London (own settings, fixed zone GMT) listed in the results window; Open on a row after
// the list was sorted by another column casts that row's moment; the criteria saved to a file;
// Quit and a new showing find each mode's list again.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTreeView>

#include <cmath>

#include "halcyra/app/ui/electional_search_steps.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "tests/file_permissions.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/search/criteria_file.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/search/ui/search_dialog.h"

namespace hy {
namespace {

class SearchDialogStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyElectionalResults();
    DestroySearchDialog();
    ResetChartDB();
    SetSearchDialogFileChoosers({});
    ResetSearchState();
    test::ProgramRunTest::TearDown();
  }

  static void ChooseTab(SearchDialog& d, const char* caption) {
    QTabBar* tabs = d.Tabs();
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->tabText(i) == caption) {
        tabs->setCurrentIndex(i);
        return;
      }
    }
    FAIL() << caption;
  }
  static void Pick(SearchDialog& d, const char* combo, int code) {
    auto* box = d.findChild<QComboBox*>(combo);
    ASSERT_TRUE(box);
    const int i = box->findData(code);
    ASSERT_GE(i, 0) << combo << " " << code;
    box->setCurrentIndex(i);
    emit box->activated(i);
  }
  // The program started with its features and the chart search opened, with one condition added
  // to its list: the point listed third in the sign listed fifth.
  void OpenChartSearchWithACondition() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    window_->Action("mnuChartSearch")->trigger();
    ASSERT_TRUE(SearchDialogLoaded());
    SearchDialog& d = TheSearchDialog();
    ChooseTab(d, "In Sign");
    Pick(d, "cmbItem1", 3);
    Pick(d, "cmbItem2", 5);
    d.findChild<QPushButton*>("btnAdd")->click();
  }
  static std::vector<std::string> Lines(SearchDialog& d) {
    std::vector<std::string> lines;
    for (int i = 0; i < d.Conditions()->count(); ++i) lines.push_back(d.Conditions()->item(i)->text().toStdString());
    return lines;
  }
};

// Criteria that cannot be kept (the settings folder made read-only) are said so, once; nothing is
// written in place of the file.
TEST_F(SearchDialogStartTest, CriteriaThatCannotBeKeptAreSaidSo) {
  ASSERT_NO_FATAL_FAILURE(OpenChartSearchWithACondition());
  SearchDialog& d = TheSearchDialog();
  ASSERT_EQ(d.Conditions()->count(), 1);
  const std::string folder = FolderPath(kFolderSettings);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  {
    test::HeldToFilePermissions held;
    d.findChild<QPushButton*>("btnCancel")->click();
  }
  ::chmod(folder.c_str(), 0755);
  int told = 0;
  for (const MessageRequest& m : boxes_->shown) told += m.prompt.find("could not be kept") != std::string::npos;
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(FileExists(folder + "CSearch.sav"));
}

// The list restored from the saved state counts as added: a condition changed in the editor since
// is not searched for without a word.
TEST_F(SearchDialogStartTest, AfterTheRestoreAnUnaddedConditionIsAskedAbout) {
  ASSERT_NO_FATAL_FAILURE(OpenChartSearchWithACondition());
  TheSearchDialog().findChild<QPushButton*>("btnCancel")->click();
  ASSERT_TRUE(FileExists(FolderPath(kFolderSettings) + "CSearch.sav"));
  // Shown again after Cancel, the dialog restores the list from the saved state.
  window_->Action("mnuChartSearch")->trigger();
  SearchDialog& d = TheSearchDialog();
  ASSERT_EQ(d.Conditions()->count(), 1);
  ChooseTab(d, "In Sign");
  Pick(d, "cmbItem1", 3);
  Pick(d, "cmbItem2", 6);  // the Sun in Virgo, not added
  const std::size_t before = boxes_->shown.size();
  boxes_->QueueAnswer(kIdCancel);
  d.findChild<QPushButton*>("btnOK")->click();  // "&Search"
  ASSERT_EQ(boxes_->shown.size(), before + 1);
  EXPECT_EQ(boxes_->shown.back().prompt,
            "Your current search condition has not been added to the list of search conditions.\r\n\r\nProceed anyway?");
  EXPECT_EQ(boxes_->shown.back().title, "Halcyra");
  EXPECT_FALSE(SearchState().SearchRunning);
}

TEST_F(SearchDialogStartTest, ElectionalSearchFromTheMenusListsTheMoonsIngressAndOpensARow) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  // Chart > Chart Search: the dialog in chart-search mode; one condition added and kept by Quit.
  QAction* chart_search = w.Action("mnuChartSearch");
  ASSERT_TRUE(chart_search && chart_search->isEnabled());
  chart_search->trigger();
  ASSERT_TRUE(SearchDialogLoaded());
  SearchDialog& d = TheSearchDialog();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.windowTitle().toStdString(), "Chart Search");
  EXPECT_EQ(d.Tabs()->count(), 13);
  EXPECT_TRUE(d.Conditions()->count() == 0);  // no state file yet: nothing merged
  ChooseTab(d, "In Sign");
  Pick(d, "cmbItem1", 3);  // the Sun
  Pick(d, "cmbItem2", 5);  // in Leo
  d.findChild<QPushButton*>("btnAdd")->click();
  ASSERT_EQ(d.Conditions()->count(), 1);
  EXPECT_EQ(d.Conditions()->item(0)->text().left(4).toStdString(), "FIND");
  // Every tab lays the editor out without losing its rows; pictures at 800x600 and full size.
  for (int i = 0; i < d.Tabs()->count(); ++i) {
    d.Tabs()->setCurrentIndex(i);
    EXPECT_FALSE(d.Preview()->text().isEmpty()) << d.Tabs()->tabText(i).toStdString();
  }
  d.resize(800, 600);
  test::Screenshot(d, "search-dialog-800x600.png");
  d.findChild<QCheckBox*>("chkAdvanced")->click();
  ChooseTab(d, "In Aspect");
  d.resize(1600, 1000);
  test::Screenshot(d, "search-dialog-full.png");
  d.findChild<QPushButton*>("btnCancel")->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(FileExists(FolderPath(kFolderSettings) + "CSearch.sav"));

  // The chart database's "Chart Search..." opens it in chart mode too.
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  QAction* find = ChartDB().findChild<QAction*>("mnuFindPos");
  ASSERT_TRUE(find);
  EXPECT_TRUE(find->isEnabled());
  find->trigger();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.windowTitle().toStdString(), "Chart Search");
  EXPECT_EQ(d.Conditions()->count(), 1);
  d.findChild<QPushButton*>("btnCancel")->click();
  ChartDB().hide();

  // Dynamic > Electional Search (toolbar button 43 follows it).
  w.Action("mnuElectionalSearch")->trigger();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.windowTitle().toStdString(), "Electional Search");
  EXPECT_EQ(d.Conditions()->count(), 0);  // the electional list is its own
  EXPECT_TRUE(d.findChild<QGroupBox*>("frmPeriod")->isVisible());
  for (const char* label : {"lblStart", "lblEnd"}) {
    ASSERT_TRUE(d.findChild<QLabel*>(label)) << label;
    EXPECT_NE(d.findChild<QLabel*>(label)->buddy(), nullptr) << label;  // "&" is an access key, not shown
  }
  EXPECT_FALSE(d.findChild<QGroupBox*>("frmFiles")->isVisible());

  // Own settings: London, fixed zone GMT.
  test::ChooseOwnSettingsAtLondon(d, false);
  const SearchSettings& s = TheElectionalRequest().Settings;
  EXPECT_TRUE(s.UserSelectedSettings);
  EXPECT_TRUE(s.UseFixedTimeZone);
  EXPECT_EQ(s.Placename, "London");
  EXPECT_NE(d.findChild<QLabel*>("lblLocation")->text().toStdString().find("London, England"), std::string::npos);

  // Moon in Aries over January 2025, added and searched.
  ChooseTab(d, "In Sign");
  Pick(d, "cmbItem1", 1);
  Pick(d, "cmbItem2", 1);
  d.findChild<QPushButton*>("btnAdd")->click();
  test::SearchPeriod(d, "1 Jan 2025", "1 Feb 2025");

  ASSERT_TRUE(ElectionalResultsLoaded());
  ElectionalResultsWindow& results = ElectionalResults();
  EXPECT_TRUE(results.isVisible());
  EXPECT_EQ(results.windowTitle().toStdString(), "Electional Search Results");
  EXPECT_EQ(results.CancelButton()->text().toStdString(), "&Quit");
  EXPECT_EQ(results.Status()->text().left(10).toStdString(), "Finished -");
  QAbstractItemModel* model = results.List()->model();
  ASSERT_EQ(model->rowCount(), 2);
  // The first ingress and its end, in time order.
  EXPECT_EQ(model->index(0, 0).data().toString().toStdString(), "Enters");
  EXPECT_EQ(model->index(0, 1).data().toString().toStdString(), DateText(ElectionalEvents()[0].Moment, 0));
  EXPECT_EQ(model->index(1, 0).data().toString().toStdString(), "  Leaves");
  const ElectionalEvent enters = ElectionalEvents()[0];
  const double expected = JulianDayAt0h(5, 1, 2025) + (19 + 0 / 60.0 + 56 / 3600.0) / 24.0;
  EXPECT_LE(std::fabs(enters.JulianDay - expected) * 86400.0, 1.0);
  results.resize(800, 600);
  test::Screenshot(results, "electional-results-800x600.png");
  results.resize(1600, 1000);
  test::Screenshot(results, "electional-results-full.png");

  // The criteria saved to a file of the user's choice.
  const std::string saved = FolderPath(kFolderSettings) + "Moon.HYcri";
  SetSearchDialogFileChoosers({{}, [&](QWidget*, const std::string&, bool save) { return save ? saved : ""; }});
  d.findChild<QPushButton*>("btnCritSave")->click();
  SearchCriteria back;
  ASSERT_TRUE(LoadSearchCriteria(back, saved));
  EXPECT_EQ(back.Count(), 1);

  // Sorted by the event text, Open on the row of the first ingress casts its moment.
  results.List()->sortByColumn(0, Qt::AscendingOrder);
  int row = -1;
  for (int r = 0; r < model->rowCount(); ++r) {
    if (results.EntryOfRow(r) == 1) row = r;
  }
  ASSERT_GE(row, 0);
  EXPECT_NE(row, 0);  // the sort moved it
  results.List()->setCurrentIndex(model->index(row, 0));
  results.List()->selectionModel()->select(model->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const int before = ChartList().NumListCharts();
  results.findChild<QPushButton*>("btnOpen")->click();
  ASSERT_EQ(ChartList().NumListCharts(), before + 1);
  const ChartRecord& cast = ChartTable(GetChartSlot(ChartList().ListChartIds.back())).Record;
  EXPECT_EQ(cast.Details.Name, "Enters Electional Period");
  EXPECT_EQ(cast.Details.Moment, enters.Moment);
  EXPECT_FALSE(d.isVisible());  // Open closes the dialog and the results

  // A new showing restores each mode's list from its state file.
  w.Action("mnuElectionalSearch")->trigger();
  ASSERT_EQ(d.Conditions()->count(), 1);
  EXPECT_EQ(SearchState().Criteria.Items[0].Item1, 1);
  d.findChild<QPushButton*>("btnCancel")->click();
  w.Action("mnuChartSearch")->trigger();
  ASSERT_EQ(d.Conditions()->count(), 1);
  EXPECT_EQ(SearchState().Criteria.Items[0].Item1, 3);
  d.findChild<QPushButton*>("btnCancel")->click();
}

}  // namespace
}  // namespace hy
