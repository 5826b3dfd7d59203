// The main window as a user meets it after a fresh start: Delete on several rows keeps the current
// chart where the user left it, the bars stay at their edges, the angles of the moment are those of
// the moment to the second, only the left button acts on the date-and-place panels, and a page
// chosen in the chart view leaves the main list's current chart as the one the next command uses.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <string>
#include <vector>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/main_chart_list.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/interps/interp_generator.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultMainWindowStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != window_.get() && w->isVisible()) w->hide();
    }
    test::ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    StartInstalled();
    window_->resize(1280, 800);
    window_->show();
    QApplication::processEvents();
    return *window_;
  }
  // Casts one natal chart for each name, in order.
  static void Cast(MainWindow& w, const std::vector<QString>& names) {
    for (const QString& name : names) test::CastThroughChartNew(w, {name, "1 Jan 1990", "12:00", "GMT"});
    ASSERT_EQ(w.GetChartCount(), static_cast<int>(names.size()));
  }
  static int IdOfRow(int row) { return hy::ChartList().ListChartIds[static_cast<std::size_t>(row - 1)]; }
  // The chart current for the program: the name in its slot.
  static std::string CurrentName() {
    return IsValidSlot(CurrentChart()) ? ChartNameText(CurrentChart()) : std::string("(none)");
  }
  static std::string NameOfId(int id) { return ChartNameText(GetChartSlot(id)); }
  // A click on row `row` (from 1) of the chart list, with the keyboard modifiers given.
  static void ClickRow(MainWindow& w, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ChartListView* list = w.ChartList();
    const QRect rect = list->visualItemRect(list->topLevelItem(row - 1));
    ASSERT_TRUE(rect.isValid()) << row;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    QApplication::processEvents();
  }
  static std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int row = 1; row <= hy::ChartList().NumListCharts(); ++row) names.push_back(NameOfId(IdOfRow(row)));
    return names;
  }
};

// Delete removes the selected rows; the row above each removed one joins the selection, but the
// current chart follows neither: when the current row went, row 1 becomes current; when it stayed,
// it stays current.
TEST_F(FullLookFaultMainWindowStartTest, DeleteLeavesTheCurrentChartWhereTheUserLeftIt) {
  MainWindow& w = Start();
  ASSERT_NO_FATAL_FAILURE(Cast(w, {"R4", "R6", "R7", "R8", "R9"}));

  // R4, Ctrl+R7, Ctrl+R9 (the current row among them), Del, OK: R6 and R8 stay, R6 current.
  ASSERT_NO_FATAL_FAILURE(ClickRow(w, 1));
  ASSERT_NO_FATAL_FAILURE(ClickRow(w, 3, Qt::ControlModifier));
  ASSERT_NO_FATAL_FAILURE(ClickRow(w, 5, Qt::ControlModifier));
  ASSERT_EQ(w.GetChartSelCount(), 3);
  w.Action("ChartDelete")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"R6", "R8"}));
  int id = 0;
  ASSERT_TRUE(w.GetChartIndex(id));
  EXPECT_EQ(NameOfId(id), "R6");
  EXPECT_EQ(CurrentName(), "R6");

  // With the current row kept: R8 current but not selected, R9 and R10 selected; Del, OK: R8 stays
  // current (it does not move to R7, the row above R9).
  for (const char* name : {"R7", "R9", "R10"}) test::CastThroughChartNew(w, {name, "1 Jan 1990", "12:00", "GMT"});
  ASSERT_EQ(ListedNames(), (std::vector<std::string>{"R6", "R8", "R7", "R9", "R10"}));
  ASSERT_NO_FATAL_FAILURE(ClickRow(w, 2));                        // R8
  ASSERT_NO_FATAL_FAILURE(ClickRow(w, 4, Qt::ControlModifier));   // R9
  ASSERT_NO_FATAL_FAILURE(ClickRow(w, 5, Qt::ControlModifier));   // R10
  ASSERT_NO_FATAL_FAILURE(ClickRow(w, 2, Qt::ControlModifier));   // R8 left out, still current
  ASSERT_EQ(w.GetChartSelCount(), 2);
  const int kept_id = IdOfRow(2);
  ASSERT_TRUE(w.GetChartIndex(id));
  ASSERT_EQ(id, kept_id);
  w.Action("ChartDelete")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"R6", "R8", "R7"}));
  ASSERT_TRUE(w.GetChartIndex(id));
  EXPECT_EQ(NameOfId(id), "R8");
  EXPECT_EQ(ChartTable(CurrentChart()).ChartId, kept_id);
}

// The bars stand at their edges: none can be dragged away or float, so none can be closed as a
// window of its own; the View items' ticks and the bars agree after an untick and a tick.
TEST_F(FullLookFaultMainWindowStartTest, TheBarsNeitherMoveNorFloat) {
  MainWindow& w = Start();
  for (const char* name : {"Toolbar1", "Toolbar2", "Toolbar3", "Toolbar4"}) {
    SCOPED_TRACE(name);
    auto* bar = w.findChild<QToolBar*>(name);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->isFloatable());
    const Qt::ToolBarArea area = w.toolBarArea(bar);
    // The grip at the bar's left end dragged into the window.
    const QPoint grip(3, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(300, 200)), bar->mapToGlobal(QPointF(grip + QPoint(300, 200))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, grip + QPoint(300, 200));
    QApplication::processEvents();
    EXPECT_FALSE(bar->isFloating());
    EXPECT_EQ(w.toolBarArea(bar), area);
  }
  QAction* view_toolbar = w.Action("mnuPrefView0");
  auto* toolbar = w.findChild<QToolBar*>("Toolbar1");
  view_toolbar->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(view_toolbar->isChecked());
  EXPECT_FALSE(toolbar->isVisible());
  view_toolbar->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(view_toolbar->isChecked());
  EXPECT_TRUE(toolbar->isVisible());
  EXPECT_FALSE(toolbar->isFloating());
  EXPECT_EQ(w.toolBarArea(toolbar), Qt::TopToolBarArea);
}

// A position as the bars write it ("Asc 12°♍31'"): the longitude, from the sign's glyph.
double BarLongitude(const QString& text) {
  const int degree = text.indexOf(QChar(0x00B0));
  if (degree < 1 || degree + 1 >= text.size()) return -1.0;
  const int space = text.lastIndexOf(' ', degree);
  const int sign = text.at(degree + 1).unicode() - 0x2648;
  const double degrees = text.mid(space + 1, degree - space - 1).toDouble();
  const double minutes = text.mid(degree + 2, text.indexOf('\'', degree) - degree - 2).toDouble();
  return sign * 30.0 + degrees + minutes / 60.0;
}

// Ascendant and midheaven from swetest (Placidus cusps) at a Julian day of universal time.
bool SwetestAngles(double jd_ut, double east_longitude, double latitude, double& asc, double& mc) {
  QProcess swetest;
  swetest.start("swetest", {QString("-bj%1").arg(jd_ut, 0, 'f', 8), "-ut",
                            QString("-house%1,%2,P").arg(east_longitude, 0, 'f', 6).arg(latitude, 0, 'f', 6),
                            "-fPl", "-p0", "-head"});
  if (!swetest.waitForFinished(60000)) return false;
  asc = mc = -1.0;
  for (const QString& line : QString::fromUtf8(swetest.readAllStandardOutput()).split('\n')) {
    const QStringList parts = line.simplified().split(' ');
    if (parts.size() == 2 && parts[0] == "Ascendant") asc = parts[1].toDouble();
    if (parts.size() == 2 && parts[0] == "MC") mc = parts[1].toDouble();
  }
  return asc >= 0.0 && mc >= 0.0;
}

double AngleApart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// The angles of the moment are those of the moment to its second (swetest at the tick's moment),
// not of the minute's start; a right click on the zone panel opens nothing.
TEST_F(FullLookFaultMainWindowStartTest, TheAnglesOfTheMomentAreThoseOfTheSecondAndOnlyTheLeftButtonActs) {
  MainWindow& w = Start();
  w.activateWindow();
  ASSERT_TRUE(test::WaitFor([&w] { return QApplication::activeWindow() == &w; }));
  // Late enough in the minute for the minute's start to lie several arc minutes behind.
  ASSERT_TRUE(test::WaitFor([] {
    const int s = QTime::currentTime().second();
    return s >= 25 && s <= 50;
  }, 70000));
  const double before = 2440587.5 + QDateTime::currentMSecsSinceEpoch() / 86400000.0;
  w.TimerTick();
  const double after = 2440587.5 + QDateTime::currentMSecsSinceEpoch() / 86400000.0;
  const PlaceRecord& place = DefaultPlace();
  double asc = 0, mc = 0;
  ASSERT_TRUE(SwetestAngles((before + after) / 2, -place.Longitude, place.Latitude, asc, mc));
  const QString asc_text = w.Bars()->PanelNow(3)->text();
  const QString mc_text = w.Bars()->PanelNow(4)->text();
  ASSERT_TRUE(asc_text.startsWith("Asc ")) << asc_text.toStdString();
  ASSERT_TRUE(mc_text.startsWith("MC ")) << mc_text.toStdString();
  // Rounded to the minute, with up to a second between the two readings.
  EXPECT_LT(AngleApart(BarLongitude(asc_text), asc) * 60.0, 1.5) << asc_text.toStdString() << " swetest " << asc;
  EXPECT_LT(AngleApart(BarLongitude(mc_text), mc) * 60.0, 1.5) << mc_text.toStdString() << " swetest " << mc;

  // A right click on each date-and-place panel: nothing opens (the zone panel's dialog among them).
  for (int panel = 1; panel <= 7; ++panel) {
    SCOPED_TRACE(panel);
    QLabel* label = w.Bars()->PanelNow(panel);
    QTimer::singleShot(0, [panel] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "panel " << panel << " opened " << modal->objectName().toStdString();
        modal->close();
      }
    });
    QTest::mouseClick(label, Qt::RightButton, Qt::NoModifier, label->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

// A page chosen in the chart view's page list is drawn with its own chart, and the main list's
// current chart is the current chart again after it: Interps > View and Reports > Current Chart
// take that one.
TEST_F(FullLookFaultMainWindowStartTest, APageChosenInTheChartViewGivesTheCurrentChartBack) {
  MainWindow& w = Start();
  ASSERT_NO_FATAL_FAILURE(Cast(w, {"Alpha", "Beta"}));
  const int alpha = IdOfRow(1), beta = IdOfRow(2);
  ChartView& view = ChartViewWindow();
  ASSERT_NO_FATAL_FAILURE(ClickRow(w, 1));
  w.Action("ViewChart")->trigger();
  ASSERT_TRUE(view.isVisible());
  QTest::keyClick(&view, Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(ClickRow(w, 2));
  w.Action("ViewChart")->trigger();
  ASSERT_TRUE(view.isVisible());
  auto* pages = view.findChild<QListWidget*>("ChartList");
  ASSERT_NE(pages, nullptr);
  int alpha_row = -1;
  for (int row = 0; row < pages->count(); ++row) {
    if (pages->item(row)->text().endsWith(" " + QString::number(alpha))) alpha_row = row;
  }
  ASSERT_GE(alpha_row, 0);
  pages->setCurrentRow(alpha_row);
  QApplication::processEvents();
  EXPECT_EQ(ChartTable(CurrentChart()).ChartId, beta) << CurrentName();
  QTest::keyClick(&view, Qt::Key_Escape);
  QApplication::processEvents();
  int id = 0;
  ASSERT_TRUE(w.GetChartIndex(id));
  ASSERT_EQ(id, beta);

  w.Action("HelpInterp")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(IsValidSlot(InterpSelectionFields().InterpChart1));
  EXPECT_EQ(ChartTable(InterpSelectionFields().InterpChart1).ChartId, beta);
  w.activateWindow();
  w.Action("ReportCurrent")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(ChartTable(CurrentChart()).ChartId, beta) << CurrentName();
}

}  // namespace
}  // namespace hy
