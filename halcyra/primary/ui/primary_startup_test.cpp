// The user's road to rectification and superimposition: the program starts on a fresh home, a
// chart is cast and shown in the chart view, Rectify steps the time a minute later and applies it
// (a new chart takes the page's place), and Chart Options > Multiwheel Superimposition chooses a
// superimposition by exact position of the Ascendants, which is what the settings then hold.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "platform/message_backend.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/primary/ui/primary_windows_install.h"
#include "halcyra/primary/ui/rectify_dialog.h"
#include "halcyra/primary/ui/superimposition_dialog.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/reports/ui/reports_install.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class PrimaryStartupTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    test::ResetChartWindowsRun();
    MigrateFinalPauseMs() = 0;
    SetNewChartCommand([](QWidget*) {
      CastChart(test::MakeChart("Ada", 1990, 5, 15, 23, 59, 30, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England"));
    });
  }
  void TearDown() override {
    DestroyReportView();
    SetReportCommand({});
    SetReportSuperimpositionOpener({});
    ResetReportState();
    ResetReportLineBuffer();
    Superimposition() = {};
    DestroyChartView();
    window_.reset();
    test::UninstallChartViewHooks();
    SetRectifyOpener({});
    SetSuperimpositionOpener({});
    test::ResetChartWindowsRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

template <typename T>
T* Modal() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

TEST_F(PrimaryStartupTest, RectifyAppliesAStepAndSuperimpositionIsChosenFromTheChartView) {
  InstallChartPages();
  InstallPageDrawing();
  InstallPrimaryWindows();
  InstallChartWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  // The dynamic report reaches primary directions.
  EXPECT_TRUE(static_cast<bool>(DynamicHooks().PrimaryDirections));

  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  const int entry = view.SelectedEntry();
  const int first_id = ViewEntry(entry)->ChartIds[0];
  auto* rectify = view.findChild<QPushButton*>("RectifyButton");
  ASSERT_TRUE(rectify && rectify->isEnabled());

  // Rectify: "1 minute" is offered first; Up on the time moves 23:59:30 to 00:00:00 of the next day.
  bool seen = false;
  const char* shots = std::getenv("HY_SCREENSHOT_DIR");
  QTimer::singleShot(0, [&] {
    RectifyDialog* d = Modal<RectifyDialog>();
    if (!d) return;
    seen = true;
    EXPECT_EQ(d->windowTitle(), "Rectify Assist - Ada");
    EXPECT_EQ(d->TimeSteps()->currentText(), "1 minute");
    EXPECT_EQ(d->AngleSteps()->currentText(), "10 minutes arc");
    // A bad time is reported at each leave, the same text left again too, and keeps the focus.
    QApplication::setActiveWindow(d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d, test::kWaitBoundMs));
    QLineEdit* time = d->Field(1);
    const QString shown = time->text();
    time->setFocus(Qt::TabFocusReason);
    time->selectAll();
    QTest::keyClicks(time, "25:99");
    for (int leave = 1; leave <= 2; ++leave) {
      const std::size_t before = messages().shown.size();
      d->Field(2)->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      ASSERT_EQ(messages().shown.size() - before, 1u) << "leave " << leave;
      EXPECT_EQ(messages().shown.back().title, "Error in Time");
      EXPECT_EQ(QApplication::focusWidget(), time) << "leave " << leave;
    }
    time->setText(shown);
    d->findChild<QToolButton*>("UpDown1_1_up")->click();
    EXPECT_TRUE(d->Field(1)->text().startsWith("0:00:00")) << d->Field(1)->text().toStdString();
    EXPECT_EQ(d->Model().Work().Day, 16);
    if (shots) {
      d->findChild<QPushButton*>("btnOptions")->click();  // the right-hand column
      QApplication::processEvents();
      d->grab().save(QString(shots) + "/rectify_dialog.png");
    }
    d->findChild<QPushButton*>("btnOK")->click();  // a change: applied first
  });
  rectify->click();
  ASSERT_TRUE(seen);
  EXPECT_EQ(w.GetChartCount(), 2);
  const int new_id = ViewEntry(view.SelectedEntry())->ChartIds[0];
  EXPECT_NE(new_id, first_id);
  const ChartSlot& adjusted = ChartTable(GetChartSlot(new_id));
  EXPECT_EQ(adjusted.Record.Details.Moment.Day, 16);
  EXPECT_EQ(adjusted.Record.Details.Moment.Hour, 0);
  EXPECT_FALSE(view.EntryImage(view.SelectedEntry()).isNull());

  // Superimposition by exact position of the Ascendants.
  QAction* super = nullptr;
  for (QAction* a : view.ChartOptionsMenu()->actions())
    if (a->objectName() == "Super") super = a;
  ASSERT_NE(super, nullptr);
  seen = false;
  QTimer::singleShot(0, [&] {
    SuperimpositionDialog* d = Modal<SuperimpositionDialog>();
    if (!d) return;
    seen = true;
    EXPECT_EQ(d->windowTitle(), "Chart Superimposition");
    EXPECT_FALSE(d->Options()->isEnabled());  // zodiacal: nothing else to choose
    d->findChild<QRadioButton*>("optSuper2")->click();
    EXPECT_TRUE(d->Options()->isEnabled());
    EXPECT_EQ(d->BasePoints()->currentData().toInt(), 22);
    if (shots) d->grab().save(QString(shots) + "/superimposition_dialog.png");
    d->findChild<QPushButton*>("btnOK")->click();
  });
  super->trigger();
  ASSERT_TRUE(seen);
  EXPECT_EQ(Superimposition().Mode, 2);
  EXPECT_EQ(MainSettings().SuperType, 2);
  EXPECT_EQ(SuperimposeText(), "Superimposed " + PointNameByIndex(22) + " by Position");
  // Chart B's Ascendant turned by the rotation lands on chart A's.
  const int a = GetChartSlot(first_id), b = GetChartSlot(new_id);
  const double turn = SuperimposeRotation(a, b, 2, 22, 22);
  EXPECT_NEAR(Norm180(ChartTable(b).Longitude[22] - turn - ChartTable(a).Longitude[22]), 0, 1e-9);
}

// Reports > Synastry on two charts, then the report window's Chart Options > Multiwheel
// Superimposition by exact position: chart B is written with its Ascendant on chart A's.
TEST_F(PrimaryStartupTest, TheReportWindowSuperimposesChartBOnChartA) {
  InstallChartPages();
  InstallPageDrawing();
  InstallPrimaryWindows();
  InstallChartWindows();
  InstallReports();
  int cast = 0;
  SetNewChartCommand([&cast](QWidget*) {
    if (cast++ == 0) CastChart(test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England"));
    else CastChart(test::MakeChart("Bea", 2001, 11, 3, 6, 30, 0, 74.0f, 40.7f, 0.0f, "UT", "New York", "USA"));
  });
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 2);
  auto* list = w.findChild<QTreeWidget*>("lvCharts");
  ASSERT_TRUE(list);
  for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setSelected(true);
  w.Action("ReportSynastry")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  const int a = CurrentChart(), b = Reports().SecondChart;
  ASSERT_TRUE(IsValidSlot(a) && IsValidSlot(b) && a != b);
  EXPECT_EQ(Reports().AspectChartB, b);  // not superimposed yet

  QAction* super = view.findChild<QAction*>("Super");
  ASSERT_NE(super, nullptr);
  ASSERT_TRUE(super->isEnabled());
  bool seen = false;
  QTimer::singleShot(0, [&] {
    SuperimpositionDialog* d = Modal<SuperimpositionDialog>();
    if (!d) return;
    seen = true;
    d->findChild<QRadioButton*>("optSuper2")->click();
    d->findChild<QPushButton*>("btnOK")->click();
  });
  super->trigger();
  ASSERT_TRUE(seen);
  ASSERT_EQ(Superimposition().Mode, 2);
  // The report was written again with chart B turned in the work slot: its Ascendant on chart A's,
  // every point moved by the same angle, chart B's own slot untouched.
  ASSERT_EQ(Reports().AspectChartB, kReportSlot);
  const ChartSlot& turned = ChartTable(kReportSlot);
  EXPECT_NEAR(Norm180(turned.Longitude[22] - ChartTable(a).Longitude[22]), 0, 1e-9);
  const double angle = Reports().SuperimposeAngle;
  for (int p : {1, 2, 3, 10})
    EXPECT_NEAR(Norm180(turned.Longitude[static_cast<std::size_t>(p)] - ChartTable(b).Longitude[static_cast<std::size_t>(p)] - angle), 0,
                1e-9) << p;
  const ReportLineBufferRecord& buf = ReportLineBuffer();
  bool caption = false;
  for (int c = 1; c <= buf.CellCount; ++c) caption = caption || buf.CellText[c] == SuperimposeText();
  EXPECT_TRUE(caption) << SuperimposeText();
  if (const char* shots = std::getenv("HY_SCREENSHOT_DIR")) {
    // Scrolled to chart B's header, which carries the superimposition caption.
    for (int r = 1; r <= buf.RowCount; ++r)
      if (buf.CellText[buf.RowStart[r]] == "CHART B")
        if (auto* scroll = view.findChild<QScrollBar*>("RepScroll")) scroll->setValue(r - 1);
    QApplication::processEvents();
    view.grab().save(QString(shots) + "/report_superimposed.png");
  }
}

}  // namespace
}  // namespace hy
