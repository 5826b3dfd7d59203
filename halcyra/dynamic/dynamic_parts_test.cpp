// The engine's building blocks: arcs and codes, the step test of an aspect, the point set, the
// stored request, extra-point files and ingresses of more than one house in a step.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/dynamic_setups.h"
#include "halcyra/dynamic/dynamic_validate.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/file_io.h"
#include "platform/record_io.h"
#include <filesystem>
#include "halcyra/subsidiary/subsidiary.h"
#include "tests/test_support.h"

namespace hy {
namespace {

TEST(DynamicArcs, DeclinationArcsFoldAtTheLimitAndNeverLoop) {
  struct Case { double d; int s; double limit, arc, expected; };
  const Case cases[] = {
      {20, 1, 23.44, 5, 21.88}, {20, -1, 23.44, 5, 15},   {25, 1, 23.44, 1, 24},
      {25, 1, 23.44, 3, 22},    {-20, -1, 23.44, 5, -21.88}, {10, 1, 23.44, 0, 10},
      {5, 1, 0, 3, 2},          {0, 1, 0, 3, 0},          {0, 1, 1e-9, 1e9, 0},     {20, 1, 23.44, 100, 20.64},
  };
  for (const Case& c : cases) {
    const double v = AddDeclinationArc(c.d, c.s, c.limit, c.arc);
    EXPECT_NEAR(v, c.expected, 1e-6) << c.d << " " << c.s << " " << c.limit << " " << c.arc;
  }
}

// Directed declinations move each point in the sense of its own motion in declination, latitude
// included: a retrograde Venus whose latitude climbs fast moves north although its longitude goes
// back (the case of a natal Venus at 6 Aq 13 R, latitude +1.90 rising 0.25 a day).
TEST(DynamicArcs, DirectedDeclinationsFollowThePointsOwnMotionInDeclination) {
  ResetChartTable();
  struct Case { int point; double lon, lat, lon_speed, lat_speed, decl, arc, expected; };
  const Case cases[] = {
      {6, 306.2219606, 1.9011605, -0.1302846, 0.2459511, -16.8774875, 7.775, -9.1024875},
      {5, 100.0, 0.0, 1.0, 0.0, 23.0, 5.0, 18.0},
      {7, 10.0, 1.0, 0.5, -0.3, 5.0, 2.0, 3.0},
  };
  ChartSlot& from = ChartTable(1);
  from.Obliquity = 23.44;
  from.ZodiacOffset = 0;
  for (const Case& c : cases) {
    from.Longitude[c.point] = c.lon;
    from.Latitude[c.point] = c.lat;
    from.LongitudeSpeed[c.point] = c.lon_speed;
    from.LatitudeSpeed[c.point] = c.lat_speed;
    from.Declination[c.point] = c.decl;
  }
  for (const Case& c : cases) {
    DirectDeclinations(c.arc, 1, 2);
    EXPECT_NEAR(ChartTable(2).Declination[c.point], c.expected, 1e-6) << "point " << c.point;
  }
  ResetChartTable();
}

TEST(DynamicArcs, MultiplierCodesAndPackedAngles) {
  EXPECT_EQ(ThousandsPart(2090.0), 2);
  EXPECT_EQ(ThousandsRemainder(2090.0), 90);
  EXPECT_EQ(ThousandsPart(-0.5), 0);
  EXPECT_EQ(MultiplierFromCode(3), -1.0);
  EXPECT_EQ(MultiplierFromCode(6), 0.0);
  EXPECT_EQ(CodeFromMultiplier(0.25), 0);
  EXPECT_EQ(CodeFromMultiplier(-0.5), 5);
}

TEST(DynamicStepTest, AspectCrossingsInAStep) {
  bool en, ex, lv;
  double ef, xf, lf, angle = 0;
  // A conjunction crossed between 359 and 1 degrees.
  AspectStepEvents(0, 0, 0, 359, 1, en, ef, ex, xf, lv, lf, angle);
  EXPECT_TRUE(ex);
  EXPECT_NEAR(xf, 0.5, 1e-9);
  // An opposition from 178 to 182: found although the folded values would miss it.
  AspectStepEvents(180, 0, 0, 178, 182, en, ef, ex, xf, lv, lf, angle);
  EXPECT_TRUE(ex);
  // A step that starts on the angle is not exact in that step.
  AspectStepEvents(90, 0, 0, 90, 92, en, ef, ex, xf, lv, lf, angle);
  EXPECT_FALSE(ex);
  // With orbs: the entering edge and the exact angle in one step.
  AspectStepEvents(90, 5, 5, 84, 91, en, ef, ex, xf, lv, lf, angle);
  EXPECT_TRUE(en);
  EXPECT_TRUE(ex);
  EXPECT_FALSE(lv);
  EXPECT_NEAR(ef, 1.0 / 7.0, 1e-9);
  EXPECT_EQ(angle, 90);
}

TEST(DynamicPointSetTest, GrowthTablesAndSecondPoints) {
  DynamicPointSet set;
  set.AddRadixUserPoint(kDynChartPoint, 3, 0, 100, 0, 0, 0, " Sun ", "Sun", "");
  EXPECT_EQ(set.RadixCapacity(), 11);
  for (int i = 0; i < 11; ++i) set.AddRadixUserPoint(kDynChartPoint, 1, 0, 0, 0, 0, 0, "Moon", "Mon", "");
  EXPECT_EQ(set.RadixCapacity(), 22);
  EXPECT_EQ(set.RP(1)->FullName(), "Sun");
  EXPECT_EQ(set.RP(0), nullptr);
  EXPECT_EQ(set.RP(13), nullptr);
  set.DynAlloc(20, false);
  set.DynAlloc(5, true);
  EXPECT_EQ(set.DynCapacity(), 20);
  set.SetPositionCount(12);
  EXPECT_EQ(set.PositionCount(), 12);
  EXPECT_NE(set.DynPos(2, 12), nullptr);
  EXPECT_EQ(set.DynPos(3, 1), nullptr);
  EXPECT_THROW(set.DynPos(0, 13), std::out_of_range);
  set.AddDynamicUserPoint(kDynMidpoint, 24, 3, 0, 0, 0, 0, "Vtx/Sun", "Vtx/Sun", "");
  EXPECT_EQ(set.GetDynP2(5, 1).P1(), 3);   // radix point 1
  EXPECT_EQ(set.GetDynP2(6, 1).P1(), 24);  // dynamic point 1
  EXPECT_EQ(set.DynP(1)->MaxDynPoint(), 24);
  EXPECT_EQ(set.DynP(1)->MinDynPoint(), 3);
  EXPECT_TRUE(set.DynP(1)->UsesAngle());
  set.SetNumDPs(4);
  set.ClearRadix();
  EXPECT_EQ(set.NumDPs(), 4);
  set.ClearDynamic();
  EXPECT_EQ(set.NumDPs(), 0);
}

TEST(DynamicRequestTest, StoredFormRoundTripsIn794Bytes) {
  DynamicRequestRecord r;
  r.StartDate = DateTimeRecord{-44, 3, 15, 0, 0, 0};
  r.Period = 3;
  r.OptDMY = JoinNibbles(2, 1);
  r.Placename = "London";
  r.TimeZoneMnemonic = "GMT";
  r.SelectionFiles[3] = "standard";
  r.EventFlags[12] = 3;
  r.EntryOptions = 5;
  r.ModAng = 1360;
  const auto bytes = StoreDynamicRequest(r);
  ASSERT_EQ(bytes.size(), kDynamicRequestStoredSize);
  DynamicRequestRecord back;
  ASSERT_TRUE(LoadDynamicRequest(bytes, back));
  EXPECT_EQ(back.StartDate.Year, -44);
  EXPECT_EQ(back.Placename, "London");
  EXPECT_EQ(back.SelectionFiles[3], "standard");
  EXPECT_EQ(back.EventFlags[12], 3);
  EXPECT_EQ(back.ModAng, 1360.0f);
  EXPECT_FALSE(LoadDynamicRequest(std::vector<std::uint8_t>(793), back));
  DynamicRequest(0) = back;
  DynamicRequestClass view;
  EXPECT_EQ(view.DMY(), 2);
  EXPECT_TRUE(view.UseNatal());
  EXPECT_TRUE(view.AutoDST());
  view.DynamicRequestType = 3;
  EXPECT_EQ(view.DRC(), nullptr);
  EXPECT_EQ(view.Period(), 0);
}

TEST(DynamicRunListTest, MergedRunsAndTheirCharts) {
  auto& list = DynamicRunList();
  list.resize(1);
  DynamicRunSettings a;
  a.RadixDynChartID = a.RadixPosChartID = 1;
  list.push_back(a);
  bool pos = true, rad = true;
  CheckMergedReportCharts(pos, rad);
  EXPECT_FALSE(pos);
  EXPECT_FALSE(rad);
  DynamicRunSettings b = a;
  b.RadixDynChartID = b.RadixPosChartID = 2;
  list.push_back(b);
  CheckMergedReportCharts(pos, rad);
  EXPECT_FALSE(pos);
  EXPECT_TRUE(rad);
  std::vector<DynamicRunSettings> copy;
  CopyDynamicSettingsList(copy);
  list.resize(1);
  EXPECT_EQ(copy.size(), 3u);
}

class DynamicFilesTest : public test::CalcTest {};

void WriteV2(const std::string& path, std::int16_t midpoints, std::int16_t fixed, int pairs_written,
             bool cusps) {
  std::vector<char> header(kExtraPointHeaderSize, 0);
  header[0] = 2;
  std::memcpy(&header[847], &midpoints, 2);
  std::memcpy(&header[849], &fixed, 2);
  if (cusps)
    for (int k = 0; k < 12; ++k) header[1106 + 2 * k] = header[1107 + 2 * k] = static_cast<char>(0xFF);
  std::ofstream out(path, std::ios::binary);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));
  for (int i = 0; i < pairs_written; ++i) {
    std::int16_t pair[2] = {3, static_cast<std::int16_t>(5 + i)};
    out.write(reinterpret_cast<const char*>(pair), 4);
  }
  for (int i = 0; i < fixed; ++i) {
    double v = 15.5 * (i + 1);
    out.write(reinterpret_cast<const char*>(&v), 8);
  }
}

TEST_F(DynamicFilesTest, ExtraPointFilesAreCheckedAgainstTheirLength) {
  const std::string good = (home() + "/good.erp"), bad = (home() + "/bad.erp");
  WriteV2(good, 2, 1, 2, true);
  WriteV2(bad, 500, 0, 2, false);  // claims 500 pairs, holds 2
  ExtraPointFile f;
  std::string error;
  ASSERT_TRUE(ReadExtraPointFile(good, f, error)) << error;
  EXPECT_EQ(f.Pairs.size(), 2u);
  ASSERT_EQ(f.Positions.size(), 1u);
  EXPECT_EQ(f.Positions[0], 15.5);
  EXPECT_EQ(f.Header.CuspFlags[11], -1);
  ExtraPointFile damaged;
  EXPECT_FALSE(ReadExtraPointFile(bad, damaged, error));
  EXPECT_NE(error.find("damaged"), std::string::npos);
  ExtraPointFile missing;
  EXPECT_FALSE(ReadExtraPointFile((home() + "/missing.erp"), missing, error));

  ResetChartTable();
  ChartSlot& slot = ChartTable(1);
  for (int k = 1; k <= 12; ++k) slot.Cusps[static_cast<std::size_t>(k)] = 30.0 * (k - 1);
  DynamicPointSet set;
  int count = 0;
  EXPECT_EQ(AddHouseCuspExtras(f.Header.CuspFlags, 1, set, true, 1, count), 12);
  EXPECT_EQ(set.RP(1)->FullName(), "1st House Cusp");
  EXPECT_EQ(set.RP(12)->Abbr(), "H12");
}

TEST_F(DynamicFilesTest, TwoHouseCuspsCrossedInOneStepGiveTwoIngresses) {
  ResetChartTable();
  ChartSlot& radix = ChartTable(1);
  InitDefaultChartRecord(radix.Record);
  radix.Record.Zodiac = 1;
  radix.Record.Coordinates = 1;
  for (int k = 1; k <= 12; ++k) radix.Cusps[static_cast<std::size_t>(k)] = 30.0 * (k - 1);
  radix.ChartId = 1;
  DynamicReportClass& report = DynamicReport(0);
  report.Clear();
  report.SetChartSlots(1, 1, 1, 1);
  const double jd1 = JulianDayAtTime(15, 4, 2025, 0), jd2 = jd1 + 40;  // the Sun from about 25 to 64 degrees
  report.SetPeriod(jd1 - 100, jd2 + 100, 2025);
  DynamicPointSet& set = report.PointSet();
  set.AddDynamicUserPoint(kDynChartPoint, 3, 0, 0, 0, 0, 0, "Sun", "Sun", "");
  set.SetPositionCount(1);
  DynamicDataClass data;
  data.SetMethod(17);
  data.FromTP = data.ToTP = 1;
  data.FPointT = data.LPointT = 3;
  int work = AllocTempChartSlot();
  ChartTable(work).Record = radix.Record;
  CalcDynamicPositions(set, true, jd1, data, 1, 0, work);
  CalcDynamicPositions(set, false, jd2, data, 1, 1, work);
  const double L0 = set.DynPos(0, 1)->Longitude, L1 = set.DynPos(1, 1)->Longitude;
  ASSERT_LT(L0, 30);
  ASSERT_GT(L1, 60);
  DynamicStep step{&report, &data, 0, 1, 40, jd2, work, 0};
  FindIngressHits(step, 1, 3, L0, L1, 1, 1, "H");
  FreeTempChartSlot(work);
  ASSERT_EQ(report.TranEvents(), 2);
  EXPECT_EQ(report.Event(1).TrRaPoint, 102);
  EXPECT_EQ(report.Event(2).TrRaPoint, 103);
  EXPECT_LT(report.Event(1).TrJulDay, report.Event(2).TrJulDay);
  EXPECT_NEAR(report.Event(1).TranPos, 30, 1e-9);
  report.Clear();
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

class DynamicMoonTest : public test::CalcTest {
 protected:
  void SetUp() override {
    test::CalcTest::SetUp();
    ResetChartTable();
    ChartSlot& radix = ChartTable(1);
    radix.Record.Zodiac = 1;
    for (int k = 1; k <= 12; ++k) radix.Cusps[static_cast<std::size_t>(k)] = 30.0 * (k - 1);
    report_.Clear();
    report_.SetChartSlots(1, 1, 1, 1);
    report_.SetPeriod(1000.0, 1010.0, 2000);
    for (int p = 1; p <= 12; ++p) report_.PointSet().AddDynamicUserPoint(kDynChartPoint, p, 0, 0, 0, 0, 0, "", "", "");
    step_ = DynamicStep{&report_, nullptr, 0, 1, 1.0, 1001.0, 0, 0};
  }
  void TearDown() override {
    SetDynamicServices({});
    test::CalcTest::TearDown();
  }
  DynamicReportClass report_;
  DynamicStep step_;
};

TEST_F(DynamicMoonTest, VoidOfCourseSearchEndsAndKeepsAVoidUnderWayAtTheStart) {
  int calls = 0;
  DynamicServices services;
  // A search that keeps answering the same period, which began before the report.
  services.FindVoidOfCourse = [&](double, int, int& partner, int& aspect, double& moon, double& partner_lon,
                                  double& start, double& ingress, double& end) {
    ++calls;
    partner = 7;
    aspect = 4;
    moon = 29.5;
    partner_lon = 299.5;
    start = 999.8;
    ingress = 30.0;
    end = 1000.4;
    return true;
  };
  SetDynamicServices(services);
  step_.JD2 = 1001.0;  // the first step of the period
  FindVoidOfCourseEvents(step_, 2, 1000.0, 365.24, 1.0, 1.0);
  EXPECT_LT(calls, 10);
  ASSERT_EQ(report_.TranEvents(), 1);  // the end line only: the start lies before the period
  EXPECT_EQ(report_.Event(1).TrEventSym, 'S');
  EXPECT_EQ(report_.Event(1).TrRaPoint, 202);
  EXPECT_DOUBLE_EQ(report_.Event(1).TrJulDay, 1000.4);
}

TEST_F(DynamicMoonTest, EclipseLinesNameTheLuminaryAtTheEclipsesOwnPlace) {
  DynamicServices services;
  services.FindEclipseInRange = [](double a, double b, bool& found, int& kind, double& jd) {
    found = a <= 1000.75 && 1000.75 <= b;
    kind = 2;
    jd = 1000.75;
  };
  SetDynamicServices(services);
  FindEclipseEvents(step_, 100.0, 101.0, 2, 1000.0, 365.24, 1.0, 1.0);
  ASSERT_EQ(report_.TranEvents(), 1);
  const DynamicEvent& e = report_.Event(1);
  EXPECT_EQ(e.TrEventSym, 'O');
  EXPECT_EQ(e.TranPoint, 1);  // the Moon's trailing point
  EXPECT_EQ(e.TrRaPoint, 1);
  // Opposite the Sun of the eclipse moment (swetest -bj1000.75 -ut: 150.0824), not the Sun the
  // step's charts hold.
  EXPECT_NEAR(e.TranPos, 330.0824, 1e-4);
  EXPECT_EQ(e.TrRaPos, -999.0);
  // In a progressions pass the window is mapped by the method's rate: one ephemeris day a year.
  report_.Clear();
  for (int p = 1; p <= 12; ++p) report_.PointSet().AddDynamicUserPoint(kDynChartPoint, p, 0, 0, 0, 0, 0, "", "", "");
  report_.SetPeriod(900.0, 2000.0, 2000);
  step_.DT = 365.24219907;
  step_.JD2 = 1000.0 + 365.24219907;
  FindEclipseEvents(step_, 100.0, 101.0, 6, 1000.0, 365.24219907, 1.0, 1.0 / 365.24219907);
  ASSERT_EQ(report_.TranEvents(), 1);
  EXPECT_NEAR(report_.Event(1).TrJulDay, 1000.0 + 0.75 * 365.24219907, 1e-6);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The event list's columns: the defaults, a stored layout, and stored layouts the table cannot hold.
class DynamicColumnsTest : public test::TempHomeTest {};

TEST_F(DynamicColumnsTest, DefaultsStoredLayoutsAndLayoutsThatDoNotFit) {
  const std::string file = home() + "dyncols.ini";
  InitDynRepColumns(false, false, file);
  const int expected[] = {4, 52, 82, 130, 163, 213, 293, 373, 413, 463, 533, 603};
  ASSERT_EQ(DynamicColumnLayout().NumCols, 11);
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(DynamicColumnLayout().Cols[static_cast<std::size_t>(c)].Left, expected[c - 1]);
  InitDynRepColumns(true, true, file);
  EXPECT_EQ(DynamicColumnLayout().NumCols, 13);
  EXPECT_EQ(DynamicColumnLayout().Cols[13].Type, 23);

  auto write = [&](int count, int last_type) {
    std::ofstream out(file, std::ios::trunc);
    out << "[Columns ]\n";
    for (int c = 1; c <= count; ++c)
      out << "ColWidth" << c << "=" << 10 * c << "\nColTypes" << c << "=" << (c == count ? last_type : 2) << "\n";
  };
  write(5, 14);
  InitDynRepColumns(false, false, file);
  EXPECT_EQ(DynamicColumnLayout().NumCols, 5);
  EXPECT_EQ(DynamicColumnLayout().Cols[5].Left, 50);
  EXPECT_EQ(DynamicColumnLayout().Cols[6].Left, 90);  // type 14 is 40 wide
  const struct { int count, last_type; } unusable[] = {{25, 2}, {30, 2}, {5, 24}, {5, -1}};
  for (const auto& u : unusable) {
    write(u.count, u.last_type);
    InitDynRepColumns(false, false, file);
    EXPECT_EQ(DynamicColumnLayout().NumCols, 11) << u.count << " " << u.last_type;
    EXPECT_EQ(DynamicColumnLayout().Cols[12].Left, 603);
  }
}

// The layout the window leaves is what the next run reads: the variant's section only, and the
// window width; an unwritable file is reported and leaves the old one as it was.
TEST_F(DynamicColumnsTest, WrittenLayoutIsReadBackAndOnlyTheLastVariantIsKept) {
  const std::string file = home() + "dyncols.ini";
  InitDynRepColumns(true, false, file);
  DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  ASSERT_EQ(layout.NumCols, 12);
  layout.Cols[2].Left = 60;  // a widened first column
  std::string error;
  ASSERT_TRUE(WriteDynRepColumns(true, false, 9600, error, file)) << error;
  EXPECT_EQ(ReadIniNumber("Halcyra", "DynViewWidth", -1.0, file), 9600);
  EXPECT_EQ(ReadIniNumber("Columns R", "ColWidth2", -1.0, file), 60);
  EXPECT_EQ(ReadIniNumber("Columns R", "ColTypes12", -1.0, file), 22);
  layout = DynamicColumnLayoutRecord{};
  InitDynRepColumns(true, false, file);
  EXPECT_EQ(DynamicColumnLayout().NumCols, 12);
  EXPECT_EQ(DynamicColumnLayout().Cols[2].Left, 60);
  EXPECT_EQ(DynamicColumnLayout().Cols[12].Type, 22);
  // An ordinary report after the merged one takes the defaults.
  InitDynRepColumns(false, false, file);
  EXPECT_EQ(DynamicColumnLayout().Cols[2].Left, 52);

  // Columns all hidden: no column keys, so the next run has the defaults again.
  DynamicColumnLayout().NumCols = 0;
  ASSERT_TRUE(WriteDynRepColumns(false, false, 9000, error, file)) << error;
  InitDynRepColumns(false, false, file);
  EXPECT_EQ(DynamicColumnLayout().NumCols, 11);

  // A title click sorts by the column's own order; columns without one sort by date.
  const struct { int type, key; } keys[] = {{7, 1}, {1, 0}, {17, 0}, {20, 0}, {22, 0}, {23, 0}, {3, 6},
                                            {6, 3}, {10, 5}, {18, 7}, {21, 8}, {-1, 0}, {24, 0}};
  for (const auto& k : keys) EXPECT_EQ(DynamicColumnSortKey(k.type), k.key) << k.type;

  const std::string missing = home() + "no such folder/dyncols.ini";
  EXPECT_FALSE(WriteDynRepColumns(false, false, 9000, error, missing));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// Saved selections: the older layouts upgraded, records saved, read, deleted, and a write that
// does not finish leaving the old file whole.
class DynamicSetupsTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    SetFolderPath(kFolderSettings, home());
    DynamicServices services;
    services.ShowMessage = [this](const std::string& text, const std::string&) { messages_.push_back(text); };
    SetDynamicServices(services);
  }
  void TearDown() override {
    SimulateCrashBeforeRename(false);
    SetDynamicServices({});
    TempHomeTest::TearDown();
  }
  std::int64_t Size() { return static_cast<std::int64_t>(std::filesystem::file_size(DynamicSetupFile(0))); }
  std::vector<std::string> messages_;
};

TEST_F(DynamicSetupsTest, OlderLayoutsAreUpgraded) {
  // Two version-1 records.
  std::string v1;
  for (int n = 1; n <= 2; ++n) {
    RecordWriter w;
    w.I16(1);
    w.FixedText("Setup " + std::to_string(n), 40);
    w.FixedText("1.1.2025", 14);
    w.I16(static_cast<std::int16_t>(n));
    w.I16(3);
    w.Bool16(false);
    // Older files kept the eclipse box as a true/false word at index 12.
    for (int f = 0; f < 16; ++f) w.I16(f == 0 || f == 12 ? -1 : 0);
    w.Single(2360);
    for (int f = 0; f < 8; ++f) w.FixedText(f == 0 ? "allpoint" : "", 8);
    w.I16(4);
    w.I16(2);
    w.FixedText("", 128);
    v1 += w.Take();
  }
  ASSERT_EQ(v1.size(), 588u);
  WriteFile("dynsetup.fil", v1);
  std::vector<std::pair<std::string, int>> list;
  bool failed = true;
  ListDynamicSetups(list, 0, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(Size(), 1740);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].first, "Setup 2");
  DynamicSetupRecord r;
  ReadDynamicSetup(2, 0, r, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(r.PeriodValue, 2);
  EXPECT_EQ(r.SetupFiles[0], "allpoint");
  EXPECT_EQ(r.SetupProgMethod, 4);
  EXPECT_FLOAT_EQ(r.SetupModAng, 2360);
  EXPECT_EQ(r.SetupFlags[12], 1) << "eclipses on, void-of-course Moon off";

  // One unversioned record: through version 1 to version 2; its method codes (spaces) read as 1.
  std::string v0;
  {
    RecordWriter w;
    w.FixedText("Old", 40);
    w.FixedText("", 14);
    w.I16(6);
    w.I16(2);
    w.Bool16(true);
    for (int f = 0; f < 16; ++f) w.I16(0);
    w.Single(360);
    for (int f = 0; f < 5; ++f) w.FixedText(f == 1 ? "radix" : "", 8);
    v0 = w.Take();
  }
  ASSERT_EQ(v0.size(), 136u);
  WriteFile("dynsetup.fil", v0);
  ListDynamicSetups(list, 0, failed);
  EXPECT_EQ(Size(), 870);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, "Old");
  ReadDynamicSetup(1, 0, r, failed);
  EXPECT_EQ(r.SetupFiles[1], "radix");
  EXPECT_TRUE(r.Relocated);
  EXPECT_EQ(r.SetupProgMethod, 1);
}

// A setup file that is there but cannot be read is said so, naming it; it is not an empty list.
TEST_F(DynamicSetupsTest, AnUnreadableSetupFileIsReported) {
  WriteFile("dynsetup.fil", std::string(870, ' '));
  SimulateUnreadableFile(DynamicSetupFile(0));
  std::vector<std::pair<std::string, int>> list = {{"left over", 1}};
  bool failed = false;
  ListDynamicSetups(list, 0, failed);
  SimulateUnreadableFile("");
  EXPECT_TRUE(failed);
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(DynamicSetupFile(0)), std::string::npos) << messages_[0];
  // A file that is simply missing holds no setups, and nothing is said.
  ListDynamicSetups(list, 1, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(messages_.size(), 1u);
}

// Bytes that are no saved selections (a damaged file, whose first word is neither 1 nor 2) are not
// taken for the unversioned layout and converted: the file stays byte for byte, its entries are
// listed, and reading one is refused with the read error, the record asked for left untouched.
TEST_F(DynamicSetupsTest, ADamagedFileIsRefusedAndLeftAsItIs) {
  std::mt19937 random(16110);
  std::string bytes(1740, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  bytes[0] = '\x35';
  bytes[1] = '\x9A';
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "dynsetup.fil" : "ephsetup.fil");
    WriteFile(mode == 0 ? "dynsetup.fil" : "ephsetup.fil", bytes);
    messages_.clear();
    std::vector<std::pair<std::string, int>> list;
    bool failed = true;
    ListDynamicSetups(list, mode, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(ReadFile(DynamicSetupFile(mode)), bytes) << "the file was rewritten";
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, "(damaged entry 1)");
    for (int n = 1; n <= 2; ++n) {
      DynamicSetupRecord r;
      r.SetupName = "as it was";
      r.PeriodValue = 1;
      ReadDynamicSetup(n, mode, r, failed);
      EXPECT_TRUE(failed);
      EXPECT_EQ(r.SetupName, "as it was");
      EXPECT_EQ(r.PeriodValue, 1);
    }
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].rfind("Unable to read this dynamic setup.\n\n", 0), 0u) << messages_[0];
    EXPECT_EQ(ReadFile(DynamicSetupFile(mode)), bytes);
  }
}

// One field that no saved selection holds makes the record unreadable; the sound record beside it
// still reads. An older file with one such record is not converted.
TEST_F(DynamicSetupsTest, ARecordWithAnImpossibleFieldIsRefused) {
  DynamicSetupRecord sound;
  sound.SetupName = "Sound";
  sound.StartText = "1 Mar 2020";
  sound.PeriodValue = 2;
  sound.SetupFlags[0] = -1;
  sound.SetupFlags[12] = 3;
  const std::string good = StoreDynamicSetup(sound);
  auto put_word = [](std::string& r, std::size_t at, std::int16_t w) {
    r[at] = static_cast<char>(w & 0xFF);
    r[at + 1] = static_cast<char>((w >> 8) & 0xFF);
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const std::vector<Case> cases = {
      {"layout mark", [&](std::string& r) { put_word(r, 0, 7); }},
      {"name", [](std::string& r) { r[5] = '\x01'; }},
      {"start date", [](std::string& r) { r[44] = '\x1B'; }},
      {"relocated word", [&](std::string& r) { put_word(r, 60, 5); }},
      {"a switch", [&](std::string& r) { put_word(r, 62 + 2 * 3, 9); }},
      {"the eclipse code", [&](std::string& r) { put_word(r, 62 + 2 * 12, 4); }},
      {"angle", [&](std::string& r) { std::memcpy(&r[94], &nan, 4); }},
      {"a selection file", [](std::string& r) { r[98 + 80 * 5 + 2] = '\x02'; }},
      {"daylight-saving word", [&](std::string& r) { put_word(r, 742, 300); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    c.damage(bad);
    WriteFile("dynsetup.fil", good + bad);
    messages_.clear();
    DynamicSetupRecord r;
    bool failed = true;
    ReadDynamicSetup(1, 0, r, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(r.SetupName, "Sound");
    ReadDynamicSetup(2, 0, r, failed);
    EXPECT_TRUE(failed);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Unable to read this dynamic setup.", 0), 0u) << messages_[0];
  }

  // Two unversioned records, the second with a switch word no file holds: no conversion.
  std::string v0;
  for (int n = 0; n < 2; ++n) {
    RecordWriter w;
    w.FixedText("Old " + std::to_string(n), 40);
    w.FixedText("", 14);
    w.I16(6);
    w.I16(2);
    w.Bool16(true);
    for (int f = 0; f < 16; ++f) w.I16(n == 1 && f == 4 ? 512 : 0);
    w.Single(360);
    for (int f = 0; f < 5; ++f) w.FixedText("", 8);
    v0 += w.Take();
  }
  WriteFile("dynsetup.fil", v0);
  std::vector<std::pair<std::string, int>> list;
  bool failed = true;
  ListDynamicSetups(list, 0, failed);
  EXPECT_EQ(ReadFile(DynamicSetupFile(0)), v0);
  EXPECT_TRUE(list.empty()) << "272 bytes hold no whole record of the current layout";
}

TEST_F(DynamicSetupsTest, SaveDeleteAndAnInterruptedWrite) {
  int saved = 0;
  bool failed = false;
  for (int n = 1; n <= 4; ++n) {
    DynamicSetupRecord r;
    r.SetupName = "  Selection " + std::to_string(n) + " ";
    r.SetupFiles[0] = n == 3 ? "../../etc/passwd" : "allpoint";
    SaveDynamicSetup(r, 0, saved, 0, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(saved, n);
  }
  EXPECT_EQ(Size(), 4 * 870);
  DynamicSetupRecord r;
  ReadDynamicSetup(3, 0, r, failed);
  EXPECT_EQ(r.SetupName, "Selection 3");
  EXPECT_EQ(r.SetupFiles[0], "");  // a path is never taken as a selection file

  DeleteDynamicSetup(2, 0, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(Size(), 3 * 870);
  std::vector<std::pair<std::string, int>> list;
  ListDynamicSetups(list, 0, failed);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].first, "Selection 3");
  EXPECT_EQ(list[1].second, 2);

  const std::string before = ReadFile(DynamicSetupFile(0));
  SimulateCrashBeforeRename(true);
  DeleteDynamicSetup(1, 0, failed);
  EXPECT_TRUE(failed);
  SaveDynamicSetup(r, 0, saved, 0, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(saved, 0);
  SimulateCrashBeforeRename(false);
  EXPECT_EQ(ReadFile(DynamicSetupFile(0)), before);
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back().rfind("Unable to save this dynamic setup.", 0), 0u);

  // An angle that could not be read is not saved.
  SaveDynamicSetup(r, 0, saved, 1, failed, false);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(std::filesystem::exists(DynamicSetupFile(1)));
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The selection dialog's state made into a request: periods, the method check, the flag codes.
TEST(DynamicValidateTest, PeriodsMethodsAndFlags) {
  std::vector<std::string> messages;
  DynamicServices services;
  services.ShowMessage = [&](const std::string& text, const std::string& title) { messages.push_back(title + ": " + text); };
  SetDynamicServices(services);
  DynamicEntryView entry;
  entry.ChartDate = "1.1.2025";
  entry.TimezoneEntry = "0";
  entry.Latitude = "51N30";
  entry.Longitude = "0W07";
  entry.Placename = " London ";
  entry.CheckDyn[1] = entry.CheckDynEnabled[1] = true;
  entry.CheckDyn[13] = entry.CheckDyn[17] = true;
  const struct { const char* text; int period; bool ok; } periods[] = {
      {"2.5", 2, true}, {"3.5", 4, true}, {"-7", -7, true}, {"0", 0, false}, {"abc", 0, false},
      {"40000", 0, false}, {"-99999", 0, false}};
  for (const auto& c : periods) {
    DynamicRequestRecord r;
    r.Period = 11;
    entry.Period = c.text;
    messages.clear();
    bool failed = false;
    ValidateDynamicRequest(entry, r, failed);
    EXPECT_EQ(failed, !c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(r.Period, c.period) << c.text;
      EXPECT_EQ(r.Placename, "London");
      EXPECT_EQ(r.EventFlags[12], 3);
    } else {
      EXPECT_EQ(r.Period, 11) << c.text;
      ASSERT_EQ(messages.size(), 1u) << c.text;
      EXPECT_EQ(messages[0].rfind("Invalid Period: ", 0), 0u) << messages[0];
      EXPECT_EQ(entry.Focus, "Period");
    }
  }
  // A ticked but disabled method does not count; the record is still completed.
  entry.Period = "1";
  entry.CheckDynEnabled[1] = false;
  entry.CheckDyn[10] = entry.CheckDynEnabled[10] = true;
  entry.MultiplierTag = 2;
  DynamicRequestRecord r;
  bool failed = false;
  messages.clear();
  ValidateDynamicRequest(entry, r, failed);
  EXPECT_TRUE(failed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Cannot Generate Report: ", 0), 0u);
  EXPECT_NE(r.EventFlags[9], 0);
  EXPECT_EQ(r.EventFlags[0], 0);
  EXPECT_FLOAT_EQ(r.ModAng, 2360);
  SetDynamicServices({});

  int selected = 5;
  SelectComboByItemData({1, 4, 4, 7}, selected, 4);
  EXPECT_EQ(selected, 1);
  SelectComboByItemData({1, 4}, selected, 9);
  EXPECT_EQ(selected, 1);
  SelectComboByItemData({}, selected, 1);
  EXPECT_EQ(selected, 1);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The method cell of a line names the run's methods: a converse, precession-corrected double solar
// arc direction to a natal radix, a transit to the radix, a station of the transits pass.
TEST(DynamicLineCellsTest, MethodTextsAndTabSeparatedCells) {
  ResetChartTable();
  ChartSlot& radix = ChartTable(1);
  radix.Clear();
  InitDefaultChartRecord(radix.Record);
  radix.Record.ChartType = ChartType::kNatal;
  radix.ChartId = 1;
  auto& runs = DynamicRunList();
  runs.assign(2, DynamicRunSettings{});
  runs[1].Request.EventFlags[14] = -1;
  runs[1].Request.EventFlags[15] = -1;
  runs[1].Request.DirnMethod = 1;
  runs[1].Request.ModAng = static_cast<float>(CodeFromMultiplier(2) * 1000 + 360);
  DynamicReportClass report;
  report.SetChartSlots(1, 1, 1, 1);
  report.StoreTransits(1, 1, 1, "X", 10, false, true, 100, false, true, 1, 4, 2460700.5, 7);
  report.StoreTransits(1, 1, 1, "X", 10, false, true, 100, false, true, 1, 4, 2460700.5, 1);
  report.StoreTransits(1, -1, 0, "D", 10, false, true, -999, false, false, 1, 0, 2460700.5, 8);
  EXPECT_EQ(DynamicMethodText(report, 1, 3), "cpSax2-Na");
  EXPECT_EQ(DynamicMethodText(report, 2, 3), "cpTr-Na");
  EXPECT_EQ(DynamicMethodText(report, 3, 3), "cpTr");
  runs[1].Request.EventFlags[14] = runs[1].Request.EventFlags[15] = 0;
  EXPECT_EQ(DynamicMethodText(report, 2, 3), "Tr-Na");

  DynamicColumnLayout().NumCols = 3;
  DynamicColumnLayout().Cols[1].Type = 7;   // E/X/L
  DynamicColumnLayout().Cols[2].Type = 10;  // Type1-Type2
  DynamicColumnLayout().Cols[3].Type = 19;  // Pos 2
  EXPECT_EQ(FormatDynamicEventLine(report, 2), "(X)\tTr-Na\t10°Cn00'");
  EXPECT_EQ(FormatDynamicEventLine(report, 3), "(D)\tTr\t");  // a station has no second position
  EXPECT_EQ(FormatDynamicEventLine(report, -1), "");
  DynamicRunList().assign(1, DynamicRunSettings{});
  ResetChartTable();
}

// A report merged from runs on two radix charts: each line's age and radix type come from the
// chart of the run that found it, not from the radix chart of the last run.
TEST(DynamicLineCellsTest, MergedRunsTakeAgeAndRadixTypeFromTheirOwnChart) {
  ResetChartTable();
  struct Radix { int id; std::uint8_t type; std::int16_t year; };
  const Radix charts[] = {{1, ChartType::kNatal, 2000}, {2, ChartType::kReturn, 2020}};
  auto& runs = DynamicRunList();
  runs.assign(1, DynamicRunSettings{});
  DynamicReportClass report;
  for (const Radix& c : charts) {
    ChartSlot& slot = ChartTable(c.id);
    slot.Clear();
    InitDefaultChartRecord(slot.Record);
    slot.Record.ChartType = c.type;
    slot.Record.Details.Moment = DateTimeRecord{c.year, 1, 1, 0, 0, 0};
    slot.Record.Details.Zone.ZoneHours = 0;
    slot.ChartId = c.id;
    runs.emplace_back();
    runs.back().RadixDynChartID = runs.back().RadixPosChartID = c.id;
    report.SetChartSlots(c.id, c.id, c.id, c.id);
    // One transit per run, ten years after the first chart's moment.
    report.StoreTransits(1, 1, 1, "X", 10, false, true, 100, false, true, 1, 4,
                         JulianDayAtTime(1, 1, 2000, 0) + 10 * 365.24219907, 1);
  }
  DynamicColumnLayout().NumCols = 2;
  DynamicColumnLayout().Cols[1].Type = 10;  // Type1-Type2
  DynamicColumnLayout().Cols[2].Type = 15;  // Age Yrs
  const std::string return_type(ChartTypeName(ChartType::kReturn).substr(0, 2));
  EXPECT_EQ(FormatDynamicEventLine(report, 1), "Tr-Na\t10.000");
  EXPECT_EQ(FormatDynamicEventLine(report, 2), "Tr-" + return_type + "\t-10.000");
  DynamicRunList().assign(1, DynamicRunSettings{});
  ResetChartTable();
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// An event's clock is cut down to the second, never rounded: 14:05:59.9 is still 14:05 in the short
// column and 14:05:59 in the long one, and 23:59:59.8 keeps its own date. The time shown is the
// refined moment, which lies one second after the middle of the last half-second bracket.
TEST(DynamicLineMoment, EventTimesAreCutDownToTheSecond) {
  DynamicReportClass report;
  report.Clear();
  report.SetZoneContext(false, "", "", 0.0, 2026, ZoneRecord{0.0f, "GMT"});
  const double day = JulianDayAtTime(17, 12, 2026, 0);
  report.StoreTransits(1, 1, 1, "X", 10, false, true, 10, false, true, 1, 1, day + (14 * 3600 + 5 * 60 + 59.9) / 86400, 1);
  report.StoreTransits(1, 1, 1, "X", 10, false, true, 10, false, true, 1, 1, day + (86400 - 0.2) / 86400, 1);
  ASSERT_EQ(report.TranEvents(), 2);
  EXPECT_EQ(DynamicEventTime(report, 1, false), "2:05p");
  EXPECT_EQ(DynamicEventTime(report, 1, true), "02:05:59 pm");
  EXPECT_EQ(DynamicEventTime(report, 2, true), "11:59:59 pm");
  EXPECT_EQ(DynamicEventDate(report, 2), DynamicDateText(17, 12, 2026));
}

}  // namespace
}  // namespace hy
