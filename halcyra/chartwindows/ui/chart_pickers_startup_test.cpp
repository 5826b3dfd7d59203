// The user's road through the chart pickers: the program starts on a fresh home, two charts are
// cast, View > BiWheel with one chart selected opens the multi-wheel selection, whose clicks fill
// the positions and whose View shows the page; the chart view's Charts... changes a position of that
// page; Dynamic > Animate TriWheel moves transits and progressions round the chart, and the
// animation's chart selection turns a wheel into doubled solar arc directions; Chart > Clone shows
// the chart as a dial whose pointer is moved by its panel, its menu and the mouse.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QFrame>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>

#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/chartwindows/ui/chart_windows_run_test.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/swiss_eph.h"
#include "platform/message_backend.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/hit_testing.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/animation_chart_selection.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/wheel/wheel_design.h"
#include "tests/test_support.h"

namespace hy {
namespace {

void Shot(QWidget& w, const char* name) {
  const QByteArray dir = qgetenv("HY_PICKER_SHOTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromUtf8(dir));
  QApplication::processEvents();
  w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

double Norm(double a) { return a - 360.0 * std::floor(a / 360.0); }
double ArcDiff(double a, double b) {
  double d = std::fabs(Norm(a) - Norm(b));
  return d > 180 ? 360 - d : d;
}

class ChartPickersStartupTest : public test::ChartWindowsRunTest {
 protected:
  // Chart > New casts a second chart elsewhere after the first.
  void SetUp() override {
    ChartWindowsRunTest::SetUp();
    SetNewChartCommand([this](QWidget*) {
      if (cast_++ == 0) {
        CastChart(test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England"));
      } else {
        CastChart(test::MakeChart("Ben", 1985, 11, 2, 6, 30, 0, -2.35f, 48.85f, -1.0f, "CET", "Paris", "France"));
      }
    });
    ASSERT_NO_FATAL_FAILURE(StartWithChartWindows());
  }
  void TearDown() override {
    SetReportWindowOpener({});
    SetAnimationChartSelectionObserver(nullptr);
    DestroyMultiWheel();
    DestroyAnimationWindow();
    ClearAnimCharts();
    SetAnimateCommand({});
    SetPageApplyTarget("frmAnimate", nullptr);
    SetAnimationWheelSource({});
    DestroyChartPreview();
    WheelOrDial() = 0;
    ChartWindowsRunTest::TearDown();
  }
  int cast_ = 0;
};

TEST_F(ChartPickersStartupTest, TheMultiWheelSelectionFillsABiWheelAndTheChartViewChangesIt) {
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 2);
  const int ada = ChartList().ListChartIds[0], ben = ChartList().ListChartIds[1];
  int reports_current = -1, reports_second = -1;
  SetReportWindowOpener([&](int current, int second) {
    reports_current = current;
    reports_second = second;
  });

  // View > BiWheel with one chart selected: too few for the page, so the positions are chosen.
  w.SelectSingleChart(1);
  ASSERT_TRUE(w.Action("ChartBiWheel")->isEnabled());
  const int rows = ChartViewRowCount();
  w.Action("ChartBiWheel")->trigger();
  ASSERT_TRUE(MultiWheelExists());
  MultiWheelWindow& mw = MultiWheel();
  ASSERT_TRUE(mw.isVisible());
  EXPECT_EQ(ChartViewRowCount(), rows);  // nothing drawn yet
  ASSERT_EQ(mw.PageChartCount(), 2);
  EXPECT_EQ(mw.ChartList()->count(), 2);
  EXPECT_FALSE(mw.ViewButton()->isEnabled());
  EXPECT_FALSE(mw.ReportButton()->isEnabled());
  EXPECT_EQ(mw.WheelList()->currentRow(), 0);
  mw.resize(760, 480);
  Shot(mw, "multi_wheel_empty.png");

  // Each chart click fills the selected position and moves on to the next empty one.
  mw.ClickChart(1);
  EXPECT_EQ(MultiWheelChartIds()[0], ben);
  EXPECT_NE(mw.PositionText(0).find("\tBen - "), std::string::npos) << mw.PositionText(0);
  EXPECT_EQ(mw.WheelList()->currentRow(), 1);
  EXPECT_FALSE(mw.ViewButton()->isEnabled());
  mw.ClickChart(0);
  EXPECT_EQ(MultiWheelChartIds()[1], ada);
  EXPECT_NE(mw.PositionText(1).find("\tAda - "), std::string::npos) << mw.PositionText(1);
  EXPECT_EQ(mw.WheelList()->currentRow(), 1);  // position 1 has its chart: the selection stays
  EXPECT_TRUE(mw.ViewButton()->isEnabled());
  EXPECT_TRUE(mw.ReportButton()->isEnabled());
  // The details picture shows the chart last clicked: something is written on it.
  const QImage details = mw.DetailsPicture();
  ASSERT_FALSE(details.isNull());
  int dark = 0;
  for (int y = 0; y < details.height(); y += 2)
    for (int x = 0; x < details.width(); x += 2) dark += qGray(details.pixel(x, y)) < 100;
  EXPECT_GT(dark, 50);
  mw.resize(760, 480);
  Shot(mw, "multi_wheel.png");

  // A position clicked again shows its chart and selects it in the list.
  mw.ClickPosition(0);
  EXPECT_EQ(mw.ChartList()->currentRow(), 1);

  // Reports: the pair goes to the report window.
  mw.Reports();
  EXPECT_EQ(reports_current, GetChartSlot(ben));
  EXPECT_EQ(reports_second, GetChartSlot(ada));

  // View: the page is shown in the chart view with both charts, and the selection goes away.
  mw.View();
  EXPECT_FALSE(mw.isVisible());
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  ASSERT_EQ(ChartViewRowCount(), rows + 1);
  const int entry = view.SelectedEntry();
  ChartViewEntry* e = ViewEntry(entry);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->NumCharts, 2);
  EXPECT_EQ(e->ChartIds[0], ben);
  EXPECT_EQ(e->ChartIds[1], ada);
  ASSERT_FALSE(view.EntryImage(entry).isNull());

  // The chart view's Reports: the report window for the page's two charts; Print draws the page on the
  // printer (here a PDF file).
  reports_current = reports_second = -1;
  auto* reports = view.findChild<QPushButton*>("ReportButton");
  ASSERT_TRUE(reports && reports->isEnabled());
  reports->click();
  EXPECT_EQ(reports_current, GetChartSlot(ben));
  EXPECT_EQ(reports_second, GetChartSlot(ada));
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString::fromStdString(home()) + "/printed_page.pdf";
    printer.setOutputFileName(pdf);
    EXPECT_TRUE(view.PrintPage(printer));
    EXPECT_GT(QFileInfo(pdf).size(), 2000);
  }

  // The chart view's Charts... on the bi-wheel: the selection opens with the page's charts in place;
  // a new chart for position 2 and View redraw the same entry.
  view.findChild<QPushButton*>("btnCharts")->click();
  ASSERT_TRUE(mw.isVisible());
  EXPECT_EQ(ChosenPageSlot(), entry);
  EXPECT_EQ(MultiWheelChartIds()[0], ben);
  EXPECT_EQ(MultiWheelChartIds()[1], ada);
  mw.ClickPosition(1);
  mw.ClickChart(1);
  EXPECT_EQ(MultiWheelChartIds()[1], ben);
  mw.View();
  EXPECT_EQ(ChartViewRowCount(), rows + 1);  // the same entry, no new page
  EXPECT_EQ(ViewEntry(entry)->ChartIds[1], ben);
  EXPECT_EQ(ChosenPageSlot(), 0);
  EXPECT_NE(ViewEntry(entry)->RowText.find(std::to_string(ben) + " " + std::to_string(ben)), std::string::npos)
      << ViewEntry(entry)->RowText;
  ASSERT_FALSE(view.EntryImage(entry).isNull());

  // Clear empties the positions and disables View again; Quit hides the window.
  view.findChild<QPushButton*>("btnCharts")->click();
  mw.Clear();
  EXPECT_EQ(MultiWheelChartIds()[0], 0);
  EXPECT_FALSE(mw.ViewButton()->isEnabled());
  EXPECT_EQ(mw.PositionText(0).back(), '\t');
  mw.Quit();
  EXPECT_FALSE(mw.isVisible());

  // Reports > Synastry without two selected charts: the pair is chosen on a page made for it, and View
  // shows the synastry grid page for it.
  OpenMultiWheelForPair(ViewPageFiles()[9], "Synastry Grid / Reports", "Chart Across", "Chart Down");
  ASSERT_TRUE(mw.isVisible());
  EXPECT_EQ(mw.windowTitle(), "Synastry Grid / Reports");
  EXPECT_EQ(mw.PositionText(0), "Chart Across\t");
  EXPECT_EQ(mw.PositionText(1), "Chart Down\t");
  mw.ClickChart(0);
  mw.ClickChart(1);
  const int before_pair = ChartViewRowCount();
  mw.View();
  ASSERT_EQ(ChartViewRowCount(), before_pair + 1);
  EXPECT_EQ(ViewEntry(view.SelectedEntry())->PageFile, ViewPageFiles()[9]);
  EXPECT_EQ(ViewEntry(view.SelectedEntry())->ChartIds[1], ben);
}

TEST_F(ChartPickersStartupTest, TriWheelAnimationMovesProgressionsAndTheSelectionSetsEachWheel) {
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  const int ada = ChartTable(CurrentChart()).ChartId;
  const int natal = GetChartSlot(ada);

  // Dynamic > Animate TriWheel: the chart inside, its secondary progressions, its transits outside.
  ASSERT_TRUE(w.Action("Animate3")->isEnabled());
  w.Action("Animate3")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  anim.resize(1100, 800);
  QApplication::processEvents();
  ASSERT_EQ(AnimChartCount(), 3);
  EXPECT_TRUE(AnimCharts()[0].Fixed);
  EXPECT_EQ(AnimCharts()[1].Method, 1);
  EXPECT_EQ(AnimCharts()[2].Method, 12);
  DateTimeRecord m;
  m.Year = 2026;
  m.Month = 3;
  m.Day = 20;
  m.Hour = 12;
  anim.SetMoment(m);
  ASSERT_EQ(anim.WheelSlot(2), AnimWheelSlot(2));
  EXPECT_EQ(ChartTable(anim.WheelSlot(2)).Record.ChartType, 2);  // progressed

  // Secondary progressions: a day after birth for each year of life. The progressed Sun and Venus
  // are where a chart cast that many days after birth puts them.
  const double birth = ChartTable(natal).JulianDayET;
  const double now = JulianDayAtTime(m.Day, m.Month, m.Year, m.Hour) + GetDeltaT(JulianDayAtTime(m.Day, m.Month, m.Year, m.Hour));
  const double days = (now - birth) / 365.24219;
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(JulianDayAtTime(15, 5, 1990, 12.0) + days, day, month, year, false);
  const double hours = (day - std::floor(day)) * 24.0;
  ChartRecord check = test::MakeChart("Check", year, month, static_cast<int>(day), static_cast<int>(hours),
                                      static_cast<int>((hours - std::floor(hours)) * 60), 0, 0.0f, 51.48f, 0.0f, "UT",
                                      "Greenwich", "England");
  static const EventList none;
  ASSERT_TRUE(CalcChartFromDetails(check, "", none, "", 0, 108));
  for (int p : {3, 5}) {  // Sun, Venus
    EXPECT_LT(ArcDiff(ChartTable(anim.WheelSlot(2)).Longitude[p], ChartTable(108).Longitude[p]), 0.01) << p;
  }
  // One step of a year moves the progressed Sun by about a degree.
  const double sun = ChartTable(anim.WheelSlot(2)).Longitude[3];
  anim.SetStep(kStepYears, 1);
  anim.findChild<QPushButton*>("btnAnimate2")->click();
  EXPECT_NEAR(ArcDiff(ChartTable(anim.WheelSlot(2)).Longitude[3], sun), 1.0, 0.1);

  // A progressed chart in the list cannot be a base chart for a progression.
  SubsidiaryRequest() = SubsidiaryRequestRecord{};
  SubsidiaryRequest().Details = ChartTable(natal).Record.Details;
  SubsidiaryRequest().Details.Moment.Year = 2000;
  SubsidiaryRequest().Rate = 1.0;
  int type = 0, method = 0;
  ProgressionMethodChartType(1, type, method);
  SubsidiaryRequest().ChartType = static_cast<std::uint8_t>(type);
  SubsidiaryRequest().Method = static_cast<std::uint8_t>(method);
  CalcSubsidiaryChart(natal, 0);
  w.RefreshCurrentChart();
  ASSERT_EQ(ChartList().NumListCharts(), 2);

  // Charts...: wheel 3 becomes solar arc directions at twice the arc; a progressed base is refused.
  bool seen = false;
  SetAnimationChartSelectionObserver([&, this](AnimationChartSelection& d) {
    seen = true;
    EXPECT_EQ(d.PageChartCount(), 3);
    EXPECT_EQ(d.WheelList()->currentRow(), 2);
    EXPECT_NE(d.WheelList()->item(1)->text().indexOf("Secondary Progressions : Ada"), -1)
        << d.WheelList()->item(1)->text().toStdString();
    EXPECT_NE(d.WheelList()->item(2)->text().indexOf("Transits"), -1) << d.WheelList()->item(2)->text().toStdString();
    const std::size_t before = messages().shown.size();
    d.ClickMethod(3);  // secondary progressions ...
    d.ClickChart(1);   // ... of the progressed chart: refused
    ASSERT_EQ(messages().shown.size(), before + 1);
    EXPECT_EQ(messages().shown.back().prompt,
              "The selected base chart must be of a NATAL type for this selected method.");
    d.ClickChart(0);
    d.ClickMethod(8);  // solar arc: the multiplier appears
    EXPECT_TRUE(d.MultiplierButton()->isVisible());
    d.ChooseMultiplier(1);
    EXPECT_EQ(d.MultiplierButton()->text(), "x2");
    EXPECT_TRUE(d.ConverseBox()->isEnabled());
    EXPECT_NE(d.WheelList()->item(2)->text().indexOf("Solar Arc Directions : Ada - "), -1);
    d.resize(800, 640);
    Shot(d, "animation_chart_selection.png");
    // Every wheel fixed is refused.
    d.ClickWheel(1);
    d.ClickMethod(1);
    d.ClickWheel(2);
    d.ClickMethod(1);
    EXPECT_FALSE(d.Ok());
    EXPECT_EQ(messages().shown.back().prompt,
              "All selected charts are fixed. Please select at least one dynamic chart.");
    d.ClickMethod(8);
    d.ChooseMultiplier(1);
    EXPECT_TRUE(d.Ok());
  });
  anim.findChild<QPushButton*>("btnCharts")->click();
  ASSERT_TRUE(seen);
  EXPECT_EQ(AnimCharts()[2].Method, 6);
  EXPECT_DOUBLE_EQ(AnimCharts()[2].Multiplier, 2.0);
  EXPECT_TRUE(AnimCharts()[1].Fixed);
  // Doubled solar arc: every point moves by twice the progressed Sun's distance from the natal Sun.
  const int directed = anim.WheelSlot(3);
  ASSERT_EQ(directed, AnimWheelSlot(3));
  SubsidiaryRequest() = SubsidiaryRequestRecord{};
  SubsidiaryRequest().Details = ChartTable(natal).Record.Details;
  SubsidiaryRequest().Details.Moment = anim.Moment();
  SubsidiaryRequest().Rate = 1.0;
  ProgressionMethodChartType(1, type, method);
  SubsidiaryRequest().ChartType = static_cast<std::uint8_t>(type);
  SubsidiaryRequest().Method = static_cast<std::uint8_t>(method);
  CalcSubsidiaryChart(natal, 107);
  const double arc = Norm(ChartTable(107).Longitude[3] - ChartTable(natal).Longitude[3]);
  for (int p : {1, 3, 5, 10}) {
    EXPECT_LT(ArcDiff(ChartTable(directed).Longitude[p], ChartTable(natal).Longitude[p] + 2 * arc), 0.02) << p;
  }

  // Dynamic > Animate Page: the page browser's page (the tri-wheel shown) with one selected chart
  // leaves two positions to choose; Quit there changes nothing.
  bool asked = false;
  SetAnimationChartSelectionObserver([&](AnimationChartSelection& d) {
    asked = true;
    EXPECT_EQ(d.PageChartCount(), 3);
    EXPECT_NE(d.WheelList()->item(0)->text().indexOf("Ada"), -1) << d.WheelList()->item(0)->text().toStdString();
    EXPECT_FALSE(d.OkButton()->isEnabled());
    d.Quit();
  });
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* b = qobject_cast<PageBrowser*>(top); b && b->isVisible()) {
        QPushButton* ok = b->findChild<QPushButton*>("btnSelect");
        if (ok && ok->isEnabled()) ok->click(); else b->reject();
      }
    }
  });
  w.SelectSingleChart(1);
  w.Action("AnimatePage")->trigger();
  EXPECT_TRUE(asked);
  EXPECT_EQ(AnimCharts()[2].Method, 6);
  EXPECT_EQ(AnimChartCount(), 3);

  // Quit leaves the wheels as they were.
  SetAnimationChartSelectionObserver([](AnimationChartSelection& d) {
    d.ClickWheel(2);
    d.ClickMethod(0);
    d.Quit();
  });
  anim.findChild<QPushButton*>("btnCharts")->click();
  EXPECT_EQ(AnimCharts()[2].Method, 6);
}

TEST_F(ChartPickersStartupTest, AutoDstGivesTheMovingWheelTheZoneInForceAtItsPlace) {
  MainWindow& w = *window_;
  SetNewChartCommand([](QWidget*) {
    CastChart(test::MakeChart("Nyc", 2026, 3, 6, 12, 0, 0, 74.0f, 40.71f, 5.0f, "EST", "New York City", "New York"));
  });
  w.Action("ChartCreate")->trigger();
  w.Action("Animate1")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  QApplication::processEvents();
  auto* auto_dst = anim.findChild<QCheckBox*>("chkAutoDST");
  ASSERT_TRUE(auto_dst);
  auto_dst->setChecked(true);
  anim.SetStep(kStepDays, 1);
  auto* forward = anim.findChild<QPushButton*>("btnAnimate2");
  forward->click();  // 7 March: still standard time
  EXPECT_FLOAT_EQ(ChartTable(anim.WheelSlot(1)).Record.Details.Zone.ZoneHours, 5.0f);
  forward->click();  // 8 March 12:00: daylight saving time has begun
  EXPECT_FLOAT_EQ(ChartTable(anim.WheelSlot(1)).Record.Details.Zone.ZoneHours, 4.0f);
  // The same local noon is an hour earlier in universal time than a chart cast in the standard zone.
  ChartRecord standard = ChartTable(anim.WheelSlot(1)).Record;
  standard.Details.Zone.ZoneHours = 5.0f;
  static const EventList none;
  ASSERT_TRUE(CalcChartFromDetails(standard, "", none, "", 0, 108));
  EXPECT_NEAR(ArcDiff(ChartTable(108).Longitude[1], ChartTable(anim.WheelSlot(1)).Longitude[1]), 0.55, 0.1);  // the Moon
  // Unticked, the wheel keeps the zone it has, back across the change too.
  auto_dst->setChecked(false);
  anim.findChild<QPushButton*>("btnAnimate1")->click();
  anim.findChild<QPushButton*>("btnAnimate1")->click();
  EXPECT_FLOAT_EQ(ChartTable(anim.WheelSlot(1)).Record.Details.Zone.ZoneHours, 4.0f);
}

// The aspect grids of the shown pages: a header glyph names its point, a cell the pair it crosses.
TEST_F(ChartPickersStartupTest, AspectGridCellsNameTheirPointsAndPairs) {
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  const int slot = CurrentChart();
  int grids_seen = 0, half_grids = 0;
  for (const char* item : {"ViewGrid", "ViewChGr"}) {
    w.Action(item)->trigger();
    ChartView& view = ChartViewWindow();
    const int entry = view.ShownEntry();
    const DisplayedPageSlot* page = DisplayedPage(entry);
    ASSERT_TRUE(page);
    const double dpr = view.EntryImage(entry).devicePixelRatio();
    for (int g = 0; g < page->PageGridCount; ++g) {
      const GridRecord& grid = page->PageGrids[static_cast<std::size_t>(g)];
      ASSERT_GT(grid.CellWidth, 0) << item;
      ASSERT_GE(grid.ColumnPoints.size(), 4u);
      ++grids_seen;
      const auto& cols = grid.ColumnPoints;
      auto hit_at = [&](double cx, double cy) {  // in cells from the body's top left
        return HitTestChartPage(entry, static_cast<float>(grid.Left + cx * grid.CellWidth),
                                static_cast<float>(grid.Top + cy * grid.CellHeight));
      };
      if (!grid.HalfGrid) {
        const auto& rows = grid.RowPoints;
        PageHitResult h = hit_at(1.5, -0.5);  // the second column's glyph
        EXPECT_EQ(h.Kind, 1);
        EXPECT_EQ(h.Point1, cols[1]);
        EXPECT_EQ(h.Slot1, slot);
        h = hit_at(-0.5, 2.5);  // the third row's glyph
        EXPECT_EQ(h.Kind, 1);
        EXPECT_EQ(h.Point1, rows[2]);
        h = hit_at(1.5, 2.5);  // column 2 against row 3
        EXPECT_EQ(h.Kind, 6);
        EXPECT_EQ(h.Point1, rows[2]);
        EXPECT_EQ(h.Point2, cols[1]);
        EXPECT_EQ(hit_at(-0.5, -0.5).Kind, 0);  // the corner
        // A click on the cell is a pair at once.
        const PageHitResult clicked = view.ClickPicture(
            QPointF((grid.Left + 1.5 * grid.CellWidth) / dpr, (grid.Top + 2.5 * grid.CellHeight) / dpr));
        EXPECT_EQ(clicked.Kind, 6);
        EXPECT_EQ(InterpSelection().Kind, 6);  // handed to the interpretations as the pair
        EXPECT_EQ(InterpSelection().Point1, rows[2]);
        EXPECT_EQ(InterpSelection().Point2, cols[1]);
        EXPECT_FALSE(view.PairPending());
      } else {
        ++half_grids;
        // Row of the fourth point, column of the second: the pair in the grid's point order, the
        // column's point first as in the chart's own triangle.
        PageHitResult h = hit_at(1.5, 2.5);
        EXPECT_EQ(h.Kind, 6);
        EXPECT_EQ(h.Point1, cols[1]);
        EXPECT_EQ(h.Point2, cols[3]);
        EXPECT_EQ(h.Slot1, slot);
        EXPECT_EQ(h.Slot2, slot);
        h = hit_at(2.5, 1.5);  // the third point's glyph on the diagonal
        EXPECT_EQ(h.Kind, 1);
        EXPECT_EQ(h.Point1, cols[2]);
        EXPECT_EQ(hit_at(3.5, 0.5).Kind, 0);  // above the staircase
      }
      EXPECT_EQ(hit_at(grid.Width / grid.CellWidth + 2, 0.5).Kind, 0);  // beside the grid
    }
  }
  EXPECT_GE(grids_seen, 2);
  EXPECT_GE(half_grids, 1);
}

// Clone shows the chart of the main list's current row, also after a chart window made another
// chart the program's current one.
TEST_F(ChartPickersStartupTest, SecondLookCloneShowsTheListsCurrentChart) {
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  w.Action("ChartCreate")->trigger();
  w.SelectSingleChart(1);
  int listed = 0;
  ASSERT_TRUE(w.GetChartIndex(listed));
  const int other = ChartList().ListChartIds[1];
  ASSERT_NE(listed, other);
  CurrentChart() = GetChartSlot(other);  // as the chart view's chart selection leaves it
  w.Action("mnuChartClone")->trigger();
  ChartPreviewWindow* clone = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "frmPreview" && top->windowTitle().startsWith("Clone")) clone = static_cast<ChartPreviewWindow*>(top);
  }
  ASSERT_TRUE(clone);
  EXPECT_EQ(ChartTable(clone->PreviewSlot).ChartId, listed);
  clone->close();
}

// A clone draws its chart with the design of the preview wheels style, which may differ from the
// single wheel's; with no chart in the list the numbered clone window still opens, empty.
TEST_F(ChartPickersStartupTest, SecondLookCloneUsesThePreviewWheelsDesign) {
  MainWindow& w = *window_;
  auto clone_titled = [](const QString& title) -> ChartPreviewWindow* {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "frmPreview" && top->windowTitle() == title && top->isVisible())
        return static_cast<ChartPreviewWindow*>(top);
    }
    return nullptr;
  };
  int none = 0;
  ASSERT_FALSE(w.GetChartIndex(none));
  w.Action("mnuChartClone")->trigger();
  ChartPreviewWindow* empty = clone_titled("Clone 1");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->PreviewSlot, 0);
  empty->close();

  const DesignDefaults kept = CurrentDesignDefaults();
  CurrentDesignDefaults().WheelFile[0] = "uni2.wh1";
  CurrentDesignDefaults().WheelFile[6] = "nak1.wh1";
  w.Action("ChartCreate")->trigger();
  w.Action("mnuChartClone")->trigger();
  ChartPreviewWindow* clone = clone_titled("Clone 2");
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->PreviewDesign, "nak1");
  clone->close();
  CurrentDesignDefaults() = kept;
}

TEST_F(ChartPickersStartupTest, ACloneWindowShowsTheChartAsADialWithItsPointerTools) {
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  const int slot = CurrentChart();
  // The chart view's Dial choice makes dials of the wheels the preview draws.
  w.Action("ViewChart")->trigger();
  ChartViewWindow().SetWheelOrDial(1);

  ASSERT_TRUE(w.Action("mnuChartClone")->isEnabled());
  w.Action("mnuChartClone")->trigger();
  ChartPreviewWindow* clone = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "frmPreview" && top->windowTitle() == "Clone 1") clone = static_cast<ChartPreviewWindow*>(top);
  }
  ASSERT_TRUE(clone);
  EXPECT_TRUE(clone->IsInstance);
  EXPECT_TRUE(clone->OnTopBox()->isChecked());
  clone->resize(420, 460);
  QApplication::processEvents();
  EXPECT_EQ(clone->PreviewSlot, slot);
  ASSERT_TRUE(clone->DialShown());

  // The hub: the first press shows the pointer panel, the next takes the pointer to the mouse and
  // drags it while the button is held.
  const PreviewWheelState& wheel = clone->Wheel();
  const qreal dpr = clone->Picture().devicePixelRatio();
  QWidget* picture = clone->PictureWidget();
  const QPointF offset((picture->width() - clone->Picture().width() / dpr) / 2.0,
                       (picture->height() - clone->Picture().height() / dpr) / 2.0);
  auto at = [&](double dx, double dy) {
    return offset + QPointF((wheel.CentreX + dx * wheel.InnerRadius) / dpr, (wheel.CentreY + dy * wheel.InnerRadius) / dpr);
  };
  clone->MouseDown(at(-0.5, 0));
  EXPECT_TRUE(clone->DialPanelVisible());
  EXPECT_FALSE(clone->Dragging());
  Shot(*clone, "clone_dial_panel.png");
  // The stepper's left button steps forward, its right one backward, as in the chart view.
  QToolButton* fwd = clone->findChild<QToolButton*>("btnSpinForward");
  QToolButton* back = clone->findChild<QToolButton*>("btnSpinBack");
  ASSERT_EQ(fwd->parentWidget(), back->parentWidget());
  EXPECT_LT(fwd->parentWidget()->layout()->indexOf(fwd), back->parentWidget()->layout()->indexOf(back));
  clone->MouseDown(at(0, -0.5));
  EXPECT_TRUE(clone->Dragging());
  const double first = clone->PointerPosition();
  clone->MouseMove(at(0.5, 0));
  clone->MouseUp();
  EXPECT_FALSE(clone->Dragging());
  const double second = clone->PointerPosition();
  // A quarter turn of the mouse is a quarter of the dial's degrees (either way round the dial's 0).
  const double turned = std::fmod(std::fabs(second - first), wheel.DialDegrees);
  EXPECT_NEAR(std::min(turned, wheel.DialDegrees - turned), wheel.DialDegrees / 4, 1.0);

  // Step by Planet from the Pointer menu: the forward button lands on a point of the chart.
  clone->findChild<QAction*>("mnuPtr2")->trigger();
  EXPECT_EQ(clone->StepMode(), 2);
  clone->findChild<QToolButton*>("btnSpinForward")->pressed();
  const double p = clone->PointerPosition();
  bool on_point = false;
  const ChartSlot& s = ChartTable(slot);
  for (int k = 1; k <= s.DisplayedCount; ++k) {
    const int point = s.DisplayList[static_cast<std::size_t>(k)];
    on_point = on_point || std::fabs(std::fmod(s.Longitude[static_cast<std::size_t>(point)], wheel.DialDegrees) - p) < 1e-6;
  }
  EXPECT_TRUE(on_point) << p;
  // Step by Minute: one minute of arc back.
  clone->findChild<QAction*>("mnuPtr1")->trigger();
  clone->findChild<QToolButton*>("btnSpinBack")->pressed();
  EXPECT_NEAR(clone->PointerPosition(), p - 1.0 / 60.0, 1e-9);
  // The one chart of the clone is the pointer menu's chart item.
  EXPECT_TRUE(clone->findChild<QAction*>("mnuChart1")->isVisible());
  EXPECT_FALSE(clone->findChild<QAction*>("mnuChart2")->isVisible());
  Shot(*clone, "clone_dial_pointer.png");

  // A resize puts the panel away and draws the dial at the new size.
  clone->resize(360, 400);
  QApplication::processEvents();
  EXPECT_FALSE(clone->DialPanelVisible());
  EXPECT_TRUE(clone->DialShown());
  clone->close();
}

}  // namespace
}  // namespace hy
