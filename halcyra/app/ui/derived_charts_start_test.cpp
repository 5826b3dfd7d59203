// Derived charts through the real start-up on a fresh HALCYRA_HOME: two progressions of the London
// chart applied in a row from the subsidiary dialog, Primary Mundane directions of the same chart
// over twenty years (each direction listed once, only for the chosen points), a rise/set chart
// asked for a year beyond the ephemeris, and the fixed-column export of the listed charts.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/primary/primary_directions.h"
#include "halcyra/primary/van_dam_directions.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class DerivedChartsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
    ProgramRunTest::TearDown();
  }
};

TEST_F(DerivedChartsStartTest, ProgressionsTwiceDirectionsOnceAndRiseSetBeyondTheEphemeris) {
  std::string stop;
  InstallDynamicWindows();  // as main.cpp does
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"London 2000", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int natal_id = ChartTable(CurrentChart()).ChartId;

  // Chart > Tran/Prog/Dirn: Apply for 3 Mar 1990, then for 3 Mar 1995, from the same base chart.
  w.Action("ChartProgressed")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  auto* charts = dialog.findChild<QListWidget*>("ChartList");
  methods->setCurrentRow(1);
  ASSERT_EQ(methods->currentItem()->text(), "Secondary Progressed");
  ASSERT_EQ(charts->count(), 1);
  ASSERT_TRUE(charts->item(0)->isSelected());
  boxes_->shown.clear();
  for (const char* date : {"3 Mar 1990", "3 Mar 1995"}) {
    dialog.findChild<QLineEdit*>("ChartDate")->setText(date);
    dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
    dialog.findChild<QPushButton*>("ApplyButton")->click();
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_TRUE(charts->item(0)->isSelected()) << "after " << date;
  }
  test::Screenshot(dialog, "derived_apply_twice.png");
  ASSERT_EQ(w.GetChartCount(), 3);
  for (int row : {2, 3}) {
    const ChartSlot& p = ChartTable(GetChartSlot(ChartList().ListChartIds[static_cast<std::size_t>(row - 1)]));
    EXPECT_EQ(p.Record.ChartType, ChartType::kSecondaryProgressed) << row;
    EXPECT_EQ(TrimBlanks(p.Record.BaseDetails.Name), "London 2000") << row;
  }
  for (const MessageRequest& m : boxes_->shown)
    if (m.prompt.find("Ephemeris file") == std::string::npos) ADD_FAILURE() << m.title << ": " << m.prompt;
  dialog.findChild<QPushButton*>("CancelButton")->click();

  // Dynamic > Transits & Progressions: Directions to Radix, Primary Mundane, 1990 to 2010.
  w.SelectSingleChart(1);
  ASSERT_EQ(ChartTable(CurrentChart()).ChartId, natal_id);
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* entry = DynamicEntryInstance();
  ASSERT_NE(entry, nullptr);
  for (int i = 1; i <= 17; ++i)
    if (entry->CheckDyn(i)) entry->CheckDyn(i)->setChecked(i == 7);
  entry->Dirns()->setCurrentIndex(entry->Dirns()->findData(5));
  ASSERT_EQ(entry->Dirns()->currentText(), "Primary Mundane");
  entry->ChartDate()->setText("1 Jan 1990");
  entry->OptionYear()->setChecked(true);
  entry->Period()->setText("20");
  entry->OKButton()->click();
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 0);
  DynamicPointSet& set = report.PointSet();
  const DynamicRunSettings& run = DynamicRunList().back();
  const int first = run.FirstDynamic + run.TransitCount, last = first + run.ProgressedCount - 1;
  std::set<std::tuple<int, int, int, char, long>> seen;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    ASSERT_EQ(e.TrType, 7);
    // Only the chosen progressing points are directed: not the run's own chart points after them.
    EXPECT_GE(e.TranPoint, first);
    EXPECT_LE(e.TranPoint, last);
    const DynamicPoint* p = set.DynP(e.TranPoint);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->P1(), 2) << "Earth";
    const auto key = std::make_tuple(p->P1(), static_cast<int>(e.TrRaPoint), static_cast<int>(e.TrAspect),
                                     e.TrEventSym, std::lround(e.TrJulDay * 100));
    EXPECT_TRUE(seen.insert(key).second) << "listed twice: " << p->FullName() << " line " << i;
  }
  if (DynamicEventsWindow* view = DynamicEventsWindowInstance()) test::Screenshot(*view, "derived_primary.png");

  // Chart > Rising/Setting for the year 7000: the ephemeris does not reach it, and the user is told.
  w.Action("ChartRise")->trigger();
  ASSERT_TRUE(dialog.isVisible());
  for (int row = 0; row < methods->count(); ++row)
    if (methods->item(row)->data(Qt::UserRole).toInt() == 3) methods->setCurrentRow(row);
  ASSERT_EQ(methods->currentItem()->data(Qt::UserRole).toInt(), 3);
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 7000");
  boxes_->shown.clear();
  const int before = w.GetChartCount();
  dialog.findChild<QPushButton*>("OKButton")->click();
  EXPECT_EQ(w.GetChartCount(), before);
  bool said = false;
  for (const MessageRequest& m : boxes_->shown)
    said |= m.prompt == "Date for calculation is outside the range of the ephemeris." && m.title == "Cannot Calculate";
  EXPECT_TRUE(said);
  dialog.findChild<QPushButton*>("CancelButton")->click();

  // Chart > Export Charts as Fixed-Column Text: one line a selected chart, in a new file.
  w.SelectSingleChart(1);
  w.ChartList()->selectAll();
  ASSERT_EQ(w.GetChartSelCount(), w.GetChartCount());
  w.Action("ChartExportFixed")->trigger();
  w.Action("ChartExportFixed")->trigger();
  const std::string text = ReadFile(FolderPath(kFolderReports) + "ChartExport.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), w.GetChartCount()) << text;
  EXPECT_EQ(text.rfind("London 2000", 0), 0u) << text;
}

// Dynamic > Transits & Progressions, Directions to Radix by "Primary van Dam" for thirty years from
// the day of birth: the lines of the radix moment read the birth's date and time, every line's date,
// time and age tell one moment, and at that moment the directed point stands at its aspect to the
// radix point.
TEST_F(DerivedChartsStartTest, VanDamLinesAreDatedWhenTheyHappen) {
  std::string stop;
  InstallDynamicWindows();
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  PlaceRecord london;
  london.Place = "London";
  london.Country = "Britain (UK)";
  london.Zone = {0.0f, "GMT"};
  london.Latitude = 51.50853f;
  london.Longitude = 0.12574f;
  DefaultPlace() = london;
  test::CastThroughChartNew(w, {"Vera Test", "16 Dec 2026", "12:32", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* entry = DynamicEntryInstance();
  ASSERT_NE(entry, nullptr);
  for (int i = 1; i <= 17; ++i)
    if (entry->CheckDyn(i)) entry->CheckDyn(i)->setChecked(i == 7);
  entry->Dirns()->setCurrentIndex(entry->Dirns()->findData(7));
  ASSERT_EQ(entry->Dirns()->currentText(), "Primary van Dam");
  entry->ChartDate()->setText("16 Dec 2026");
  entry->OptionYear()->setChecked(true);
  entry->Period()->setText("30");
  entry->OKButton()->click();
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 20);
  if (DynamicEventsWindow* view = DynamicEventsWindowInstance()) test::Screenshot(*view, "derived_van_dam.png");

  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  auto column = [&](int type) {
    for (int k = 1; k <= layout.NumCols; ++k)
      if (layout.Cols[static_cast<std::size_t>(k)].Type == type) return k - 1;
    return -1;
  };
  const int date_col = column(11), time_col = column(12), age_col = column(15);
  ASSERT_GE(date_col, 0);
  ASSERT_GE(time_col, 0);
  ASSERT_GE(age_col, 0);
  const double birth = JulianDayAtTime(16, 12, 2026, 12 + 32 / 60.0);
  PrimaryVanDamClass& v = PrimaryVanDam();
  v.PD_InitializeRadix(CurrentChart(), ChartTable(CurrentChart()).LatitudeUsed);
  const AspectSet& aspects = AspectTables().Active;
  int at_birth = 0, later = 0;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const std::vector<std::string> cells = DynamicEventCells(report, i);
    ASSERT_GT(cells.size(), static_cast<std::size_t>(std::max({date_col, time_col, age_col})));
    const std::string& date = cells[static_cast<std::size_t>(date_col)];
    const std::string& time = cells[static_cast<std::size_t>(time_col)];
    const std::string& age = cells[static_cast<std::size_t>(age_col)];
    std::int16_t day = 0, month = 0, year = 0, calendar = 0, hour = 0, minute = 0, second = 0;
    bool failed = false;
    ParseDate(date, day, month, year, failed, calendar, false, 0, 0);
    ASSERT_FALSE(failed) << date;
    ParseTime(time, hour, minute, second, failed, false);
    ASSERT_FALSE(failed) << time;
    // The line's clock is in the zone in force then at London (British Summer Time in summer).
    const double shown = JulianDayAtTime(day, month, year, hour + minute / 60.0 + second / 3600.0) +
                         report.ZoneHoursAt(e.TrJulDay) / 24.0;
    EXPECT_NEAR(shown, e.TrJulDay, 1.5 / 86400) << "line " << i << ": " << date << " " << time;
    char expected_age[16];
    std::snprintf(expected_age, sizeof expected_age, "%.3f", (shown - birth) / kPrimaryYearLength);
    EXPECT_EQ(age, expected_age) << "line " << i << ": " << date << " " << time;
    const DynamicPoint* p = report.PointSet().DynP(e.TranPoint);
    const DynamicPoint* q = report.PointSet().RP(e.TrRaPoint);
    ASSERT_TRUE(p && q) << "line " << i;
    if (e.TrAspect == 1 && p->P1() == q->P1()) {
      // Each point meets its own radix place at the birth itself.
      EXPECT_EQ(date + " " + time + " " + age, "16 Dec 2026 12:32:00 pm 0.000") << p->FullName();
      ++at_birth;
      continue;
    }
    double angle = -1;
    for (int k = 1; k <= aspects.Count(); ++k)
      if (aspects.At(k)->ID == e.TrAspect) angle = aspects.At(k)->Angle;
    ASSERT_GE(angle, 0) << "line " << i;
    const double years = (e.TrJulDay + GetDeltaT(e.TrJulDay) - (birth + GetDeltaT(birth))) / kPrimaryYearLength;
    const double lon = v.DirectedLongitude(p->P1(), e.TrJulDay, years);
    EXPECT_NEAR(std::fabs(Norm180(lon - std::fabs(q->Longitude()))), angle, 0.0001)
        << "line " << i << ": " << p->FullName() << " aspect " << e.TrAspect << " " << date << " " << time;
    ++later;
  }
  EXPECT_EQ(at_birth, 12);
  EXPECT_GT(later, 20);
}

}  // namespace
}  // namespace hy
