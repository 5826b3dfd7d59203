// The chart search as a user meets it: a fresh start, two charts cast and saved, the Chart
// Database's "Search All Files..." for one name lists it in the Chart Search Results window, and
// Open there lists its file in the database with that chart as the current row.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QFileInfo>
#include <QPrinter>

#include <chrono>
#include <set>
#include <thread>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/search/chart_search.h"
#include "halcyra/search/criterion_eval.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/search_test_charts.h"
#include "halcyra/search/ui/chart_search_window.h"

namespace hy {
namespace {

class ChartSearchStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyChartSearchResults();
    ResetChartDB();
    ResetChartDatabase();
    SetChartSearchWindowHooks({});
    SetSearchDignityHooks({});
    ResetSearchState();
    SetChartDatabaseTextInput({});
    SetChartFileChooser({});
    ChartDatabaseWindowHooks().search_chart_names = {};
    test::ProgramRunTest::TearDown();
  }
};

TEST_F(ChartSearchStartTest, FindingANameInAllChartFilesListsItAndOpensItsFile) {
  // The program installs the chart search's window with its other features before it starts.
  InstallChartSearchWindow();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  // Two charts cast through Chart > New and saved into the current chart file.
  std::string file;
  SetChartFileChooser([&](QWidget*, const std::string& folder, const std::string& proposed) {
    return file = folder + proposed;
  });
  test::CastThroughChartNew(w, {"Ada Lovelace", "10 Dec 1815", "1:00 pm", ""});
  w.Action("ChartSave")->trigger();
  test::CastThroughChartNew(w, {"Alan Turing", "23 Jun 1912", "2:15 am", ""});
  w.Action("ChartSave")->trigger();
  ASSERT_FALSE(file.empty());

  // Chart > Open, then "Search All Files..." for "turing".
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  ASSERT_EQ(db.List().Count(), 2);
  std::string prompt;
  SetChartDatabaseTextInput([&](QWidget*, const std::string&, const std::string& text, const std::string&) {
    prompt = text;
    return std::string("turing");
  });
  db.findChild<QPushButton*>("SearchButton")->click();
  EXPECT_NE(prompt.find("chart names"), std::string::npos);

  ASSERT_TRUE(ChartSearchResultsLoaded());
  ChartSearchWindow& results = ChartSearchResults();
  EXPECT_TRUE(results.isVisible());
  EXPECT_EQ(results.windowTitle().toStdString(), "Chart Search Results");
  EXPECT_EQ(results.CallerName, "ChartDB");
  auto* list = results.findChild<QTreeView*>("ListView1");
  ASSERT_EQ(list->model()->rowCount(), 1);
  EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Name");
  EXPECT_EQ(list->model()->index(0, 0).data().toString().toStdString(), "Alan Turing");
  EXPECT_EQ(results.findChild<QLabel*>("InfoPanel")->text().toStdString(),
            "Name contains 'turing' :  Finished - Found 1 from 2 searched (50.00%)");
  EXPECT_EQ(results.findChild<QPushButton*>("btnCancel")->text().toStdString(), "&Quit");
  results.resize(800, 600);
  test::Screenshot(results, "chart-search-800x600.png");
  results.resize(1600, 1000);
  test::Screenshot(results, "chart-search-full.png");
  ASSERT_EQ(SearchState().FoundCharts.size(), 1u);
  EXPECT_EQ(SearchState().FoundCharts[0].RecordNumber, 2);

  // Print: nothing selected says so; all charts go to the printer after the prompt.
  ASSERT_TRUE(results.PrintButton());
  EXPECT_EQ(results.PrintButton()->text(), "&Print...");
  list->clearSelection();
  results.PrintListing(1);
  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown.back().prompt, "There are no selected charts to print.");
  EXPECT_EQ(boxes_->shown.back().title, "No Charts Selected");
  results.SetPrintSelectedOnly(false);
  const std::string pdf = home() + "listing.pdf";
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(pdf));
  std::string print_prompt;
  QTimer::singleShot(0, [&print_prompt] {
    if (!PrintWaitExists()) return;
    print_prompt = ThePrintWait().Message();
    ThePrintWait().findChild<QPushButton*>("OKButton")->click();
  });
  results.PrintListing(2);
  ProgramPrinter().setOutputFileName(QString());
  EXPECT_EQ(print_prompt, "Send listing for 1 charts to printer?");
  EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 500);
  DestroyPrintWait();

  // Criteria and status with glyph codes show the glyphs, not replacement characters.
  const std::string criteria = "FIND (" + Glyphs().Point(1) + " in " + Glyphs().Sign(1) + ")";
  results.SetStatus(criteria);
  EXPECT_FALSE(results.Status()->text().contains(QChar(0xFFFD))) << results.Status()->text().toStdString();
  EXPECT_TRUE(results.Status()->text().startsWith("FIND ("));
  results.FinishSearch(criteria);
  EXPECT_FALSE(results.Status()->text().contains(QChar(0xFFFD)));

  // Enter on the found row opens its file in the chart database with that chart current.
  list->setCurrentIndex(list->model()->index(0, 0));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(list, &enter);
  EXPECT_FALSE(ChartSearchResultsLoaded() && ChartSearchResults().isVisible());
  EXPECT_TRUE(db.isVisible());
  EXPECT_EQ(db.ListFilePath(), file);
  auto* rows = db.findChild<QTreeView*>("lstPrimary");
  ASSERT_TRUE(rows->currentIndex().isValid());
  const int position = rows->currentIndex().row() + 1;
  EXPECT_EQ(db.List().RecordAt(position), 2);
  // A natal chart's name is listed surname first, as the list's name order asks.
  EXPECT_EQ(rows->currentIndex().siblingAtColumn(0).data().toString().toStdString(), "Turing, Alan");
}

// A long search shows what it has found a few times a second, not at every chart; whatever the user
// does meanwhile (sorting by a column, Stop), the list ends with every chart found, each once.
TEST_F(ChartSearchStartTest, ALongSearchShowsItsRowsAsItGoesAndEndsWithEachFoundChartOnce) {
  InstallChartSearchWindow();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  ASSERT_TRUE(test::WriteDailyChartFile(FolderPath(kFolderCharts) + "Daily.HYcht", 400));

  // A slow machine: the window system runs at every step of the search, and a third of a second
  // passes at the 150th chart.
  auto* list = ChartSearchResults().findChild<QTreeView*>("ListView1");
  int step = 0, shown_before_pause = -1, shown_after_pause = -1;
  SetSearchYield([&] {
    ++step;
    if (step == 100) {  // a click on the Name heading
      QHeaderView* header = list->header();
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    }
    if (step == 150) {
      shown_before_pause = list->model()->rowCount();
      std::this_thread::sleep_for(std::chrono::milliseconds(320));
    }
    QCoreApplication::processEvents();
    if (step == 150) shown_after_pause = list->model()->rowCount();
    if (step == 300) ChartSearchResults().CancelButton()->click();  // Stop
  });
  SetChartDatabaseTextInput([](QWidget*, const std::string&, const std::string&, const std::string&) {
    return std::string("Day");
  });
  window_->Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDB().findChild<QPushButton*>("SearchButton")->click();

  // Shown in a batch once the quarter second had passed, not one by one.
  EXPECT_LT(shown_before_pause, 149);
  EXPECT_EQ(shown_after_pause, 149);
  const auto& found = SearchState().FoundCharts;
  ASSERT_GE(found.size(), 299u);
  ASSERT_LT(found.size(), 400u);
  ASSERT_EQ(list->model()->rowCount(), static_cast<int>(found.size()));
  std::set<int> entries;
  for (int row = 0; row < list->model()->rowCount(); ++row) entries.insert(ChartSearchResults().EntryOfRow(row));
  EXPECT_EQ(entries.size(), found.size());
  EXPECT_EQ(*entries.begin(), 1);
  EXPECT_EQ(*entries.rbegin(), static_cast<int>(found.size()));
  EXPECT_EQ(ChartSearchResults().CancelButton()->text().toStdString(), "&Quit");
}

}  // namespace
}  // namespace hy
