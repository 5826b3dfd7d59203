// The dynamic report as a user meets it: the real start-up on a fresh HALCYRA_HOME, a chart cast
// through Chart > New, then Dynamic > Transits & Progressions: the run's progress with Cancel and
// the found events listed in time order.
#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPainter>
#include <QPdfWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFileInfo>

#include <cstdlib>

#include "tests/wait_for.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/interps/ui/interps_install.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Dynamic > Transits & Progressions opens the selection dialog; its "&View" runs the default year
// of transits, here from the first of this month.
void ViewTransitsFromMenu(MainWindow& w) {
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Dynamic Reports Selection");
  const QDate today = QDate::currentDate();
  dialog->ChartDate()->setText(QLocale::c().toString(QDate(today.year(), today.month(), 1), "d MMM yyyy"));
  dialog->OKButton()->click();
}


void ResetRun() {
  ResetProgramRun();
}

class DynamicStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
  }
  void TearDown() override {
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
    InterpretationHooks() = InterpretationServices{};
    window_.reset();
    SetAtlasModalRunner({});
    ResetRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(DynamicStartTest, TransitsOfTheCurrentChartFromTheDynamicMenu) {
  std::string stop;
  InstallDynamicWindows();  // as main.cpp does
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  QAction* transits = w.Action("DynTransits");
  ASSERT_NE(transits, nullptr);
  EXPECT_FALSE(transits->isEnabled());  // no chart yet

  test::CastThroughChartNew(w, {"Transit Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_TRUE(transits->isEnabled());

  ViewTransitsFromMenu(w);
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 100);
  EXPECT_EQ(view->List()->count(), report.TranLines());
  EXPECT_FALSE(view->CancelButton()->isEnabled());
  EXPECT_NE(view->Header()->toPlainText().indexOf("Transits to Radix"), -1);
  EXPECT_NE(view->Header()->toPlainText().indexOf("Transit Client"), -1);
  // A year of transits holds sign ingresses and stations, and the lines run in time order.
  bool ingress = false, station = false, eclipse = false;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    eclipse |= report.Event(i).TrEventSym == 'O';  // from the shipped eclipse files
    ingress |= report.Event(i).TrEventSym == 'S';
    station |= report.Event(i).TrEventSym == 'R' || report.Event(i).TrEventSym == 'D';
  }
  EXPECT_TRUE(ingress);
  EXPECT_TRUE(station);
  EXPECT_TRUE(eclipse);
  int previous = 0;
  for (int line = 1; line <= report.TranLines(); ++line) {
    const int event = report.TrIndex(line);
    if (event <= 0) continue;  // a blank line between months
    if (previous) ASSERT_LE(report.Event(previous).TrJulDay, report.Event(event).TrJulDay);
    previous = event;
  }
  const int full = report.TranEvents();
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) view->grab().save(QString(dir) + "/dynamic_events.png");

  // Cancel during a second run keeps what was found and says the report was stopped.
  QTimer::singleShot(30, view->CancelButton(), [view] { view->CancelButton()->click(); });
  ViewTransitsFromMenu(w);
  EXPECT_TRUE(DynamicRunStopped());
  EXPECT_LT(report.TranEvents(), full);
  // The date box keeps the date the run had reached; the header says that it stopped.
  EXPECT_FALSE(view->Status()->text().isEmpty());
  EXPECT_FALSE(view->Status()->text().contains("event")) << view->Status()->text().toStdString();
  EXPECT_NE(view->Header()->toPlainText().indexOf("Report was stopped at"), -1) << view->Header()->toPlainText().toStdString();
}

// The report read, sorted, explained, copied and printed: a chart cast through Chart > New, the
// transits report from the Dynamic menu, then the sort box, Item Info, Copy and printing.
TEST_F(DynamicStartTest, TransitsReportIsSortedExplainedCopiedAndPrinted) {
  std::string stop;
  InstallDynamicWindows();  // as main.cpp does
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Sorted Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  ViewTransitsFromMenu(w);
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 100);

  // Sorted by date (the default): a year's report has a blank line at each change of month.
  EXPECT_EQ(view->SortBox()->currentText(), "Date/Time");
  EXPECT_TRUE(view->SortBox()->isEnabled());
  EXPECT_TRUE(view->CopyButton()->isEnabled());
  int blanks = 0;
  for (int i = 0; i < view->List()->count(); ++i) blanks += view->List()->item(i)->text().isEmpty();
  EXPECT_GE(blanks, 11);
  EXPECT_EQ(view->List()->count(), report.TranLines());
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) view->grab().save(QString(dir) + "/dynamic_sorted_date.png");

  // The user picks "Point 1": the lines group by transiting point, separated where it changes.
  const int point1 = view->SortBox()->findText("Point 1");
  view->SortBox()->setCurrentIndex(point1);
  emit view->SortBox()->activated(point1);
  EXPECT_EQ(DynamicRequest(0).SortIndex, 2);
  int last_point = 0, groups = 0;
  for (int line = 1; line <= report.TranLines(); ++line) {
    const int e = report.TrIndex(line);
    if (e <= 0) {
      ASSERT_NE(report.Event(report.TrIndex(line - 1)).TranPoint, report.Event(report.TrIndex(line + 1)).TranPoint);
      continue;
    }
    if (report.Event(e).TranPoint != last_point) ++groups;
    last_point = report.Event(e).TranPoint;
  }
  EXPECT_EQ(groups, blanks = [&] { int n = 0; for (int l = 1; l <= report.TranLines(); ++l) n += report.TrIndex(l) < 0; return n; }() + 1);
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) view->grab().save(QString(dir) + "/dynamic_sorted_point.png");

  // Item Info on an exact hit of a slow planet, and nothing on a blank line.
  int exact_line = 0;
  for (int line = 1; line <= report.TranLines() && !exact_line; ++line) {
    const int e = report.TrIndex(line);
    if (e > 0 && report.Event(e).TrEventSym == 'X' && report.PointSet().DynP(report.Event(e).TranPoint)->P1() >= 8)
      exact_line = line;
  }
  ASSERT_GT(exact_line, 0);
  view->List()->setCurrentRow(exact_line - 1);
  EXPECT_NE(view->ItemInfoText().indexOf("Total exact hits for this transit = "), -1) << view->ItemInfoText().toStdString();
  EXPECT_TRUE(view->ItemInfoText().startsWith("Transiting ")) << view->ItemInfoText().toStdString();
  EXPECT_NE(view->ItemInfoText().indexOf(" Radix "), -1);
  // The texts speak of the radix chart's person (the interpretation files as main.cpp installs
  // them): "%1" is the chart's first name. Over the slow
  // planets' exact hits some texts name the person, and none leaves the name out.
  InstallInterpretations();
  int named = 0;
  for (int line = 1; line <= report.TranLines(); ++line) {
    const int e = report.TrIndex(line);
    if (e <= 0 || report.Event(e).TrEventSym != 'X' || report.PointSet().DynP(report.Event(e).TranPoint)->P1() < 8)
      continue;
    view->List()->setCurrentRow(line - 1);
    const QString info = view->ItemInfoText();
    named += info.contains("Sorted ");
    EXPECT_FALSE(info.contains(".  ") || info.contains("%1") || info.contains("  may")) << info.toStdString();
  }
  EXPECT_GT(named, 0);
  view->List()->setCurrentRow(exact_line - 1);
  // The Item Info window itself: the title, the counts and the group's lines, as wide as the list.
  // As a user meets it: the window laid out before its button is pressed (on a loaded machine its
  // last layout pass may still be pending, the list's width not yet final).
  for (int steady = 0, i = 0, last = -1; steady < 3 && i < 150; ++i) {
    QTest::qWait(20);
    steady = view->List()->width() == last ? steady + 1 : 0;
    last = view->List()->width();
  }
  bool info_shown = false;
  test::WhenReady([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr; }, [&info_shown, view] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    // The same summary window, by the same caption, as the time map opens for a hit.
    info_shown = box->objectName() == "DynInfo";
    EXPECT_EQ(box->windowTitle().toStdString(), "Dynamic Item Summary");
    EXPECT_GE(box->width(), view->List()->width());
    EXPECT_LE(box->width(), view->List()->width() + 40);
    if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) box->grab().save(QString(dir) + "/dynamic_item_info.png");
    box->accept();
  });
  view->InfoButton()->click();
  EXPECT_TRUE(info_shown);
  for (int line = 1; line <= report.TranLines(); ++line)
    if (report.TrIndex(line) < 0) {
      view->List()->setCurrentRow(line - 1);
      EXPECT_TRUE(view->ItemInfoText().isEmpty());
      break;
    }

  // View Chart on a transit to the radix: a transit chart of the event's moment, shown with the radix.
  std::vector<int> shown_ids;
  int shown_page = -1;
  EventChartPageOpener() = [&](int page, const std::vector<int>& ids) { shown_page = page; shown_ids = ids; };
  view->List()->setCurrentRow(exact_line - 1);
  view->ViewButton()->click();
  EventChartPageOpener() = nullptr;
  EXPECT_EQ(shown_page, 5);
  ASSERT_EQ(shown_ids.size(), 2u);
  EXPECT_EQ(shown_ids[0], ChartTable(1).ChartId);
  const int transit_slot = GetChartSlot(shown_ids[1]);
  ASSERT_GT(transit_slot, 0);
  EXPECT_EQ(ChartTable(transit_slot).Record.Details.Name.rfind("Transits ", 0), 0u);
  EXPECT_EQ(ChartTable(transit_slot).Record.Details.Place, ChartTable(1).Record.Details.Place);

  // Copy puts the header and every line on the clipboard.
  view->CopyButton()->click();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_NE(copied.indexOf("Sorted Client"), -1);
  EXPECT_NE(copied.indexOf(QString::fromStdString(FormatDynamicEventLine(report, report.TrIndex(1)))), -1);
  EXPECT_GE(copied.count('\n'), report.TranLines());

  // Printing: every line on numbered pages of a paged device; a device that is not open is an error.
  const QString pdf = QString::fromStdString(home()) + "report.pdf";
  {
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    std::string error;
    EXPECT_TRUE(PrintDynamicReport(painter, 60, error)) << error;
  }
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  QPainter idle;
  std::string error;
  EXPECT_FALSE(PrintDynamicReport(idle, 0, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace hy
