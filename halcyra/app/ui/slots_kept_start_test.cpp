// The features that calculate in borrowed chart slots leave the user's chart as they found it: a
// chart cast through Chart > New, then the graphic ephemeris (and its selection cancelled), the
// dynamic report (and one cancelled while it runs); after each, the full report describes the
// chart it names and Reports > Current Chart still reports it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <string>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/report_view.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

class SlotsKeptStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete GraphicEphemerisWindowInstance();
    delete DynamicEventsWindowInstance();
    delete DynamicEntryInstance();
    DestroyIntPrint();
    DestroyInterpDocument();
    DestroyReportView();
    SetIntPrintRunner({});
    SetUrlOpener({});
    ProgramRunTest::TearDown();
    // What InstallFeatures installed, so that later tests start as they expect.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    TimeMapOpener() = nullptr;
    DynamicSelectionOpener() = nullptr;
  }
  static std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  static std::string FileText(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Cp1252ToUtf8(f.readAll().toStdString());
  }
  static int PointNamed(const std::string& name) {
    for (int p = 1; p <= 30; ++p)
      if (PointName(p) == name) return p;
    return 0;
  }
  // The full report and Reports > Current Chart, both of the chart cast at the start.
  void ExpectReportsDescribeTheChart(const std::string& after) {
    SCOPED_TRACE("after " + after);
    MainWindow& w = *window_;
    ASSERT_TRUE(IsValidSlot(CurrentChart()));
    const ChartSlot& chart = ChartTable(CurrentChart());
    ASSERT_EQ(chart.ChartId, chart_id_);
    int highlighted = 0;
    EXPECT_TRUE(w.GetChartIndex(highlighted));
    EXPECT_EQ(highlighted, chart_id_);

    const std::size_t before = boxes_->shown.size();
    w.Action("ReportCurrent")->trigger();
    for (std::size_t i = before; i < boxes_->shown.size(); ++i)
      EXPECT_EQ(boxes_->shown[i].prompt.find("Cast or open a chart first"), std::string::npos) << boxes_->shown[i].prompt;
    ASSERT_TRUE(ReportViewExists());
    EXPECT_TRUE(TheReportView().isVisible());
    TheReportView().close();

    const std::string path = FolderPath(kFolderReports) + "interps.rtf";
    QFile::remove(QString::fromStdString(path));
    SetIntPrintRunner([](IntPrint& dialog) {
      dialog.show();
      dialog.OKButton->click();
      dialog.hide();
    });
    w.Action("InterpsFull")->trigger();
    SetIntPrintRunner({});
    const std::string report = Upper(FileText(path));
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.find("KEPT CHART"), std::string::npos);
    EXPECT_EQ(report.find("ERROR WHILST ATTEMPTING"), std::string::npos);
    EXPECT_EQ(report.find(" 0TH HOUSE"), std::string::npos);
    for (const char* name : {"Sun", "Moon", "Mars"}) {
      const int p = PointNamed(name);
      ASSERT_GT(p, 0) << name;
      const double lon = chart.Longitude[static_cast<std::size_t>(p)];
      const std::string sign = Upper(SignNames()[static_cast<std::size_t>(std::floor(lon / 30.0)) % 12]);
      const std::string house = Upper(OrdinalText(chart.House[static_cast<std::size_t>(p)]));
      EXPECT_NE(report.find(Upper(name) + " IN " + sign), std::string::npos) << name << " in " << sign;
      EXPECT_NE(report.find(Upper(name) + " IN THE " + house + " HOUSE"), std::string::npos) << name << " " << house;
    }
    EXPECT_NE(chart.Cusps[1], 0.0);
  }
  int chart_id_ = 0;
};

TEST_F(SlotsKeptStartTest, ReportsDescribeTheChartAfterEveryRunThatBorrowsTheSlots) {
  InstallFeatures();  // as main.cpp does
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  SetUrlOpener([](const QUrl&) { return true; });  // the word processor takes every report
  test::CastThroughChartNew(w, {"Kept Chart", "1 Jan 2000", "12:00", "GMT 0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);
  chart_id_ = ChartTable(CurrentChart()).ChartId;
  ASSERT_NE(chart_id_, 0);
  ASSERT_NO_FATAL_FAILURE(ExpectReportsDescribeTheChart("casting"));

  // Dynamic > Graphic Ephemeris... > View: five years from April 2025 (the Sun at the end is in
  // Aries, the chart's in Capricorn).
  w.Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  d->ChartDate()->setText("1 Apr 2025");
  d->Period()->setText("5");
  d->OptionYear()->setChecked(true);
  d->OKButton()->click();
  ASSERT_NE(GraphicEphemerisWindowInstance(), nullptr);
  EXPECT_TRUE(GraphicEphemerisWindowInstance()->isVisible());
  GraphicEphemerisWindowInstance()->close();
  ASSERT_NO_FATAL_FAILURE(ExpectReportsDescribeTheChart("the graphic ephemeris"));

  // The graphic ephemeris selection cancelled.
  w.Action("DynEphemeris")->trigger();
  ASSERT_NE(DynamicEntryInstance(), nullptr);
  DynamicEntryInstance()->CancelButton()->click();
  ASSERT_NO_FATAL_FAILURE(ExpectReportsDescribeTheChart("a cancelled selection"));

  // Dynamic > Transits & Progressions > View: a year of transits.
  w.Action("DynTransits")->trigger();
  d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  d->ChartDate()->setText("1 Apr 2025");
  d->Period()->setText("1");
  d->OptionYear()->setChecked(true);
  d->OKButton()->click();
  ASSERT_NE(DynamicEventsWindowInstance(), nullptr);
  DynamicEventsWindowInstance()->close();
  ASSERT_NO_FATAL_FAILURE(ExpectReportsDescribeTheChart("the dynamic report"));

  // The same run cancelled while it calculates.
  w.Action("DynTransits")->trigger();
  d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  d->Period()->setText("20");
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  QTimer::singleShot(30, view->CancelButton(), [view] { view->CancelButton()->click(); });
  d->OKButton()->click();
  EXPECT_TRUE(DynamicRunStopped());
  view->close();
  ASSERT_NO_FATAL_FAILURE(ExpectReportsDescribeTheChart("a cancelled dynamic report"));
}

// A chart chosen in the graphic ephemeris selection becomes current, and the Calculated Charts
// list moves its highlight to it: the list, the status bar and the preview name one chart.
TEST_F(SlotsKeptStartTest, TheListHighlightFollowsAChartChosenInTheSelection) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"First Chart", "1 Jan 2000", "12:00", "GMT 0:00"});
  test::CastThroughChartNew(w, {"Second Chart", "1 Jul 2000", "12:00", "GMT 0:00"});
  ASSERT_EQ(w.GetChartCount(), 2);
  ASSERT_EQ(ChartTable(CurrentChart()).Record.Details.Name.substr(0, 12), "Second Chart");
  w.Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  int first_row = -1;
  for (int i = 0; i < d->ChartList()->count(); ++i)
    if (d->ChartList()->item(i)->text().contains("First Chart")) first_row = i;
  ASSERT_GE(first_row, 0);
  d->ChartList()->setCurrentRow(first_row);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Name.substr(0, 11), "First Chart");
  int highlighted = 0;
  ASSERT_TRUE(w.GetChartIndex(highlighted));
  EXPECT_EQ(highlighted, ChartTable(CurrentChart()).ChartId);
  ASSERT_NE(w.ChartList()->currentItem(), nullptr);
  EXPECT_TRUE(w.ChartList()->currentItem()->isSelected());
  EXPECT_EQ(w.GetChartSelCount(), 1);
  d->CancelButton()->click();
}

}  // namespace
}  // namespace hy
