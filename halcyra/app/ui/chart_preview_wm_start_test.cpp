// The chart preview window as a real window manager shows it: the program runs on a virtual X
// display (Xvfb) under openbox, a fresh home, two charts cast and saved. Ticking Preview in the
// Chart Database, or in the Chart Search Results and clicking a row, brings the preview up beside
// that window where it does not cover it (the results: in front of them; the database keeps the
// focus); ticked again with the database moved over its place, it stands in front of the database. Opening a found
// chart's file from the results
// (Enter on the row) closes the results as their own closing does: the preview goes with them and
// their placement, Preview setting and column widths are kept.
//
// The outer tests start the display and the window manager and run this test binary again on
// them, for the inner (otherwise disabled) tests. Skipped where Xvfb, openbox or the X utilities
// are missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/search/ui/chart_search_window.h"

namespace hy {
namespace {

using test::BecomesViewable;
using test::FrameOnScreen;
using test::RectText;
using test::StackedAbove;

// The shown window of that object name, waited for up to ten seconds; null when none came.
QWidget* ShownWindowNamed(const char* name) {
  QWidget* found = nullptr;
  QElapsedTimer clock;
  clock.start();
  while (!found && clock.elapsed() < 10000) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == name && top->isVisible()) found = top;
    }
    if (!found) test::WaitMs(50);
  }
  return found;
}

class ChartPreviewInnerStartTest : public test::WindowManagerStartTest {
 protected:
  void TearDown() override {
    SetChartFileChooser({});
    SetChartDatabaseTextInput({});
    test::WindowManagerStartTest::TearDown();
  }
  // The program started, two charts cast through Chart > New and saved into the chart file Chart >
  // Save proposes, and Chart > Open showing that file's two charts.
  ChartDatabaseDialog* StartWithTwoSavedCharts() {
    StartPastTheSplash(0);
    if (!window_) return nullptr;
    MainWindow& w = *window_;
    SetChartFileChooser([](QWidget*, const std::string& folder, const std::string& proposed) {
      return folder + proposed;
    });
    test::CastThroughChartNew(w, {"Ada Lovelace", "10 Dec 1815", "1:00 pm", ""});
    w.Action("ChartSave")->trigger();
    test::CastThroughChartNew(w, {"Alan Turing", "23 Jun 1912", "2:15 am", ""});
    w.Action("ChartSave")->trigger();
    w.SkipUnsavedCheck = true;
    w.Action("ChartOpen")->trigger();
    if (!ChartDBLoaded() || ChartDB().List().Count() != 2) return nullptr;
    return BecomesViewable(ChartDB()) ? &ChartDB() : nullptr;
  }
  // "Search All Files..." for names with an "a": both charts are listed in the results.
  static ChartSearchWindow* SearchForBoth(ChartDatabaseDialog& db) {
    SetChartDatabaseTextInput([](QWidget*, const std::string&, const std::string&, const std::string&) {
      return std::string("a");
    });
    db.findChild<QPushButton*>("SearchButton")->click();
    if (!ChartSearchResultsLoaded()) return nullptr;
    ChartSearchWindow& results = ChartSearchResults();
    auto* list = results.findChild<QTreeView*>("ListView1");
    if (list->model()->rowCount() != 2 || !BecomesViewable(results)) return nullptr;
    return &results;
  }
  static void ClickRow(QTreeView* list, int row) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // The preview came up viewable, wholly on the screen and clear of `opener`; with `in_front`, also
  // stacked above it (an opener just shown that takes the focus back, as the database does, may be
  // raised with it: beside each other, neither covers the other).
  static void ExpectBesideInFront(QWidget& preview, QWidget& opener, bool in_front) {
    ASSERT_TRUE(BecomesViewable(preview)) << "the preview is not shown";
    const QRect under = FrameOnScreen(opener);
    const QRect shown = FrameOnScreen(preview);
    ASSERT_FALSE(under.isEmpty());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_FALSE(shown.intersects(under)) << "the preview at " << RectText(shown) << " lies on "
                                          << opener.windowTitle().toStdString() << " at " << RectText(under);
    EXPECT_TRUE(preview.screen()->availableGeometry().contains(shown)) << RectText(shown);
    if (!in_front) return;
    // The window manager restacks as it gets to it: waited for, up to five seconds.
    QElapsedTimer clock;
    clock.start();
    while (!StackedAbove(preview, opener) && clock.elapsed() < 5000) test::WaitMs(100);
    EXPECT_TRUE(StackedAbove(preview, opener)) << "the preview is behind " << opener.windowTitle().toStdString();
  }
};

class DeepLookFaultPreviewInnerStartTest : public ChartPreviewInnerStartTest {};

// Runs only on the display the outer test made.
TEST_F(DeepLookFaultPreviewInnerStartTest, DISABLED_TheDatabasesPreviewComesUpBesideItInFront) {
  ChartDatabaseDialog* db = StartWithTwoSavedCharts();
  ASSERT_TRUE(db);
  db->findChild<QCheckBox*>("chkPreview")->click();
  QWidget* preview = ShownWindowNamed("frmPreview");
  ASSERT_TRUE(preview) << "no preview after Preview was ticked";
  EXPECT_EQ(preview->windowTitle().toStdString(), "Chart Preview");
  ExpectBesideInFront(*preview, *db, false);
  EXPECT_EQ(QApplication::activeWindow(), db) << "the database did not keep the focus";
}

TEST_F(DeepLookFaultPreviewInnerStartTest, DISABLED_TheSearchResultsPreviewComesUpBesideThemInFront) {
  ChartDatabaseDialog* db = StartWithTwoSavedCharts();
  ASSERT_TRUE(db);
  ChartSearchWindow* results = SearchForBoth(*db);
  ASSERT_TRUE(results);
  results->findChild<QCheckBox*>("chkPreview")->click();
  ClickRow(results->findChild<QTreeView*>("ListView1"), 1);
  QWidget* preview = ShownWindowNamed("frmPreview");
  ASSERT_TRUE(preview) << "no preview after a row was clicked";
  ExpectBesideInFront(*preview, *results, true);
}

class FullLookFaultPreviewInnerStartTest : public ChartPreviewInnerStartTest {};

// The database dragged over the place the preview came up at; Preview unticked and ticked again:
// the preview comes back at its place, in front of the database, which keeps the focus.
TEST_F(FullLookFaultPreviewInnerStartTest, DISABLED_APreviewTickedAgainStandsInFrontOfTheDatabase) {
  ChartDatabaseDialog* db = StartWithTwoSavedCharts();
  ASSERT_TRUE(db);
  auto* box = db->findChild<QCheckBox*>("chkPreview");
  box->click();
  QWidget* preview = ShownWindowNamed("frmPreview");
  ASSERT_TRUE(preview) << "no preview after Preview was ticked";
  ASSERT_TRUE(BecomesViewable(*preview));
  const QRect place = FrameOnScreen(*preview);
  ASSERT_FALSE(place.isEmpty());
  db->move(place.topLeft());
  ASSERT_TRUE(test::WaitFor([&] { return FrameOnScreen(*db).intersects(FrameOnScreen(*preview)); }))
      << "the database was not moved over the preview";
  for (int ticks = 0; ticks < 2; ++ticks) {
    SCOPED_TRACE(ticks == 0 ? "ticked again once" : "ticked again twice");
    box->click();
    ASSERT_FALSE(box->isChecked());
    ASSERT_TRUE(test::WaitFor([&] { return !test::IsViewable(*preview); })) << "the preview stayed after Preview was unticked";
    box->click();
    preview = ShownWindowNamed("frmPreview");
    ASSERT_TRUE(preview);
    ASSERT_TRUE(BecomesViewable(*preview));
    const QRect shown = FrameOnScreen(*preview);
    ASSERT_TRUE(shown.intersects(FrameOnScreen(*db))) << "the preview left its place: " << RectText(shown);
    // The window manager restacks as it gets to it: waited for, up to five seconds.
    QElapsedTimer clock;
    clock.start();
    while (!StackedAbove(*preview, *db) && clock.elapsed() < 5000) test::WaitMs(100);
    EXPECT_TRUE(StackedAbove(*preview, *db)) << "the preview is under the database";
    EXPECT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == db; })) << "the database lost the focus";
  }
}

TEST(FullLookFaultPreviewUnderWindowManagerTest, APreviewTickedAgainStandsInFrontOfTheDatabase) {
  test::RunUnderWindowManager("1920x1080", "FullLookFaultPreviewInnerStartTest.DISABLED_*", 1);
}

class DeepLookBSearchResultsInnerStartTest : public ChartPreviewInnerStartTest {};

// Enter on a found row (or a double-click) opens its file in the database and unloads the
// results: the preview closes, and the window's placement, Preview setting and column widths are
// written as Escape writes them.
TEST_F(DeepLookBSearchResultsInnerStartTest, DISABLED_OpeningAFoundChartsFileUnloadsTheResults) {
  ChartDatabaseDialog* db = StartWithTwoSavedCharts();
  ASSERT_TRUE(db);
  ChartSearchWindow* results = SearchForBoth(*db);
  ASSERT_TRUE(results);
  auto* list = results->findChild<QTreeView*>("ListView1");
  results->findChild<QCheckBox*>("chkPreview")->click();
  ClickRow(list, 1);
  QWidget* preview = ShownWindowNamed("frmPreview");
  ASSERT_TRUE(preview);
  ASSERT_TRUE(BecomesViewable(*preview));
  list->header()->resizeSection(0, 211);
  ASSERT_EQ(ReadIniStringFile(FormSection("ChartSearch", ""), "Left", "", FormDesktopPath()), "");

  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_TRUE(db->isVisible());
  EXPECT_FALSE(ChartSearchResultsLoaded() && ChartSearchResults().isVisible());
  EXPECT_FALSE(ChartPreviewLoaded() && ChartPreview().isVisible()) << "the preview stayed with the found chart"
;
  EXPECT_NE(ReadIniStringFile(FormSection("ChartSearch", ""), "Left", "", FormDesktopPath()), "")
      << "the results' placement was not kept";
  EXPECT_EQ(ReadFormNumber("ChartSearch", "Preview", "", 0), 1);
  EXPECT_EQ(ReadIniNumber("Columns ChartSearch", "Col1Width", 0.0, FormSettingsPath()), 211);
}

TEST(DeepLookFaultPreviewUnderWindowManagerTest, ThePreviewComesUpBesideItsOpenerInFront) {
  test::RunUnderWindowManager("1920x1080", "DeepLookFaultPreviewInnerStartTest.DISABLED_*", 2);
}

TEST(DeepLookBSearchResultsUnderWindowManagerTest, OpeningAFoundChartsFileUnloadsTheResults) {
  test::RunUnderWindowManager("1920x1080", "DeepLookBSearchResultsInnerStartTest.DISABLED_*", 1);
}

}  // namespace
}  // namespace hy
