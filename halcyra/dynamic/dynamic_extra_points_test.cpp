// Fixed stars, Arabic parts, asteroids and house cusps as points of a dynamic report, against the
// ephemeris program's own positions; the cells of an event line with glyphs and colours; the charts
// of progressed and directed events.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_point_files.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

constexpr int kTenBodies[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};

bool HaveSwetest() { return std::system("swetest -h >/dev/null 2>&1") == 0; }

// The ephemeris program's tropical longitude of a body ("0" Sun, "D" Chiron, "f -xfRegulus" a star).
double Swetest(const std::string& body, double jd_ut) {
  char cmd[300];
  std::snprintf(cmd, sizeof cmd, "swetest -bj%.8f -ut -p%s -fl -head -edir/usr/share/libswe/ephe 2>/dev/null",
                jd_ut, body.c_str());
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
  double value = NAN;
  if (pipe && std::fscanf(pipe.get(), "%lf", &value) != 1) value = NAN;
  return value;
}

// The moment in [lo, hi] at which body's longitude reaches `target` (a function of time).
template <typename Target>
double Bisect(const std::string& body, Target target, double lo, double hi) {
  double flo = Norm180(Swetest(body, lo) - target(lo));
  for (int i = 0; i < 60 && (hi - lo) * 86400.0 > 0.1; ++i) {
    const double mid = (lo + hi) / 2;
    const double fm = Norm180(Swetest(body, mid) - target(mid));
    if ((fm > 0) == (flo > 0)) {
      lo = mid;
      flo = fm;
    } else {
      hi = mid;
    }
  }
  return (lo + hi) / 2;
}

double Jd(int y, int mo, int d, int h, int mi, int s) { return JulianDayAtTime(d, mo, y, h + mi / 60.0 + s / 3600.0); }

// An extra-point selection as the editor writes it (version 2).
void WriteSelection(const std::string& path, const std::string& stars, const std::string& parts,
                    const std::string& asteroids, const std::vector<std::pair<int, int>>& pairs,
                    const std::vector<double>& fixed, bool cusps, const std::string& bodies = "") {
  std::vector<char> h(kExtraPointHeaderSize, 0);
  h[0] = 2;
  std::memcpy(&h[851], bodies.data(), bodies.size());
  std::memcpy(&h[82], stars.data(), stars.size());
  std::memcpy(&h[337], parts.data(), parts.size());
  std::memcpy(&h[592], asteroids.data(), asteroids.size());
  const std::int16_t np = static_cast<std::int16_t>(pairs.size()), nf = static_cast<std::int16_t>(fixed.size());
  std::memcpy(&h[847], &np, 2);
  std::memcpy(&h[849], &nf, 2);
  if (cusps)
    for (int k = 0; k < 24; ++k) h[1106 + static_cast<std::size_t>(k)] = static_cast<char>(0xFF);
  std::ofstream out(path, std::ios::binary);
  out.write(h.data(), static_cast<std::streamsize>(h.size()));
  for (auto [a, b] : pairs) {
    const std::int16_t v[2] = {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b)};
    out.write(reinterpret_cast<const char*>(v), 4);
  }
  for (double v : fixed) out.write(reinterpret_cast<const char*>(&v), 8);
}

class DynamicExtraPointsTest : public test::CalcTest {
 protected:
  void SetUp() override {
    test::CalcTest::SetUp();
    ResetChartTable();
    ResetAspectTables();
    AspectSet& set = AspectTables().Active;
    for (int k = 1; k <= set.Count(); ++k) set.At(k)->Enabled = k <= 5;
    DynamicServices services;
    services.ShowMessage = [this](const std::string& text, const std::string&) { notes_.push_back(text); };
    SetDynamicServices(services);
    DynamicRunMode() = 0;
    InstallExtraPointFileServices();  // as start-up does: the star and parts files
    folder_ = home() + "Points/";
    std::filesystem::create_directories(folder_);
    SetFolderPath(kFolderPointsColors, folder_);
    FolderTable().paths[kFolderPointsColors] = folder_;
    std::filesystem::copy_file(test::SourceDataDir() + "defaults/Points & Colors/brady.fst", folder_ + "brady.fst");
    // A part of the Moon and Venus less the Sun; the asteroid Chiron from the ephemeris files.
    WriteFile("Points/tparts.arp", "1,1,0,1,6,0,1,3,0,0,\"Moon Venus Part\",\"MoVePt\"\n");
    WriteFile("Points/tast.ast", "Test asteroids\nSWISSEPH\n2060 Chiron\n");
    CastNatal();
    DynamicPointTables& tables = DynamicPointSelections();
    tables = DynamicPointTables{};
    for (int p : kTenBodies) {
      tables.Radix.Set(p, 1, true);
      tables.Transiting.Set(p, 1, true);
      tables.Progressed.Set(p, 1, true);
    }
    DynamicRequestRecord& r = DynamicRequest(0);
    r = DynamicRequestRecord{};
    r.StartDate = DateTimeRecord{2025, 1, 1, 0, 0, 0};
    r.Period = 1;
    r.OptDMY = JoinNibbles(2, 1);
    r.EventFlags[0] = -1;
    r.ModAng = 360;
  }
  void TearDown() override {
    SetDynamicServices({});
    test::CalcTest::TearDown();
  }
  static void CastNatal() {
    ChartSlot& s = ChartTable(1);
    s.Clear();
    InitDefaultChartRecord(s.Record);
    s.Record.Zodiac = 1;
    s.Record.Coordinates = 1;
    s.Record.ChartType = 1;
    auto& d = s.Record.Details;
    d.Name = "Reference";
    d.Place = "London";
    d.Country = "England";
    d.Longitude = 7.0f / 60.0f;
    d.Latitude = 51.5f;
    d.Moment = DateTimeRecord{2000, 1, 1, 12, 0, 0};
    d.Zone = ZoneRecord{0.0f, "GMT"};
    CalcNatalPositions(1, 1, 2000, 12, 0, 0, 0.0f, d.Latitude, d.Longitude, s.Record.HouseSystem, 1);
    s.ChartId = 1;
    LastChartId() = 1;
    ChartTableState().LastListSlot = 1;  // the radix is the first chart of the list
    ChartTableState().ListedChartCount = 1;
    CurrentChart() = 1;
  }
  const DynamicPoint* RadixNamed(const std::string& name) {
    DynamicPointSet& set = DynamicReport(0).PointSet();
    for (int i = 1; i <= set.RadixPointCount(); ++i)
      if (set.RP(i)->FullName() == name) return set.RP(i);
    return nullptr;
  }
  std::string folder_;
  std::vector<std::string> notes_;
};

// The radix list of a run: the stars, the part, the asteroid, the midpoint, the fixed position and
// the twelve cusps of the .erp file, each at its place in the radix chart.
TEST_F(DynamicExtraPointsTest, RadixExtraPointsStandAtTheirPlacesInTheRadix) {
  if (!HaveSwetest()) GTEST_SKIP() << "swetest not installed";
  WriteSelection(folder_ + "all.erp", "brady", "tparts", "tast", {{1, 3}}, {10.5}, true);
  DynamicRequest(0).SelectionFiles[7] = "all";
  DynamicRequest(0).Period = 1;
  DynamicRequest(0).OptDMY = JoinNibbles(0, 1);  // one day is enough to build the lists
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  EXPECT_TRUE(notes_.empty()) << notes_.front();
  DynamicPointSet& set = DynamicReport(0).PointSet();
  // Ten bodies, one midpoint, one fixed position, 20 stars, 1 part, 1 asteroid, 12 cusps.
  EXPECT_EQ(set.RadixPointCount(), 10 + 1 + 1 + 20 + 1 + 1 + 12);
  EXPECT_EQ(DynamicRunList()[1].RadixCount, set.RadixPointCount());
  const double birth = Jd(2000, 1, 1, 12, 0, 0);

  const DynamicPoint* regulus = RadixNamed("Regulus");
  ASSERT_NE(regulus, nullptr);
  EXPECT_EQ(regulus->PType(), kDynFixedStar);
  EXPECT_EQ(regulus->Abbr(), "Regulu");
  EXPECT_EQ(regulus->SymChars(), "s11");
  EXPECT_NEAR(Norm180(regulus->Longitude() - Swetest("f -xfRegulus", birth)) * 3600, 0, 1.0);

  const DynamicPoint* part = RadixNamed("Moon Venus Part");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->PType(), kDynArabicPart);
  EXPECT_EQ(part->SymChars(), "p1");
  const double expected = Norm360(Swetest("1", birth) + Swetest("3", birth) - Swetest("0", birth));
  EXPECT_NEAR(Norm180(part->Longitude() - expected) * 3600, 0, 1.0);

  const DynamicPoint* chiron = RadixNamed("2060 Chiron");
  ASSERT_NE(chiron, nullptr);
  EXPECT_EQ(chiron->PType(), kDynAsteroid);
  EXPECT_EQ(chiron->Abbr(), "Chiron");
  // Chiron was retrograde at the turn of 2000? Its stored sign says; the place is the absolute value.
  EXPECT_NEAR(Norm180(std::fabs(chiron->Longitude()) - Swetest("D", birth)) * 3600, 0, 1.0);

  const DynamicPoint* cusp1 = RadixNamed("1st House Cusp");
  const DynamicPoint* cusp10 = RadixNamed("10th House Cusp");
  ASSERT_TRUE(cusp1 && cusp10);
  EXPECT_EQ(cusp10->Abbr(), "H10");
  // Cusp k is the chart's cusp k: the first is the Ascendant, the tenth the Midheaven.
  EXPECT_NEAR(cusp1->Longitude(), ChartTable(1).Longitude[22], 1e-9);
  EXPECT_NEAR(cusp10->Longitude(), ChartTable(1).Longitude[23], 1e-9);
  const DynamicPoint* fixed = RadixNamed("10°Ar30'00''");
  ASSERT_NE(fixed, nullptr) << "fixed position named by its place";
  EXPECT_EQ(fixed->SymChars(), "f1");
}

// Transits to extra radix points are found and timed like any other: the Sun's conjunction with
// Regulus in 2025, against a bisection on the ephemeris program's Sun and star.
TEST_F(DynamicExtraPointsTest, TransitingSunMeetsRegulusWhenTheEphemerisProgramSays) {
  if (!HaveSwetest()) GTEST_SKIP() << "swetest not installed";
  WriteSelection(folder_ + "stars.erp", "brady", "", "", {}, {}, false);
  DynamicRequest(0).SelectionFiles[7] = "stars";
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicReportClass& report = DynamicReport(0);
  const DynamicEvent* hit = nullptr;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = report.PointSet().DynP(e.TranPoint);
    const DynamicPoint* q = report.PointSet().RP(e.TrRaPoint);
    if (p && q && p->P1() == 3 && q->FullName() == "Regulus" && e.TrAspect == 1 && e.TrEventSym == 'X') hit = &e;
  }
  ASSERT_NE(hit, nullptr);
  const double star = Swetest("f -xfRegulus", Jd(2000, 1, 1, 12, 0, 0));
  const double when = Bisect("0", [star](double) { return star; }, Jd(2025, 8, 20, 0, 0, 0), Jd(2025, 8, 26, 0, 0, 0));
  EXPECT_NEAR((hit->TrJulDay - when) * 86400, 0, 2.0);
}

// A transiting asteroid of the .etp file reaches a fixed radix position when the ephemeris program
// places it there.
TEST_F(DynamicExtraPointsTest, TransitingChironReachesAFixedPositionOnTime) {
  if (!HaveSwetest()) GTEST_SKIP() << "swetest not installed";
  const double target = Swetest("D", Jd(2025, 3, 1, 0, 0, 0));
  ASSERT_FALSE(std::isnan(target));
  WriteSelection(folder_ + "fixed.erp", "", "", "", {}, {target}, false);
  WriteSelection(folder_ + "chiron.etp", "", "", "tast", {}, {}, false);
  DynamicRequestRecord& r = DynamicRequest(0);
  r.SelectionFiles[7] = "fixed";
  r.SelectionFiles[5] = "chiron";
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicReportClass& report = DynamicReport(0);
  EXPECT_EQ(DynamicRunList()[1].TransitCount, 11);  // ten bodies and Chiron
  const DynamicEvent* hit = nullptr;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = report.PointSet().DynP(e.TranPoint);
    const DynamicPoint* q = report.PointSet().RP(e.TrRaPoint);
    if (p && q && p->PType() == kDynAsteroid && q->PType() == kDynFixedPosition && e.TrAspect == 1 &&
        std::fabs(e.TrJulDay - Jd(2025, 3, 1, 0, 0, 0)) < 5)
      hit = &e;
  }
  ASSERT_NE(hit, nullptr);
  const double when = Bisect("D", [target](double) { return target; }, Jd(2025, 2, 27, 0, 0, 0), Jd(2025, 3, 3, 0, 0, 0));
  EXPECT_NEAR((hit->TrJulDay - when) * 86400, 0, 2.0);
  EXPECT_EQ(report.PointSet().DynP(hit->TranPoint)->FullName(), "2060 Chiron");
}

// The Midheaven of the sky at London from the ephemeris program (the tenth cusp of any quadrant system).
double SwetestMidheaven(double jd_ut) {
  char cmd[300];
  std::snprintf(cmd, sizeof cmd,
                "swetest -bj%.8f -ut -p -house-0.116667,51.5,P -fPl -head -edir/usr/share/libswe/ephe 2>/dev/null",
                jd_ut);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
  char line[200];
  while (pipe && std::fgets(line, sizeof line, pipe.get())) {
    int house = 0;
    double v = NAN;
    if (std::sscanf(line, "house %d %lf", &house, &v) == 2 && house == 10) return v;
  }
  return NAN;
}

// Transiting house cusps turn with the sky: the tenth cusp of the transits at the natal place
// crosses a fixed radix position when the ephemeris program's Midheaven does.
TEST_F(DynamicExtraPointsTest, TransitingTenthCuspCrossesAFixedPositionWithTheSky) {
  if (!HaveSwetest()) GTEST_SKIP() << "swetest not installed";
  WriteSelection(folder_ + "point.erp", "", "", "", {}, {100.0}, false);
  WriteSelection(folder_ + "cusps.etp", "", "", "", {}, {}, true);
  DynamicRequestRecord& r = DynamicRequest(0);
  r.SelectionFiles[7] = "point";
  r.SelectionFiles[5] = "cusps";
  r.OptDMY = JoinNibbles(0, 1);  // one day
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicReportClass& report = DynamicReport(0);
  const DynamicEvent* hit = nullptr;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = report.PointSet().DynP(e.TranPoint);
    const DynamicPoint* q = report.PointSet().RP(e.TrRaPoint);
    if (p && q && p->FullName() == "10th House Cusp" && q->PType() == kDynFixedPosition && e.TrAspect == 1 &&
        e.TrEventSym == 'X')
      hit = &e;
  }
  ASSERT_NE(hit, nullptr);
  const double lo = hit->TrJulDay - 0.01, hi = hit->TrJulDay + 0.01;
  ASSERT_LT(Norm180(SwetestMidheaven(lo) - 100.0), 0);
  ASSERT_GT(Norm180(SwetestMidheaven(hi) - 100.0), 0);
  double a = lo, b = hi;
  for (int i = 0; i < 40; ++i) {
    const double m = (a + b) / 2;
    (Norm180(SwetestMidheaven(m) - 100.0) < 0 ? a : b) = m;
  }
  EXPECT_NEAR((hit->TrJulDay - (a + b) / 2) * 86400, 0, 2.0);
}

// A progressed Arabic part of the .epp file (Moon + Venus - Sun of the progressed chart) reaches a
// fixed radix position when the ephemeris program's bodies of the progressed day say so.
TEST_F(DynamicExtraPointsTest, ProgressedPartOfTheEppFileMeetsAFixedPosition) {
  if (!HaveSwetest()) GTEST_SKIP() << "swetest not installed";
  auto part_at = [](double ut) { return Norm360(Swetest("1", ut) + Swetest("3", ut) - Swetest("0", ut)); };
  const double birth_ut = Jd(2000, 1, 1, 12, 0, 0);
  const double birth_et = birth_ut + GetDeltaT(birth_ut);
  // The progressed day of 2025-06-01 (one day of the ephemeris a tropical year of life).
  auto progressed_ut = [&](double life_ut) {
    const double et = birth_et + (life_ut + GetDeltaT(life_ut) - birth_et) / 365.24219907;
    return et - GetDeltaT(et);
  };
  const double target = part_at(progressed_ut(Jd(2025, 6, 1, 0, 0, 0)));
  WriteSelection(folder_ + "target.erp", "", "", "", {}, {target}, false);
  WriteSelection(folder_ + "parts.epp", "", "tparts", "", {}, {}, false);
  DynamicRequestRecord& r = DynamicRequest(0);
  r.EventFlags[0] = 0;
  r.EventFlags[4] = -1;  // progressions to radix
  r.ProgMethod = 1;
  r.SelectionFiles[7] = "target";
  r.SelectionFiles[6] = "parts";
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  EXPECT_EQ(DynamicRunList()[1].ProgressedCount, 11);  // ten bodies and the part
  DynamicReportClass& report = DynamicReport(0);
  const DynamicEvent* hit = nullptr;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const DynamicPoint* p = report.PointSet().DynP(e.TranPoint);
    const DynamicPoint* q = report.PointSet().RP(e.TrRaPoint);
    if (p && q && p->PType() == kDynArabicPart && q->PType() == kDynFixedPosition && e.TrAspect == 1 &&
        e.TrEventSym == 'X')
      hit = &e;
  }
  ASSERT_NE(hit, nullptr);
  const double centre = progressed_ut(hit->TrJulDay);
  double a = centre - 0.01, b = centre + 0.01;
  ASSERT_LT(Norm180(part_at(a) - target) * Norm180(part_at(b) - target), 0);
  const bool rising = Norm180(part_at(b) - target) > 0;
  for (int i = 0; i < 30; ++i) {
    const double m = (a + b) / 2;
    ((Norm180(part_at(m) - target) < 0) == rising ? a : b) = m;
  }
  const double p_et = (a + b) / 2 + GetDeltaT((a + b) / 2);
  const double life_et = birth_et + (p_et - birth_et) * 365.24219907;
  EXPECT_NEAR((hit->TrJulDay - (life_et - GetDeltaT(life_et))) * 86400.0, 0.0, 2.0);
}

// An unreadable star file adds nothing; the rest of the selection still comes.
TEST_F(DynamicExtraPointsTest, AMissingStarFileAddsNoStars) {
  WriteSelection(folder_ + "nostars.erp", "absent", "tparts", "", {}, {}, false);
  DynamicRequest(0).SelectionFiles[7] = "nostars";
  DynamicRequest(0).OptDMY = JoinNibbles(0, 1);
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicPointSet& set = DynamicReport(0).PointSet();
  EXPECT_EQ(set.RadixPointCount(), 11);
  EXPECT_EQ(set.RP(11)->PType(), kDynArabicPart);
}

// Extra bodies of orbital elements join the list with their file's name and abbreviation.
TEST_F(DynamicExtraPointsTest, ExtraBodiesComeWithTheirNames) {
  WriteFile("Points/bodies.dat",
            "Name,Vulcanus,Vlc,VU\r\nEpoch,1900,0,0,0\r\n"
            "a,1,0,0,0\r\ne,0,0,0,0\r\ni,0,0,0,0\r\nperi,0,0,0,0\r\nnode,0,0,0,0\r\nM,0,36000,0,0\r\n");
  WriteSelection(folder_ + "bodies.erp", "", "", "", {}, {}, false, "bodies");
  DynamicRequest(0).SelectionFiles[7] = "bodies";
  DynamicRequest(0).OptDMY = JoinNibbles(0, 1);
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicPointSet& set = DynamicReport(0).PointSet();
  ASSERT_EQ(set.RadixPointCount(), 11);
  const DynamicPoint* body = set.RP(11);
  EXPECT_EQ(body->PType(), kDynExtraBody);
  EXPECT_EQ(body->FullName(), "Vulcanus");
  EXPECT_EQ(body->Abbr(), "Vlc");
  EXPECT_EQ(body->SymChars(), "e1");
  EXPECT_LT(std::fabs(body->Longitude()), 360.0);
}

// The cells of a line with glyphs and colours.
TEST_F(DynamicExtraPointsTest, EventCellsCarryGlyphsAndColours) {
  ResetGlyphs();
  Glyphs().InitAll();
  ColourTables().SignColours[13] = 0x123456;
  WriteSelection(folder_ + "mid.etp", "", "", "", {{1, 3}}, {}, false);
  DynamicRequestRecord& r = DynamicRequest(0);
  r.SelectionFiles[5] = "mid";
  r.EventFlags[11] = -1;  // stations
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicReportClass& report = DynamicReport(0);
  DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  layout.NumCols = 5;
  const int types[] = {0, 3, 10, 18, 4};
  for (int k = 1; k <= 5; ++k) layout.Cols[static_cast<std::size_t>(k)] = {types[k - 1], 0, 4 + 50 * (k - 1)};
  layout.Cols[6] = {0, 0, 254};
  int midpoint = 0, station = 0;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicPoint* p = report.PointSet().DynP(report.Event(i).TranPoint);
    if (!midpoint && p && p->PType() == kDynMidpoint && report.Event(i).TrEventSym == 'X') midpoint = i;
    if (!station && report.Event(i).TrEventSym == 'R') station = i;
  }
  ASSERT_TRUE(midpoint && station);

  // A midpoint: first point, "/", second point, each a glyph in its own colour.
  auto cells = DynamicEventDrawnCells(report, midpoint, true, true);
  ASSERT_EQ(cells.size(), 5u);
  ASSERT_EQ(cells[0].size(), 3u);
  EXPECT_EQ(cells[0][0].Text, Glyphs().Point(1));
  EXPECT_TRUE(cells[0][0].Glyph);
  EXPECT_EQ(cells[0][1].Text, "/");
  EXPECT_EQ(cells[0][2].Text, Glyphs().Point(3));
  // Transits to the radix read in black.
  ASSERT_EQ(cells[2].size(), 1u);
  EXPECT_EQ(cells[2][0].Text, "Tr-Na");
  EXPECT_TRUE(cells[2][0].Coloured);
  EXPECT_EQ(cells[2][0].Colour, 0x000000u);
  // Without glyphs the same cells are abbreviations, and without colours nothing is coloured.
  cells = DynamicEventDrawnCells(report, midpoint, false, false);
  EXPECT_EQ(cells[0][0].Text + cells[0][1].Text + cells[0][2].Text,
            DynamicEventCells(report, midpoint)[0]);
  for (const auto& cell : cells)
    for (const auto& part : cell) EXPECT_FALSE(part.Coloured);

  // A station turning retrograde: "S" and the retrograde glyph in the retrograde colour; no second point.
  cells = DynamicEventDrawnCells(report, station, true, true);
  ASSERT_EQ(cells[1].size(), 1u);
  EXPECT_EQ(cells[1][0].Text, "S" + Glyphs().Retrograde());
  EXPECT_EQ(cells[1][0].Colour, 0x123456u);
  EXPECT_TRUE(cells[4].empty());
  cells = DynamicEventDrawnCells(report, station, false, true);
  EXPECT_EQ(cells[1][0].Text, "R");
}

// The charts of progressed and directed events: made with the run's method, rate and options and
// shown with the radix positions first; primary directions ask first.
TEST_F(DynamicExtraPointsTest, ProgressedAndDirectedEventsOpenTheirCharts) {
  DynamicRequestRecord& r = DynamicRequest(0);
  r.EventFlags[0] = 0;
  r.EventFlags[4] = -1;  // progressions to radix
  r.EventFlags[6] = -1;  // directions to radix
  r.EventFlags[15] = -1; // converse
  r.ProgMethod = 1;
  r.DirnMethod = 1;
  r.ModAng = 1000 + 360;  // the double arc
  r.Period = 3;
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicReportClass& report = DynamicReport(0);
  int progressed = 0, directed = 0;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    if (!progressed && report.Event(i).TrType == 5 && report.Event(i).TrEventSym == 'X') progressed = i;
    if (!directed && report.Event(i).TrType == 7 && report.Event(i).TrEventSym == 'X') directed = i;
  }
  ASSERT_TRUE(progressed && directed) << report.TranEvents() << " events " << (notes_.empty() ? "" : notes_[0]);
  std::vector<int> ids;
  int page = -1;
  std::string reason;
  const int charts = LastChartId();
  ASSERT_TRUE(OpenEventChart(report, progressed, ids, page, reason)) << reason;
  EXPECT_EQ(page, 5);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], 1);  // the radix positions first
  const ChartSlot& p = ChartTable(GetChartSlot(ids[1]));
  EXPECT_EQ(p.Record.ChartType, 2);  // Sec.Prog.
  EXPECT_TRUE(IsConverse(p.Record));
  // The progressed point stands at the aspect point of its radix target.
  const DynamicEvent& e = report.Event(progressed);
  const int moving = report.PointSet().DynP(e.TranPoint)->P1();
  AspectDefinition def;
  ASSERT_TRUE(GetAspectRecord(e.TrAspect, def));
  const double sep = std::fabs(Norm180(p.Longitude[moving] - std::fabs(report.PointSet().RP(e.TrRaPoint)->Longitude())));
  EXPECT_NEAR(sep, def.Angle, 0.01);
  EXPECT_GT(LastChartId(), charts);

  ASSERT_TRUE(OpenEventChart(report, directed, ids, page, reason)) << reason;
  EXPECT_EQ(page, 5);
  ASSERT_EQ(ids.size(), 2u);
  const ChartSlot& d = ChartTable(GetChartSlot(ids[1]));
  EXPECT_EQ(d.Record.ChartType, 3);  // Directed
  EXPECT_EQ(d.Record.Method, 8);     // solar arc
  EXPECT_DOUBLE_EQ(d.Record.Rate, 2.0);

  // A primary direction: "Cannot View"; Cancel opens nothing, OK shows a transit chart alone.
  DynamicRunList()[1].Request.DirnMethod = 5;
  messages().QueueAnswer(kIdCancel);
  EXPECT_FALSE(OpenEventChart(report, directed, ids, page, reason));
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Cannot View");
  messages().QueueAnswer(kIdOk);
  ASSERT_TRUE(OpenEventChart(report, directed, ids, page, reason));
  EXPECT_EQ(page, 0);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ChartTable(GetChartSlot(ids[0])).Record.Details.Name.substr(0, 9), "Transits ");
}

}  // namespace
}  // namespace hy
