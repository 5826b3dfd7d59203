// What a refused run and a closed window leave behind, as a user meets them from a fresh start:
// the ephemeris generator's refused Start leaves its viewer as it was; Eclipse Search opens again
// with no results; the subsidiary dialog opened after a combined-chart selection starts from one
// base chart.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calendar/ui/ephemeris_windows.h"
#include "halcyra/search/eclipse_set.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"

namespace hy {
namespace {

class RefusedRunStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (EclFindExists()) EclFind().close();
    delete &EphemerisView();
    delete &EphemerisGenerator();
    ProgramRunTest::TearDown();
  }
  void Start() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const MessageRequest& m : boxes_->shown)
      if (m.prompt.find("Ephemeris file") == std::string::npos) titles.push_back(m.title);
    return titles;
  }
};

// The grid's text, row by row.
std::vector<QString> GridText(const QTableWidget& grid) {
  std::vector<QString> rows;
  for (int r = 0; r < grid.rowCount(); ++r) {
    QString row;
    for (int c = 0; c < grid.columnCount(); ++c) row += (grid.item(r, c) ? grid.item(r, c)->text() : QString()) + "|";
    rows.push_back(row);
  }
  return rows;
}

TEST_F(RefusedRunStartTest, AnInvalidDurationLeavesTheViewerAsItWas) {
  Start();
  window_->Action("UtilEGen")->trigger();
  EphemerisGeneratorDialog& dialog = EphemerisGenerator();
  ASSERT_TRUE(dialog.isVisible());
  auto set = [&dialog](const char* field, const char* text) { dialog.findChild<QLineEdit*>(field)->setText(text); };
  set("StartDate", "1 Dec 2026");
  set("EndDate", "1 Jan 2027");
  set("StartTime", "0:00");
  set("EndTime", "0:00");
  set("TimezoneEntry", "GMT +0:00");
  QPushButton* start = dialog.findChild<QPushButton*>("btnView");
  start->click();
  EphemerisViewer& viewer = EphemerisView();
  ASSERT_TRUE(viewer.isVisible());
  auto* grid = viewer.findChild<QTableWidget*>("Grid1");
  ASSERT_GT(grid->rowCount(), 30);
  const std::vector<QString> table = GridText(*grid);

  // Shown where the user moved it, then closed: a refused Start leaves it as it stands each time.
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "viewer shown" : "viewer closed");
    if (shown) viewer.move(viewer.pos() + QPoint(37, 23));
    else viewer.close();
    const QPoint at = viewer.pos();
    const bool visible = viewer.isVisible();
    set("EndDate", "1 Dec 2026");
    boxes_->shown.clear();
    start->click();
    EXPECT_EQ(Titles(), std::vector<std::string>{"Invalid Duration"});
    EXPECT_EQ(viewer.isVisible(), visible);
    EXPECT_EQ(viewer.pos(), at);
    EXPECT_TRUE(GridText(*grid) == table) << "the table on screen changed";
    EXPECT_TRUE(start->isEnabled());
    set("EndDate", "1 Jan 2027");
  }
}

TEST_F(RefusedRunStartTest, EclipseSearchOpensAgainWithNoResults) {
  Start();
  QAction* eclipses = window_->Action("DynEclipses");
  ASSERT_TRUE(eclipses && eclipses->isEnabled());
  eclipses->trigger();
  ASSERT_TRUE(EclFindExists());
  FindEclipsesWindow& ecl = EclFind();
  ecl.findChild<QLineEdit*>("txtDate0")->setText("1 Jan 2024");
  ecl.findChild<QLineEdit*>("txtDate1")->setText("31 Dec 2025");
  ecl.findChild<QPushButton*>("btnSearch")->click();
  ASSERT_GT(ecl.Eclipses().Count(), 0);
  auto* header = ecl.findChild<QPlainTextEdit*>("EclipseReportHeader");
  ASSERT_FALSE(header->toPlainText().isEmpty());

  ecl.findChild<QPushButton*>("btnQuit")->click();
  ASSERT_FALSE(ecl.isVisible());
  eclipses->trigger();
  ASSERT_TRUE(ecl.isVisible());
  EXPECT_EQ(ecl.Eclipses().Count(), 0);
  EXPECT_TRUE(header->toPlainText().isEmpty()) << header->toPlainText().toStdString();
  EXPECT_FALSE(ecl.findChild<QPushButton*>("btnPrint")->isEnabled());
  EXPECT_FALSE(ecl.findChild<QPushButton*>("btnCopy")->isEnabled());
}

TEST_F(RefusedRunStartTest, TheNextSubsidiaryChartStartsFromOneBaseChart) {
  Start();
  MainWindow& w = *window_;
  for (int i = 1; i <= 5; ++i)
    test::CastThroughChartNew(w, {QString("Natal %1").arg(i), QString("%1 Jan 2000").arg(i), "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 5);
  w.SelectSingleChart(1);

  // Combined (F7): lines 4 and 5 clicked, then Escape.
  w.Action("ChartCombine")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  auto* charts = dialog.findChild<QListWidget*>("ChartList");
  ASSERT_EQ(charts->count(), 5);
  for (const int row : {3, 4})
    QTest::mouseClick(charts->viewport(), Qt::LeftButton, {}, charts->visualItemRect(charts->item(row)).center());
  EXPECT_TRUE(charts->item(3)->isSelected());
  EXPECT_TRUE(charts->item(4)->isSelected());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  ASSERT_FALSE(dialog.isVisible());

  // Transits, progressions and directions (F4): one base chart selected, and OK makes one chart.
  w.Action("ChartProgressed")->trigger();
  ASSERT_TRUE(dialog.isVisible());
  int selected = 0;
  for (int i = 0; i < charts->count(); ++i) selected += charts->item(i)->isSelected() ? 1 : 0;
  EXPECT_EQ(selected, 1);
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2030");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  dialog.findChild<QPushButton*>("OKButton")->click();
  EXPECT_EQ(w.GetChartCount(), 6);
}

}  // namespace
}  // namespace hy
