// The dynamic report with the points a user adds: the real start-up on a fresh HALCYRA_HOME, a chart
// through Chart > New, an extra radix selection (the shipped fixed stars and Arabic parts, the house
// cusps) and a transiting asteroid, then Dynamic > Transits & Progressions with progressions and
// directions chosen in the window, the lines drawn with glyphs and colours, and View Chart on a
// progressed and on a primary-directed event.
#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <fstream>

#include "halcyra/program/main_settings.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/extra_point_files.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/dynamic/ui/dynamic_line_drawing.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"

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


class DynamicPointsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
    EventChartPageOpener() = nullptr;
    test::ProgramRunTest::TearDown();
  }
};

// The line of the first event the test accepts.
int LineOf(DynamicReportClass& report, const std::function<bool(const DynamicEvent&)>& wanted) {
  for (int line = 1; line <= report.TranLines(); ++line) {
    const int e = report.TrIndex(line);
    if (e > 0 && wanted(report.Event(e))) return line;
  }
  return 0;
}

TEST_F(DynamicPointsStartTest, StarsPartsAsteroidsAndTheChartsOfProgressedAndDirectedEvents) {
  std::string stop;
  InstallDynamicWindows();  // as main.cpp does
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Star Client", "9 Dec 1966", "10:00 am"});
  ASSERT_EQ(w.GetChartCount(), 1);

  // The selections as the extra-point editor saves them, beside the shipped star and parts files.
  const std::string folder = FolderTable().paths[kFolderPointsColors];
  ASSERT_TRUE(std::ifstream(folder + "brady.fst").good()) << folder;
  ASSERT_TRUE(std::ifstream(folder + "allparts.arp").good());
  ExtraPointFile radix;
  radix.Header.FixedStarFile = "brady";
  radix.Header.ArabicPartsFile = "allparts";
  radix.Header.CuspFlags.fill(-1);
  std::string error;
  ASSERT_TRUE(WriteExtraPointFile(folder + "Client stars.erp", radix, &error)) << error;
  std::ofstream(folder + "centaurs.ast") << "Centaurs\nSWISSEPH\n2060 Chiron\n";
  ExtraPointFile transiting;
  transiting.Header.AsteroidFile = "centaurs";
  ASSERT_TRUE(WriteExtraPointFile(folder + "Chiron.etp", transiting, &error)) << error;

  ViewTransitsFromMenu(w);
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  // New Report: the selection dialog takes the extra points and the methods, and runs again.
  view->NewButton()->click();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->Refresh();  // what activating the window does
  auto choose = [dialog](int row, const char* name) {
    QComboBox* box = dialog->SelectionFile(row);
    const int at = box->findText(name);
    ASSERT_GT(at, 0) << name;
    box->setCurrentIndex(at);
  };
  choose(7, "Client stars");
  choose(5, "Chiron");
  dialog->CheckDyn(5)->setChecked(true);
  dialog->CheckDyn(7)->setChecked(true);
  ASSERT_TRUE(dialog->ViewReport());
  ASSERT_EQ(view, DynamicEventsWindowInstance());
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 100);
  EXPECT_EQ(view->List()->count(), report.TranLines());
  EXPECT_NE(view->Header()->toPlainText().indexOf("Progressions to Radix"), -1) << view->Header()->toPlainText().toStdString();

  // The stars, parts and cusps stand among the radix points and are met by transits; Chiron transits.
  DynamicPointSet& set = report.PointSet();
  int stars = 0, parts = 0, cusps = 0;
  for (int i = 1; i <= set.RadixPointCount(); ++i) {
    stars += set.RP(i)->PType() == kDynFixedStar;
    parts += set.RP(i)->PType() == kDynArabicPart;
    cusps += set.RP(i)->PType() == kDynHouseCusp;
  }
  EXPECT_EQ(stars, 20);
  EXPECT_GT(parts, 0);
  EXPECT_EQ(cusps, 12);
  auto radix_type = [&](const DynamicEvent& e, int type) {
    return (e.TrType == 1 || e.TrType == 5 || e.TrType == 7) && e.TrEventSym == 'X' && set.RP(e.TrRaPoint) &&
           set.RP(e.TrRaPoint)->PType() == type;
  };
  EXPECT_GT(LineOf(report, [&](const DynamicEvent& e) { return e.TrType == 1 && radix_type(e, kDynFixedStar); }), 0);
  EXPECT_GT(LineOf(report, [&](const DynamicEvent& e) { return e.TrType == 1 && radix_type(e, kDynArabicPart); }), 0);
  EXPECT_GT(LineOf(report, [&](const DynamicEvent& e) { return e.TrType == 1 && radix_type(e, kDynHouseCusp); }), 0);
  EXPECT_GT(LineOf(report, [&](const DynamicEvent& e) {
              return e.TrType == 1 && set.DynP(e.TranPoint)->PType() == kDynAsteroid;
            }), 0);

  // The lines are drawn with glyphs and colours; the switches are kept in the settings.
  EXPECT_TRUE(view->GlyphsBox()->isChecked());
  EXPECT_TRUE(view->ColoursBox()->isChecked());
  view->resize(1180, 680);
  test::Screenshot(*view, "dynamic_points_glyphs.png");
  view->GlyphsBox()->setChecked(false);
  EXPECT_FALSE(MainSettings().DynGlyphsOn);
  test::Screenshot(*view, "dynamic_points_text.png");
  view->GlyphsBox()->setChecked(true);
  EXPECT_TRUE(MainSettings().DynGlyphsOn);
  // The printout draws the same cells.
  {
    const char* dir = std::getenv("HY_SCREENSHOT_DIR");
    const QString pdf = dir ? QString(dir) + "/dynamic_points_print.pdf" : QString::fromStdString(home()) + "points.pdf";
    {
      QPdfWriter writer(pdf);
      QPainter painter(&writer);
      std::string print_error;
      EXPECT_TRUE(PrintDynamicReport(painter, 0, print_error)) << print_error;
    }
    EXPECT_GT(QFileInfo(pdf).size(), 10000);
  }

  // View Chart on a progressed event: the progressed chart of its moment beside the radix.
  std::vector<int> shown;
  int page = -1;
  EventChartPageOpener() = [&](int p, const std::vector<int>& ids) {
    page = p;
    shown = ids;
  };
  const int progressed = LineOf(report, [](const DynamicEvent& e) { return e.TrType == 5 && e.TrEventSym == 'X'; });
  ASSERT_GT(progressed, 0);
  view->List()->setCurrentRow(progressed - 1);
  const int before = w.GetChartCount();
  view->ViewButton()->click();
  EXPECT_EQ(page, 5);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], ChartTable(GetChartSlot(shown[0])).ChartId);
  EXPECT_EQ(ChartTable(GetChartSlot(shown[1])).Record.ChartType, 2);  // Sec.Prog.
  EXPECT_EQ(w.GetChartCount(), before + 1);

  // A solar-arc direction: the directed chart beside the radix.
  const int directed = LineOf(report, [](const DynamicEvent& e) { return e.TrType == 7 && e.TrEventSym == 'X'; });
  ASSERT_GT(directed, 0);
  view->List()->setCurrentRow(directed - 1);
  view->ViewButton()->click();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(ChartTable(GetChartSlot(shown[1])).Record.ChartType, 3);  // Directed

  // Primary directions have no wheel: the user is asked and takes the transit chart of the moment.
  // (With every transiting point to every radix point as well, a year would pass the report's
  // 30,000 events.)
  view->NewButton()->click();
  dialog->Refresh();
  // The charts viewed meanwhile became current: the radix is the natal chart again.
  for (int row = 0; row < dialog->ChartList()->count(); ++row) {
    const int slot = dialog->ChartList()->item(row)->data(Qt::UserRole).toInt();
    if (ChartTable(slot).Record.Details.Name == "Star Client" && ChartTable(slot).Record.ChartType == 1) {
      dialog->ChartList()->setCurrentRow(row);
      break;
    }
  }
  dialog->CheckDyn(1)->setChecked(false);
  dialog->CheckDyn(5)->setChecked(false);
  dialog->CheckDyn(7)->setChecked(true);
  dialog->Dirns()->setCurrentIndex(dialog->Dirns()->findText("Primary Mundane"));
  ASSERT_TRUE(dialog->ViewReport()) << (boxes_->shown.empty() ? "" : boxes_->shown.back().prompt);
  const int primary = LineOf(report, [](const DynamicEvent& e) { return e.TrType == 7; });
  ASSERT_GT(primary, 0) << "no primary direction in the year";
  view->List()->setCurrentRow(primary - 1);
  boxes_->shown.clear();
  view->ViewButton()->click();
  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown.back().title, "Cannot View");
  EXPECT_EQ(page, 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(ChartTable(GetChartSlot(shown[0])).Record.Details.Name.rfind("Transits ", 0), 0u);
}

}  // namespace
}  // namespace hy
