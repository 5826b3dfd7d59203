// The local time of a dynamic report as a user meets it: the program started on a fresh
// HALCYRA_HOME with a default place, a chart cast through Chart > New, then Dynamic > Transits &
// Progressions (Shift+F3) for a year with the selection's defaults and View. Every line's date,
// time and zone, every month separator and every chart made from a line by View Chart is in the
// zone in force at that moment at the report's place: the atlas's zone history for a place the
// atlas finds by name, whether the selection follows daylight saving or not, and the zone kept
// with the place when the atlas does not know it. The calendar's days follow the same zone.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/atlas_program_run_test.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/main_settings.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/folders.h"

namespace hy {
namespace {
// The local date and clock of a moment in a zone, the seconds cut down as the event lines show them.
DateTimeRecord CutLocalMoment(double jd, float zone_hours) {
  double day = 0;
  int month = 1, year = 0;
  JulianDayToDate(jd - zone_hours / 24.0 + 1e-4 / 86400.0, day, month, year, false);
  const long seconds = static_cast<long>(std::floor((day - std::floor(day)) * 86400.0));
  DateTimeRecord local;
  SetDate(year, month, static_cast<int>(std::floor(day)), local);
  SetTime(static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), local);
  return local;
}

struct PlaceCase {
  const char* what;
  const char* place;
  const char* country;
  const char* latitude;
  const char* longitude;
  const char* zone;
  bool use_atlas;              // places looked up in the atlas, else in the place files
  bool auto_dst;               // the selection's "Auto DST"
  std::set<std::string> names;  // the zone names a year there reads
};

class ZoneInForceStartTest : public test::AtlasProgramRunTest {
 protected:
  void TearDown() override {
    if (CalendarWindow* c = CalendarWindowInstance()) delete c;
    delete DynamicEntryInstance();
    EventChartPageOpener() = nullptr;
    window_.reset();
    AtlasProgramRunTest::TearDown();
  }

  // A home whose settings hold the default place, then the program started on it.
  void StartAt(const PlaceCase& c) {
    window_.reset();
    ResetProgramRun();
    ResetFeatureHooks();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    const std::string settings = FolderPath(kFolderSettings) + "Halcyra9.ini";
    WriteIniString("Halcyra", "Place", c.place, settings);
    WriteIniString("Halcyra", "Country", c.country, settings);
    WriteIniString("Halcyra", "Latitude", c.latitude, settings);
    WriteIniString("Halcyra", "Longitude", c.longitude, settings);
    WriteIniString("Halcyra", "TimeZone", c.zone, settings);
    WriteIniString("Halcyra", "AutoTimezone", "0", settings);
    WriteIniString("Halcyra", "UseAtlas", c.use_atlas ? "-1" : "0", settings);
    ResetAtlasBindingForTests(atlas_);
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    ASSERT_EQ(TrimBlanks(DefaultPlace().Place), c.place);
    ASSERT_EQ(AtlasBinding().UseAtlas, c.use_atlas);
  }

  // The zone in force at a moment (universal time) at the default place, from the atlas's zone
  // history when the atlas finds the place by its name, else the place's own zone.
  static ZoneRecord InForce(double jd, int last_year = 2021) {
    const PlaceRecord& p = DefaultPlace();
    std::int16_t first = kNoAtlasZoneCode, second = kNoAtlasZoneCode;
    FindPlaceInAtlas(TrimBlanks(p.Place), TrimBlanks(p.Country), first, second, false);
    ZoneRecord zone = GetZoneAtDate(jd, first, second, last_year, p.Zone, p.Longitude);
    zone.ZoneAbbrev = TrimBlanks(zone.ZoneAbbrev);
    return zone;
  }

  // Chart > New with the default place, then Shift+F3 with the defaults for 1 Jan 2020, one year.
  DynamicEventsWindow* ViewYear2020(bool auto_dst) {
    test::CastThroughChartNew(*window_, {"Zone Client", "1 Jan 2000", "12:00", ""});
    EXPECT_GE(window_->GetChartCount(), 1);
    QAction* transits = window_->Action("DynTransits");
    EXPECT_EQ(transits->shortcut().toString(), "Shift+F3");
    transits->trigger();
    DynamicEntryDialog* dialog = DynamicEntryInstance();
    if (!dialog) return nullptr;
    EXPECT_TRUE(dialog->OptionReloc()->isChecked());
    EXPECT_TRUE(dialog->CheckDyn(12)->isChecked()) << "Stationary Points";
    dialog->ChartDate()->setText("1 Jan 2020");
    dialog->Period()->setText("1");
    dialog->OptionYear()->setChecked(true);
    dialog->AutoDST()->setChecked(auto_dst);
    dialog->OKButton()->click();
    return DynamicEventsWindowInstance();
  }
};

TEST_F(ZoneInForceStartTest, EveryLineSeparatorAndEventChartReadsTheZoneInForce) {
  const PlaceCase cases[] = {
      {"London, Auto DST unticked", "London", "England", "51N30", "0W07", "GMT +0:00", true, false, {"GMT", "BST"}},
      {"London, Auto DST ticked", "London", "England", "51N30", "0W07", "GMT +0:00", true, true, {"GMT", "BST"}},
      {"Adelaide of the atlas", "Adelaide", "Australia", "34S55", "138E35", "ACST -9:30", true, true,
       {"ACST", "ACDT"}},
      {"Adelaide of the place files", "Adelaide", "Australia", "34S55", "138E35", "ACST -9:30", false, true,
       {"ACST", "ACDT"}},
      // A country the atlas does not know (a state's abbreviation, "SA", is found as the state):
      // the place keeps its own zone.
      {"Adelaide, Ozland, unknown to the atlas", "Adelaide", "Ozland", "34S55", "138E35", "ACST -9:30", false, true,
       {"ACST"}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    StartAt(c);
    if (HasFatalFailure()) return;
    DynamicEventsWindow* view = ViewYear2020(c.auto_dst);
    ASSERT_NE(view, nullptr);
    DynamicReportClass& report = DynamicReport(0);
    ASSERT_GT(report.TranEvents(), 20);
    ASSERT_EQ(view->List()->count(), report.TranLines());

    // The layout's Date, Time (hh:mm:ss) and Zone columns.
    std::map<int, int> column;  // type -> cell index
    const auto& layout = DynamicColumnLayout();
    for (int k = 1; k <= layout.NumCols; ++k) column[layout.Cols[static_cast<std::size_t>(k)].Type] = k - 1;
    ASSERT_TRUE(column.count(11) && column.count(12) && column.count(14));

    std::set<std::string> names;
    int previous_month = 0, separators = 0;
    bool separated = false;
    std::vector<int> first_line_of_month;
    for (int line = 1; line <= report.TranLines(); ++line) {
      const int event = report.TrIndex(line);
      const QString shown = view->List()->item(line - 1)->text();
      if (event < 0) {
        EXPECT_TRUE(shown.trimmed().isEmpty()) << line;
        separated = true;
        ++separators;
        continue;
      }
      const double jd = report.Event(event).TrJulDay;
      const ZoneRecord zone = InForce(jd);
      names.insert(zone.ZoneAbbrev);
      const DateTimeRecord local = CutLocalMoment(jd, zone.ZoneHours);
      // The cells the line shows, each at its column.
      const std::vector<std::string> cells = DynamicEventCells(report, event);
      ASSERT_GT(static_cast<int>(cells.size()), column[14]) << shown.toStdString();
      const std::string where = "line " + std::to_string(line) + ": " + shown.toStdString();
      EXPECT_EQ(cells[static_cast<std::size_t>(column[14])], zone.ZoneAbbrev) << where;
      EXPECT_NE(shown.indexOf(QString::fromStdString(" " + zone.ZoneAbbrev)), -1) << where;
      const std::string date = DynamicDateText(local.Day, local.Month, local.Year);
      EXPECT_EQ(cells[static_cast<std::size_t>(column[11])], date) << where;
      EXPECT_NE(shown.indexOf(QString::fromStdString(date)), -1) << where;
      if (report.Event(event).TrTime)
        EXPECT_EQ(cells[static_cast<std::size_t>(column[12])],
                  FormatTime(local.Hour, local.Minute, local.Second, true, true, false))
            << where;
      // A separator stands exactly where the local month changes (no month passes without an event).
      if (previous_month) EXPECT_EQ(separated, local.Month != previous_month) << where;
      if (local.Month != previous_month) first_line_of_month.push_back(line);
      previous_month = local.Month;
      separated = false;
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(separators, 11);

    // View Chart on the first line of each month: the chart of the event's moment is cast in the
    // zone in force then, by its own name.
    std::vector<int> ids;
    EventChartPageOpener() = [&ids](int, const std::vector<int>& shown_ids) { ids = shown_ids; };
    for (int line : first_line_of_month) {
      const int event = report.TrIndex(line);
      ids.clear();
      view->List()->setCurrentRow(line - 1);
      view->ViewButton()->click();
      ASSERT_FALSE(ids.empty()) << "line " << line;
      const int slot = GetChartSlot(ids.back());
      ASSERT_TRUE(IsValidSlot(slot));
      const ChartDetails& d = ChartTable(slot).Record.Details;
      const ZoneRecord zone = InForce(report.Event(event).TrJulDay);
      const DateTimeRecord local = CutLocalMoment(report.Event(event).TrJulDay, zone.ZoneHours);
      EXPECT_FLOAT_EQ(d.Zone.ZoneHours, zone.ZoneHours) << "line " << line;
      EXPECT_EQ(TrimBlanks(d.Zone.ZoneAbbrev), zone.ZoneAbbrev) << "line " << line;
      EXPECT_EQ(std::vector<int>({d.Moment.Year, d.Moment.Month, d.Moment.Day, d.Moment.Hour, d.Moment.Minute}),
                std::vector<int>({local.Year, local.Month, local.Day, local.Hour, local.Minute}))
          << "line " << line;
    }
    EventChartPageOpener() = nullptr;
    view->close();
  }
}

// The calendar's days at the default place: each day box reads the zone in force at noon there,
// with its name (Adelaide's summer zone in December).
TEST_F(ZoneInForceStartTest, TheCalendarDaysFollowTheZoneInForce) {
  const PlaceCase cases[] = {
      {"Adelaide of the atlas", "Adelaide", "Australia", "34S55", "138E35", "ACST -9:30", true, true, {}},
      {"Adelaide of the place files", "Adelaide", "Australia", "34S55", "138E35", "ACST -9:30", false, true, {}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    StartAt(c);
    if (HasFatalFailure()) return;
    test::CastThroughChartNew(*window_, {"Calendar Client", "1 Jan 2000", "12:00", ""});
    window_->Action("mnuCalendar")->trigger();
    CalendarWindow* cal = CalendarWindowInstance();
    ASSERT_NE(cal, nullptr);
    const DynamicReportClass& report = DynamicReport(kCalendarRequestKind);
    QTRY_VERIFY_WITH_TIMEOUT(report.TranEvents() > 0 && !CalendarState().RunPlace.empty(), 60000);
    EXPECT_EQ(CalendarState().RunPlace, "Adelaide");
    // December 2026 and June 2026, day by day at noon.
    for (const int month : {12, 6}) {
      for (int day = 1; day <= 30; ++day) {
        const double noon = JulianDayAt0h(day, month, 2026) + 0.5;
        const ZoneRecord expected = InForce(noon, 2027);
        const ZoneRecord zone = CalendarZoneAt(noon);
        EXPECT_FLOAT_EQ(zone.ZoneHours, expected.ZoneHours) << day << "/" << month;
        EXPECT_EQ(TrimBlanks(zone.ZoneAbbrev), expected.ZoneAbbrev) << day << "/" << month;
        EXPECT_EQ(expected.ZoneAbbrev, month == 12 ? "ACDT" : "ACST");
      }
    }
    delete cal;
  }
}

}  // namespace
}  // namespace hy
