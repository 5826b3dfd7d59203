#pragma once
// Fixture of the report tests: the engine with the standard ephemeris, the glyphs and fonts of the
// wheel services, the standard aspect set, a fresh report buffer and the London chart of
// 2000-01-01 12:00 UT.
#include <string>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/stations.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/reports/dignity_engine.h"
#include "halcyra/reports/firdaria.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/wheel/wheel_services.h"

namespace hy::test {

class ReportTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    InitWheelServices(WheelStartSettings{});
    ResetAspectTables();
    ResetReportLineBuffer();
    ResetReportState();
    ReportStyleSwitches() = ReportStyle{};
    SetDurationTextFunction([](double d, int f) { return DurationText(d, f != 0); });
    // The planets, nodes and angles, as the shipped "plan&ch" selection lists them.
    PointSelection& sel = PointSelections().DisplayedPoints;
    sel = PointSelection{};
    for (int p : {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 22, 23}) sel.Set(p, 1, true);
  }
  void TearDown() override {
    SetDurationTextFunction({});
    ResetReportLineBuffer();
    ResetReportState();
    ResetWheelServices();
    ResetAngleFormatSettings();
    ResetPointSelections();
    ResetChartTable();
    CalcTest::TearDown();
  }
  // The shipped dignity tables and almuten schemes: the program data folder is the source tree's,
  // and the Settings folder holds the default rulership sets.
  void UseShippedDignityTables() {
    SetFolderPath(kFolderProgram, SourceDataDir());
    const std::string rulers = WriteFile("Settings/rulers2.fil", ReadFile(SourceDataDir() + "defaults/Settings/rulers2.fil"));
    SetFolderPath(kFolderSettings, rulers.substr(0, rulers.size() - std::string("rulers2.fil").size()));
    ResetDignityTableCache();
  }
  // 2000-01-01 12:00 UT at London, 0°07'W 51°30'N.
  static int CastLondon(const std::string& name = "London 2000", int hour = 12) {
    ChartRecord r;
    r.ChartType = r.Method = 1;
    r.Details.Name = name;
    r.Details.Place = "London";
    r.Details.Country = "England";
    SetDate(2000, 1, 1, r.Details.Moment);
    SetTime(hour, 0, 0, r.Details.Moment);
    r.Details.Longitude = static_cast<float>(7.0 / 60.0);
    r.Details.Latitude = 51.5f;
    r.Zodiac = 1;
    r.HouseSystem = 5;
    r.Coordinates = 1;
    return CalcAndStoreChart(r, "", {}, "", 0, 0, 0);
  }
  // The cells of row r joined as they are drawn.
  static std::string RowText(int r) {
    const ReportLineBufferRecord& b = ReportLineBuffer();
    std::string out;
    for (int c = b.RowStart[r]; c < b.RowEnd(r); ++c) out += b.CellText[c];
    return out;
  }
  static std::string AllText() {
    std::string out;
    for (int r = 1; r <= ReportLineBuffer().RowCount; ++r) out += RowText(r) + "\n";
    return out;
  }
};

}  // namespace hy::test
