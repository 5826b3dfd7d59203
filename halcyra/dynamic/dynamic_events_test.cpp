// The event finder against independent times: the reference run (transits of 2025 to the
// chart 2000-01-01 12:00 UT London) and a bisection on the ephemeris program's own output.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/atlas_hook.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {
namespace {

constexpr int kTenBodies[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12};

class DynamicEventsTest : public test::CalcTest {
 protected:
  void SetUp() override {
    test::CalcTest::SetUp();
    ResetChartTable();
    ResetAspectTables();
    // The five major aspects only; the parallels off.
    AspectSet& set = AspectTables().Active;
    for (int k = 1; k <= set.Count(); ++k) set.At(k)->Enabled = k <= 5;
    DynamicServices services;
    services.ShowMessage = [this](const std::string& text, const std::string&) { messages_.push_back(text); };
    SetDynamicServices(services);
    DynamicRunMode() = 0;
    radix_ = CastNatal();
    DynamicPointTables& tables = DynamicPointSelections();
    tables = DynamicPointTables{};
    for (int p : kTenBodies) {
      tables.Radix.Set(p, 1, true);
      tables.Transiting.Set(p, 1, true);
    }
    DynamicRequestRecord& r = DynamicRequest(0);
    r = DynamicRequestRecord{};
    r.StartDate.Year = 2025;
    r.StartDate.Month = 1;
    r.StartDate.Day = 1;
    r.Period = 1;
    r.OptDMY = JoinNibbles(2, 1);  // years, the natal place
    r.EventFlags[0] = -1;         // transits to radix
    r.EntryOptions = 0;           // the zone does not follow daylight saving
  }
  void TearDown() override {
    SetDynamicServices({});
    SetAtlasPlaceFinder({});
    test::CalcTest::TearDown();
  }

  static int CastNatal() {
    const int slot = 1;
    ChartSlot& s = ChartTable(slot);
    s.Clear();
    InitDefaultChartRecord(s.Record);
    s.Record.Zodiac = 1;
    s.Record.Coordinates = 1;
    auto& d = s.Record.Details;
    d.Name = "Reference";
    d.Place = "London";
    d.Country = "England";
    d.Longitude = 7.0f / 60.0f;  // 0 deg 07' W
    d.Latitude = 51.5f;
    d.Moment = DateTimeRecord{2000, 1, 1, 12, 0, 0};
    d.Zone = ZoneRecord{0.0f, "GMT"};
    CalcNatalPositions(1, 1, 2000, 12, 0, 0, 0.0f, d.Latitude, d.Longitude, s.Record.HouseSystem, slot);
    s.ChartId = 1;
    CurrentChart() = slot;
    return slot;
  }

  static double Jd(int y, int mo, int d, int h, int mi, int s) {
    return JulianDayAtTime(d, mo, y, h + mi / 60.0 + s / 3600.0);
  }

  // The event nearest `jd` with these points, symbol and aspect; nullptr when none lies within a day.
  const DynamicEvent* Find(int transiting, int radix_point, char sym, int aspect, double jd) {
    DynamicReportClass& report = DynamicReport(0);
    const DynamicEvent* best = nullptr;
    for (int i = 1; i <= report.TranEvents(); ++i) {
      const DynamicEvent& e = report.Event(i);
      const DynamicPoint* p = report.PointSet().DynP(e.TranPoint);
      if (!p || p->P1() != transiting || e.TrEventSym != sym || e.TrAspect != aspect) continue;
      if (radix_point && report.PointSet().RP(e.TrRaPoint)->P1() != radix_point) continue;
      if (std::fabs(e.TrJulDay - jd) > 1) continue;
      if (!best || std::fabs(e.TrJulDay - jd) < std::fabs(best->TrJulDay - jd)) best = &e;
    }
    return best;
  }

  int CountSymbol(char sym) {
    int n = 0;
    for (int i = 1; i <= DynamicReport(0).TranEvents(); ++i) n += DynamicReport(0).Event(i).TrEventSym == sym;
    return n;
  }

  void ExpectWithin2s(const DynamicEvent* e, double jd, const char* what) {
    ASSERT_NE(e, nullptr) << what;
    EXPECT_NEAR((e->TrJulDay - jd) * 86400.0, 0.0, 2.0) << what;
  }

  int radix_ = 0;
  std::vector<std::string> messages_;
};

TEST_F(DynamicEventsTest, TransitsOf2025AreTimedToTheSecond) {
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_EQ(CountSymbol('X'), 1396);
  ExpectWithin2s(Find(9, 5, 'X', 4, Jd(2025, 7, 5, 20, 24, 29)), Jd(2025, 7, 5, 20, 24, 29), "Saturn square Mercury");
  const DynamicEvent* retro = Find(9, 5, 'X', 4, Jd(2025, 7, 20, 11, 50, 19));
  ExpectWithin2s(retro, Jd(2025, 7, 20, 11, 50, 19), "Saturn square Mercury, retrograde");
  EXPECT_TRUE(retro && retro->TranRetro);
  ExpectWithin2s(Find(8, 3, 'X', 2, Jd(2025, 7, 25, 18, 50, 20)), Jd(2025, 7, 25, 18, 50, 20), "Jupiter opposite Sun");
  ExpectWithin2s(Find(1, 3, 'X', 1, Jd(2025, 1, 27, 8, 40, 9)), Jd(2025, 1, 27, 8, 40, 9), "Moon conjunct Sun");
  // Every stored line lies inside the period and is in time order on the display.
  DynamicReportClass& report = DynamicReport(0);
  for (int line = 2; line <= report.TranLines(); ++line)
    EXPECT_LE(report.Event(report.TrIndex(line - 1)).TrJulDay, report.Event(report.TrIndex(line)).TrJulDay);
  EXPECT_EQ(DynamicRunCount(), 1);
}

// What a year of the Moon's transits to the natal ten asks of the ephemeris: no more than a bare
// search on the library finding the same crossings, the Moon placed every half day and each crossing
// timed by Newton's method from the speed to the same 0.02 second, asks.
class RowByRowFaultTransitFinderTest : public DynamicEventsTest {};

TEST_F(RowByRowFaultTransitFinderTest, ACrossingAsksTheEphemerisNoMoreOftenThanNewtonsMethod) {
  DynamicPointSelections().Transiting = PointSelection{};
  DynamicPointSelections().Transiting.Set(1, 1, true);
  const long long before = SwissLibraryCalls();
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  const long long finder_calls = SwissLibraryCalls() - before;
  const int events = DynamicReport(0).TranEvents();

  std::vector<double> targets;
  for (int p : kTenBodies)
    for (double a : {0.0, 180.0, 120.0, -120.0, 90.0, -90.0, 60.0, -60.0})
      targets.push_back(Norm360(ChartTable(radix_).Longitude[p] + a));
  const double start = Jd(2025, 1, 1, 0, 0, 0), end = Jd(2026, 1, 1, 0, 0, 0);
  long long newton_calls = 0;
  int newton_events = 0;
  auto moon = [&newton_calls](double jd, double& lon, double& speed) {
    double xx[6];
    char err[AS_MAXCH];
    ++newton_calls;
    swe::CalcUt(jd, SE_MOON, SEFLG_SPEED, xx, err);
    lon = xx[0];
    speed = xx[3];
  };
  double t0 = start, l0, v0;
  moon(t0, l0, v0);
  for (double t1 = start + 0.5; t0 < end; t0 = t1, t1 += 0.5) {
    double l1, v1;
    moon(t1, l1, v1);
    const double move = Norm180(l1 - l0);
    for (double T : targets) {
      const double r = Norm180(T - l0) / move;
      if (r < 0 || r > 1) continue;
      double t = t0 + r * 0.5, lon, speed;
      for (int i = 0; i < 12; ++i) {
        moon(t, lon, speed);
        const double step = Norm180(lon - T) / speed;
        if (std::fabs(step) < 2e-7) break;
        t -= step;
      }
      newton_events += t > start && t <= end;
    }
    l0 = l1;
  }
  EXPECT_EQ(events, newton_events);
  // The obliquity of each of its two work charts, taken once, is all the finder may ask more.
  EXPECT_LE(finder_calls, newton_calls + 2) << events << " crossings";
}

TEST_F(DynamicEventsTest, IngressesAndStationsAreTimedToTheSecond) {
  DynamicRequest(0).EventFlags[8] = -1;   // sign ingresses
  DynamicRequest(0).EventFlags[11] = -1;  // stations
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  ExpectWithin2s(Find(3, 0, 'S', 1, Jd(2025, 3, 20, 9, 1, 29)), Jd(2025, 3, 20, 9, 1, 29), "Sun into Aries");
  const DynamicEvent* mars = Find(7, 0, 'D', -1, Jd(2025, 2, 24, 1, 59, 48));
  ExpectWithin2s(mars, Jd(2025, 2, 24, 1, 59, 48), "Mars direct");
  ASSERT_NE(mars, nullptr);
  EXPECT_NEAR(mars->TranPos, 107.015, 0.001);
  EXPECT_FALSE(mars->TranRetro);
  EXPECT_EQ(CountSymbol('X'), 1396);
}

// Every retrograde and direct station of 2025 against the library to a tenth of a second. The
// program's station is where the body's longitudinal speed, as the library gives it with the flags
// of the chart's positions (geocentric apparent place, SEFLG_SPEED), at ephemeris time = universal
// time + the library's delta T, turns: the same speed its positions carry. That speed holds a
// numerical noise of about 1e-8 degrees a day from the part the gravitational deflection of light
// adds (the library takes it from a difference over a very short interval): near Pluto's station,
// where the speed changes by about 5e-9 degrees a day per second, its sign flips to and fro over
// some seconds, so the raw zero is not a moment to a tenth of a second. The reference is the zero
// of the same speed with that part taken from the deflection's displacement over +-0.01 day,
// bisected; and it is checked once against the mean of the library's own raw speed, a straight
// line fitted to it every 0.05 s over +-5 minutes. (Where the apparent longitude turns is not the
// same moment: the library's apparent speed is not exactly its longitude's rate, and the two differ
// by up to a minute for Pluto.) The report's moments are universal time.
TEST_F(DynamicEventsTest, StationsOfAYearAreTimedToATenthOfASecondAgainstTheLibrary) {
  DynamicRequest(0).EventFlags[11] = -1;  // stations
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  const auto calc = [](int body, double jd_ut, int flags, int value) {
    double xx[6];
    char error[256] = {0};
    EXPECT_EQ(swe::Calc(jd_ut + swe::DeltaT(jd_ut), body, flags, xx, error), flags) << error;
    return xx[value];
  };
  const auto raw_speed = [&](int body, double jd_ut) { return calc(body, jd_ut, SEFLG_SPEED, 3); };
  const auto smooth_speed = [&](int body, double jd_ut) {
    const double h = 0.01;
    const auto deflection = [&](double t) {
      return Norm180(calc(body, t, SEFLG_SPEED, 0) - calc(body, t, SEFLG_SPEED | SEFLG_NOGDEFL, 0));
    };
    return calc(body, jd_ut, SEFLG_SPEED | SEFLG_NOGDEFL, 3) + (deflection(jd_ut + h) - deflection(jd_ut - h)) / (2 * h);
  };
  DynamicReportClass& report = DynamicReport(0);
  int stations = 0, late = 0;
  double worst = 0;
  std::string lines;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    if (e.TrEventSym != 'R' && e.TrEventSym != 'D') continue;
    const int point = report.PointSet().DynP(e.TranPoint)->P1();
    ASSERT_GE(point, 5);
    const int body = point - 3;  // Mercury 5 .. Pluto 12
    double lo = e.TrJulDay - 30.0 / 86400.0, hi = e.TrJulDay + 30.0 / 86400.0;
    const double before = smooth_speed(body, lo);
    ASSERT_LT(before * smooth_speed(body, hi), 0) << "no turn within half a minute of the station of point " << point;
    // Retrograde: direct before; direct: retrograde before.
    EXPECT_EQ(before > 0, e.TrEventSym == 'R');
    for (int k = 0; k < 30; ++k) {
      const double mid = (lo + hi) / 2;
      ((smooth_speed(body, mid) > 0) == (before > 0) ? lo : hi) = mid;
    }
    const double station = (lo + hi) / 2;
    if (point == 12 && e.TrEventSym == 'D') {
      // The smoothed speed's zero is the raw speed's on the mean.
      double sx = 0, sy = 0, sxx = 0, sxy = 0;
      const int n = 12001;
      for (int k = 0; k < n; ++k) {
        const double x = -300.0 + 600.0 * k / (n - 1);
        const double y = raw_speed(body, station + x / 86400.0);
        sx += x, sy += y, sxx += x * x, sxy += x * y;
      }
      const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
      EXPECT_NEAR(-(sy - slope * sx) / n / slope, 0.0, 0.05) << "the raw speed's mean zero, in seconds";
    }
    // Every refined event is kept one second past its moment.
    const double off = (e.TrJulDay - station) * 86400.0 - 1.0;
    worst = std::max(worst, std::fabs(off));
    if (std::fabs(off) > 0.1) {
      ++late;
      lines += " " + std::to_string(point) + e.TrEventSym + ": " + std::to_string(off) + " s";
    }
    ++stations;
  }
  EXPECT_EQ(stations, 19);  // Mercury six, Mars one, Venus and the outer planets two each
  EXPECT_EQ(late, 0) << "of " << stations << " stations; the worst is " << worst << " s off:" << lines;
}

// Mercury turns retrograde on 2025-03-15 a few hours after squaring the natal Midheaven and
// squares it again the next day: both crossings lie within one five-day step of the slow bodies.
TEST_F(DynamicEventsTest, ACrossingAndItsReturnAroundAStationAreBothFound) {
  DynamicPointTables& tables = DynamicPointSelections();
  tables = DynamicPointTables{};
  for (int p : kTenBodies) tables.Radix.Set(p, 1, true);
  for (int p : {20, 22, 23}) tables.Radix.Set(p, 1, true);
  for (int p : {3, 5, 6, 7, 8, 9, 10, 11, 12, 20}) tables.Transiting.Set(p, 1, true);
  DynamicRequest(0).EventFlags[8] = -1;   // sign ingresses
  DynamicRequest(0).EventFlags[11] = -1;  // stations
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  EXPECT_EQ(CountSymbol('X'), 423);
  const double mc = ChartTable(radix_).Longitude[23];
  const double before = Jd(2025, 3, 14, 4, 32, 0), after = Jd(2025, 3, 16, 9, 15, 0);
  const DynamicEvent* first = Find(5, 23, 'X', 4, before);
  const DynamicEvent* second = Find(5, 23, 'X', 4, after);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NEAR((first->TrJulDay - before) * 24 * 60, 0.0, 2.0);
  EXPECT_NEAR((second->TrJulDay - after) * 24 * 60, 0.0, 2.0);
  EXPECT_FALSE(first->TranRetro);  // still direct when it first reaches the square
  EXPECT_TRUE(second->TranRetro);
  // Each line is exact: the library's own Mercury at the stored moments squares the Midheaven.
  for (const DynamicEvent* e : {first, second}) {
    double xx[6];
    ASSERT_GE(SwissCalc(e->TrJulDay + GetDeltaT(e->TrJulDay), 2, kSweFlagSpeed, xx, false), 0);
    EXPECT_NEAR(std::fabs(Norm180(xx[0] - mc)), 90.0, 1e-4);
  }
  // The station itself sits between the two.
  const DynamicEvent* station = Find(5, 0, 'R', -1, Jd(2025, 3, 15, 6, 0, 0));
  ASSERT_NE(station, nullptr);
  EXPECT_GT(station->TrJulDay, first->TrJulDay);
  EXPECT_LT(station->TrJulDay, second->TrJulDay);
}

TEST_F(DynamicEventsTest, TheSameWhenTheWorkSlotsAreAlreadyTaken) {
  std::array<int, 7> taken{};
  for (int& s : taken) s = AllocTempChartSlot();
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  EXPECT_EQ(CountSymbol('X'), 1396);
  ExpectWithin2s(Find(9, 5, 'X', 4, Jd(2025, 7, 5, 20, 24, 29)), Jd(2025, 7, 5, 20, 24, 29), "Saturn square Mercury");
  for (int& s : taken) FreeTempChartSlot(s);
}

// Independent check: the ephemeris program's own longitudes, bisected.
double SwetestLongitude(int body, double jd_ut) {
  char cmd[200];
  std::snprintf(cmd, sizeof cmd, "swetest -bj%.8f -ut -p%d -fl -head -edir/usr/share/libswe/ephe 2>/dev/null",
                jd_ut, body);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
  double value = NAN;
  if (pipe && std::fscanf(pipe.get(), "%lf", &value) != 1) value = NAN;
  return value;
}

double BisectCrossing(int body, double target, double lo, double hi, double resolution_s = 0.1) {
  double flo = Norm180(SwetestLongitude(body, lo) - target);
  for (int i = 0; i < 60 && (hi - lo) * 86400.0 > resolution_s; ++i) {
    const double mid = (lo + hi) / 2;
    const double fm = Norm180(SwetestLongitude(body, mid) - target);
    if ((fm > 0) == (flo > 0)) {
      lo = mid;
      flo = fm;
    } else {
      hi = mid;
    }
  }
  return (lo + hi) / 2;
}

TEST_F(DynamicEventsTest, AgreesWithABisectionOnTheEphemerisProgram) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest not installed";
  DynamicRequest(0).EventFlags[8] = -1;
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  // Natal Mercury from the ephemeris program, then Saturn's square to it.
  const double mercury = SwetestLongitude(2, Jd(2000, 1, 1, 12, 0, 0));
  ASSERT_FALSE(std::isnan(mercury));
  const double square = BisectCrossing(6, Norm360(mercury + 90), Jd(2025, 7, 5, 0, 0, 0), Jd(2025, 7, 6, 0, 0, 0));
  ExpectWithin2s(Find(9, 5, 'X', 4, square), square, "Saturn square Mercury against swetest");
  // The Sun's ingress into Aries.
  const double aries = BisectCrossing(0, 0.0, Jd(2025, 3, 20, 0, 0, 0), Jd(2025, 3, 21, 0, 0, 0));
  ExpectWithin2s(Find(3, 0, 'S', 1, aries), aries, "Sun into Aries against swetest");
}

TEST_F(DynamicEventsTest, SecondaryProgressionsAgreeWithTheEphemerisProgram) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest not installed";
  DynamicRequestRecord& r = DynamicRequest(0);
  r.EventFlags[0] = 0;
  r.EventFlags[4] = -1;  // progressions to radix
  r.ProgMethod = 1;      // secondary
  DynamicPointSelections().Progressed.Set(1, 1, true);
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicReportClass& report = DynamicReport(0);
  const DynamicEvent* hit = nullptr;
  for (int i = 1; i <= report.TranEvents() && !hit; ++i)
    if (report.Event(i).TrEventSym == 'X' && report.Event(i).TrType == 5) hit = &report.Event(i);
  ASSERT_NE(hit, nullptr);
  // The same event independently: the progressed Moon reaches the aspect point on the ephemeris
  // day that counts one day a tropical year from the birth moment.
  const double birth_ut = Jd(2000, 1, 1, 12, 0, 0);
  const double birth_et = birth_ut + GetDeltaT(birth_ut);
  const double radix = std::fabs(report.PointSet().RP(hit->TrRaPoint)->Longitude());
  AspectDefinition def;
  ASSERT_TRUE(GetAspectRecord(hit->TrAspect, def));
  double target = Norm360(radix + def.Angle);
  if (std::fabs(Norm180(hit->TranPos - target)) > 0.01) target = Norm360(radix - def.Angle);
  const double age_days = (hit->TrJulDay + GetDeltaT(hit->TrJulDay) - birth_et) / 365.24219907;
  const double centre_ut = birth_et + age_days - GetDeltaT(birth_ut);
  const double p_ut = BisectCrossing(1, target, centre_ut - 0.01, centre_ut + 0.01, 0.002);
  const double p_et = p_ut + GetDeltaT(p_ut);
  const double report_et = birth_et + (p_et - birth_et) * 365.24219907;
  const double expected = report_et - GetDeltaT(report_et);
  EXPECT_NEAR((hit->TrJulDay - expected) * 86400.0, 0.0, 2.0);  // 0.002 s of the ephemeris is 0.7 s of life
}

double SwetestDeclination(int body, double jd_ut) {
  char cmd[200];
  std::snprintf(cmd, sizeof cmd, "swetest -bj%.8f -ut -p%d -fd -head -edir/usr/share/libswe/ephe 2>/dev/null",
                jd_ut, body);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
  double value = NAN;
  if (pipe && std::fscanf(pipe.get(), "%lf", &value) != 1) value = NAN;
  return value;
}

TEST_F(DynamicEventsTest, ParallelsOfDeclinationAgreeWithTheEphemerisProgram) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest not installed";
  // The ephemeris program gives apparent declinations: the true obliquity, for the natal chart too.
  CalcOptions().UseTrueObliquity = true;
  CastNatal();
  AspectSet& set = AspectTables().Active;
  set.At(set.Count() - 1)->Enabled = true;  // parallel
  set.At(set.Count())->Enabled = true;      // contra-parallel
  DynamicRequest(0).EventFlags[9] = -1;
  DynamicPointTables& tables = DynamicPointSelections();
  tables.Transiting = PointSelection{};
  tables.Transiting.Set(3, 1, true);  // the Sun
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicReportClass& report = DynamicReport(0);
  int checked = 0;
  for (int i = 1; i <= report.TranEvents() && checked < 2; ++i) {
    const DynamicEvent& e = report.Event(i);
    if (e.TrEventSym != 'X' || e.TrAspect != 25) continue;
    const double radix = report.PointSet().RP(e.TrRaPoint)->Decl();
    EXPECT_EQ(e.TrRaPos, radix);
    EXPECT_FALSE(e.TranShowSign);
    // The Sun's declination from the ephemeris program, bisected around the line's moment.
    double lo = e.TrJulDay - 0.05, hi = e.TrJulDay + 0.05;
    const double flo = SwetestDeclination(0, lo) - radix;
    for (int k = 0; k < 40 && (hi - lo) * 86400 > 0.1; ++k) {
      const double mid = (lo + hi) / 2;
      if ((SwetestDeclination(0, mid) - radix > 0) == (flo > 0)) lo = mid; else hi = mid;
    }
    // The Sun's declination moves slowly near the solstices: a few seconds are a small angle there.
    EXPECT_NEAR((e.TrJulDay - (lo + hi) / 2) * 86400.0, 0.0, 5.0) << "event " << i;
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

// The Moon's declination turns at its monthly extreme: a natal Moon placed a little before the
// transiting Moon's extreme is paralleled twice within hours, once on the way up and once on the
// way down, both within one of the Moon's steps; the step is split at the turn and both are found.
TEST_F(DynamicEventsTest, AParallelAroundADeclinationTurnIsFoundTwice) {
  // The first northern extreme of the Moon's declination after 1 June 2025, from the library.
  auto moon = [](double jd_ut, double xx[6]) {
    char serr[AS_MAXCH];
    swe::CalcUt(jd_ut, SE_MOON, SEFLG_SPEED | SEFLG_EQUATORIAL, xx, serr);
  };
  double xx[6];
  double lo = Jd(2025, 6, 1, 0, 0, 0), hi = lo;
  for (moon(lo, xx); !(xx[1] > 0 && xx[4] > 0); moon(lo, xx)) lo += 0.25;
  for (hi = lo, moon(hi, xx); xx[4] > 0; moon(hi, xx)) hi += 0.25;
  lo = hi - 0.25;
  for (int i = 0; i < 50; ++i) {
    const double mid = (lo + hi) / 2;
    moon(mid, xx);
    (xx[4] > 0 ? lo : hi) = mid;
  }
  const double extreme = lo;
  for (double offset : {0.06, 0.11, 0.17}) {
    SCOPED_TRACE(offset);
    // The natal chart: the Moon's moment `offset` days before the extreme, to the whole second.
    const double natal = std::round((extreme - offset) * 86400.0) / 86400.0;
    int y, mo, d;
    double hour;
    swe::RevJul(natal, SE_GREG_CAL, &y, &mo, &d, &hour);
    const int seconds = static_cast<int>(std::lround(hour * 3600.0));
    const int slot = radix_;
    ChartSlot& s = ChartTable(slot);
    s.Clear();
    InitDefaultChartRecord(s.Record);
    s.Record.Zodiac = 1;
    s.Record.Coordinates = 1;
    s.Record.Details.Latitude = 51.5f;
    s.Record.Details.Longitude = 7.0f / 60.0f;
    auto& m = s.Record.Details.Moment;
    m.Year = static_cast<decltype(m.Year)>(y);
    m.Month = static_cast<decltype(m.Month)>(mo);
    m.Day = static_cast<decltype(m.Day)>(d);
    m.Hour = static_cast<decltype(m.Hour)>(seconds / 3600);
    m.Minute = static_cast<decltype(m.Minute)>(seconds / 60 % 60);
    m.Second = static_cast<decltype(m.Second)>(seconds % 60);
    CalcNatalPositions(d, mo, y, seconds / 3600, seconds / 60 % 60, seconds % 60, 0.0f, 51.5f, 7.0f / 60.0f,
                       s.Record.HouseSystem, slot);
    s.ChartId = 1;
    CurrentChart() = slot;
    AspectSet& set = AspectTables().Active;
    set.At(set.Count() - 1)->Enabled = true;  // parallel
    DynamicRequest(0).EventFlags[9] = -1;
    DynamicPointTables& tables = DynamicPointSelections();
    tables = DynamicPointTables{};
    tables.Radix.Set(1, 1, true);
    tables.Transiting.Set(1, 1, true);
    ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
    DynamicReportClass& report = DynamicReport(0);
    std::vector<double> found;
    for (int i = 1; i <= report.TranEvents(); ++i) {
      const DynamicEvent& e = report.Event(i);
      if (e.TrEventSym == 'X' && e.TrAspect == 25 && std::fabs(e.TrJulDay - extreme) < 1) found.push_back(e.TrJulDay);
    }
    ASSERT_EQ(found.size(), 2u);
    std::sort(found.begin(), found.end());
    // The first at the natal moment itself, the second as far past the extreme.
    EXPECT_NEAR((found[0] - natal) * 1440.0, 0.0, 1.0);
    EXPECT_NEAR((found[1] - (2 * extreme - natal)) * 1440.0, 0.0, 10.0);
  }
}

TEST_F(DynamicEventsTest, RefusesANegativePeriodAndFolderNames) {
  DynamicRequest(0).Period = -1;
  EXPECT_FALSE(CalcDynamic(0, 0, 0, false));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("positive"), std::string::npos);
  DynamicRequest(0).Period = 1;
  DynamicRequest(0).SelectionFiles[2] = "../../etc/passwd";
  EXPECT_FALSE(CalcDynamic(0, 0, 0, false));
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_FALSE(IsPlainBaseName("a/b"));
  EXPECT_FALSE(IsPlainBaseName("..\\x"));
  EXPECT_TRUE(IsPlainBaseName("natal points"));
}

TEST_F(DynamicEventsTest, CancelKeepsTheLinesFoundAndNotesTheStop) {
  int calls = 0;
  DynamicHooks().ShowProgress = [&](const std::string&, const std::string&, double fraction) {
    if (++calls == 200) CancelRequested() = true;
    EXPECT_GE(fraction, 0.0);
    EXPECT_LE(fraction, 1.0);
  };
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  EXPECT_TRUE(DynamicRunStopped());
  EXPECT_FALSE(CancelRequested());
  EXPECT_GT(DynamicReport(0).TranEvents(), 0);
  EXPECT_LT(CountSymbol('X'), 1396);
  EXPECT_NE(DynamicHeaderText().find("Report was stopped at "), std::string::npos);
}

// The report of 2025 as the event list shows it: sorted by date with a blank line between months,
// Saturn square radix Mercury's hits numbered in date order out of the transit's three, times at the
// fixed zone or following the place's daylight saving.
TEST_F(DynamicEventsTest, SortedReportSeparatesMonthsAndNumbersTransitHits) {
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicReportClass& report = DynamicReport(0);
  report.Sort(0, 1, 2);
  int separators = 0;
  for (int line = 1; line <= report.TranLines(); ++line) {
    if (report.TrIndex(line) > 0) continue;
    ++separators;
    ASSERT_GT(line, 1);
    ASSERT_LT(line, report.TranLines());
    const int before = report.EventDatePart(3, report.TrIndex(line - 1));
    const int after = report.EventDatePart(3, report.TrIndex(line + 1));
    EXPECT_NE(before, after) << "line " << line;
  }
  EXPECT_EQ(separators, 11);
  EXPECT_EQ(report.TranLines(), 1396 + 11);
  for (int line = 2; line <= report.TranLines(); ++line)
    if (report.TrIndex(line) > 0 && report.TrIndex(line - 1) > 0)
      EXPECT_EQ(report.EventDatePart(3, report.TrIndex(line - 1)), report.EventDatePart(3, report.TrIndex(line)));

  const DynamicEvent* first = Find(9, 5, 'X', 4, Jd(2025, 7, 5, 20, 24, 29));
  const DynamicEvent* second = Find(9, 5, 'X', 4, Jd(2025, 7, 20, 11, 50, 19));
  ASSERT_TRUE(first && second);
  const int e1 = static_cast<int>(first - &report.Event(1)) + 1;
  const int e2 = static_cast<int>(second - &report.Event(1)) + 1;
  // Sorted by position the retrograde hit may come first: the ordinals still follow time.
  report.Sort(7, 1, 2);
  NumberTransitHits(report, true);
  EXPECT_EQ(report.Event(e1).TrHitNo, 13);
  EXPECT_EQ(report.Event(e2).TrHitNo, 23);
  EXPECT_GT(TransitGroups().TransitGroupCount, 100);

  report.Sort(0, 1, 2);
  report.InitTranUsed();
  const std::vector<std::string> info = EventDetailsText(report, e2, true, false);
  auto has = [&](const std::string& text) {
    for (const auto& l : info)
      if (l.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Total exact hits for this transit = 3"));
  EXPECT_TRUE(has("1 exact hit(s) occur(s) after"));
  EXPECT_FALSE(has("occurred prior to"));
  // The count line ends the box's texts: the later hits' moments are not listed under it.
  EXPECT_TRUE(info.back().find("exact hit(s) occur(s) after") != std::string::npos) << info.back();
  EXPECT_FALSE(has(DynamicDateText(2, 3, 2026)));

  // The short time column in the program's am/pm form; the long one keeps its seconds.
  EXPECT_FALSE(Clock24Hour());
  EXPECT_EQ(DynamicEventTime(report, e1, false), "8:24p");
  EXPECT_EQ(DynamicEventTime(report, e2, false), "11:50a");
  EXPECT_EQ(DynamicEventTime(report, e1, true).substr(0, 6), "08:24:");
  EXPECT_EQ(DynamicEventTime(report, e1, true).substr(8), " pm");

  // A transits interpretation file (a stand-in) listing the square under its own name.
  InterpretationServices& interp = InterpretationHooks();
  int opened_kind = 0, topic = 0;
  interp.OpenInterpFile = [&](int kind) { opened_kind = kind; return true; };
  interp.AspectEntry = [](int aspect, std::string& name) {
    name = aspect == 4 ? "Square      " : "";
    return aspect == 4 ? 3 : 0;
  };
  interp.ReadInterpText = [&](int t, int p1, int entry, int p2, std::string& text, bool& no_text) {
    topic = t * 1000000 + p1 * 10000 + entry * 100 + p2;
    text = "A test of structures.";
    no_text = false;
  };
  std::string title, text;
  bool no_text = true;
  GetEventInterp(report, e1, title, text, no_text);
  EXPECT_EQ(title, "Transiting Saturn Square Radix Mercury");
  EXPECT_EQ(opened_kind, 7);
  EXPECT_EQ(topic, 19 * 1000000 + 9 * 10000 + 3 * 100 + 5);
  EXPECT_EQ(text, "A test of structures.");
  EXPECT_FALSE(no_text);
  interp = InterpretationServices{};
  // The place's zone history (British Summer Time from 30 March to 26 October) for a place the atlas
  // knows: every event reads the zone in force, with its own name, whether the request follows
  // daylight saving or not. A place the atlas does not know keeps the request's zone.
  DynamicServices services = DynamicHooks();
  services.ZoneAtDate = [](double jd, int code1, int code2, int, const ZoneRecord& zone, double) {
    EXPECT_EQ(code1 * 1000 + code2, 7042);
    return jd > 2460764.54 && jd < 2460974.54 ? ZoneRecord{zone.ZoneHours - 1.0f, "BST"} : ZoneRecord{0.0f, "GMT"};
  };
  SetDynamicServices(services);
  const auto zone_cell = [](int event) {
    return DynamicReport(0).ZoneTextAt(DynamicReport(0).Event(event).TrJulDay);
  };
  struct Case {
    bool in_atlas;
    int entry_options;
    const char* e1_time;
    const char* e2_time;
    const char* e1_zone;
  };
  for (const Case& c : {Case{true, 4, "9:24p", "12:50p", "BST"}, Case{true, 0, "9:24p", "12:50p", "BST"},
                        Case{false, 4, "8:24p", "11:50a", "GMT"}, Case{false, 0, "8:24p", "11:50a", "GMT"}}) {
    SCOPED_TRACE(std::string(c.in_atlas ? "in the atlas" : "not in the atlas") + " options " +
                 std::to_string(c.entry_options));
    SetAtlasPlaceFinder(c.in_atlas ? AtlasPlaceFinder([](KVPlaceClass& place, std::int16_t& a, std::int16_t& b) {
                                       if (place.Placename() == "London") a = 7, b = 42;
                                     })
                                   : AtlasPlaceFinder());
    DynamicRequest(0).EntryOptions = static_cast<std::uint8_t>(c.entry_options);
    ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
    EXPECT_EQ(DynamicReport(0).AutoDst(), c.entry_options == 4);
    EXPECT_EQ(DynamicEventTime(DynamicReport(0), e1, false), c.e1_time);
    EXPECT_EQ(DynamicEventTime(DynamicReport(0), e2, false), c.e2_time);
    EXPECT_EQ(zone_cell(e1), c.e1_zone);
    EXPECT_EQ(DynamicReport(0).ZoneTextAt(2460700.0), "GMT");  // a January moment
  }
  SetAtlasPlaceFinder({});
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The header above the event lines names the charts, points, aspects and events of the run the way a
// reader checks them: dates and zones as the program writes them everywhere, one aspect list per kind
// of moving point, the progression method, the eclipse timing, the zone rule of the period.
TEST_F(DynamicEventsTest, HeaderNamesChartsAspectsEventsAndMethods) {
  DynamicRequestRecord& r = DynamicRequest(0);
  r.Period = 1;
  r.OptDMY = JoinNibbles(1, 1);  // one month, the natal place
  r.EventFlags[4] = -1;          // progressions to radix
  r.EventFlags[12] = 3;          // eclipses and the void-of-course Moon
  r.ProgMethod = 1;
  for (int p : kTenBodies) DynamicPointSelections().Progressed.Set(p, 1, true);
  MainSettings().EclipsePhaseTimes = true;
  InitGlobalTables();  // the method names, as start-up fills them
  std::string shown;
  int events_when_shown = -1;
  DynamicHooks().ShowHeader = [&](const std::string& text) {
    shown = text;
    events_when_shown = DynamicReport(0).TranEvents();
  };
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  const std::string& h = DynamicHeaderText();
  for (const char* line : {"Dynamic Chart (1):\r\n Reference - ", "\r\n 1 Jan 2000, ", ", GMT +0:00\r\n",
                           "\r\n London England, 51", "\r\n Geocentric Tropical Zodiac\r\n", " Houses, ",
                           "\r\nRadix Points:\r\n", "\r\nTransiting Points:\r\n", "\r\nProgressing Points:\r\n",
                           "\r\nTransiting Aspects:\r\n", "\r\nProgressing Aspects:\r\n",
                           "\r\n\r\nSelected Events:\r\n Transits to Radix\r\n Progressions to Radix\r\n",
                           " Solar & Lunar Eclipses     (Exact Lunar Phase)\r\n Void of Course Moon\r\n",
                           " Progression Type: Secondary Q2 ", ", Time Zone GMT +0:00 (Fixed)"})
    EXPECT_NE(h.find(line), std::string::npos) << line << "\nin:\n" << h;
  EXPECT_EQ(h.find("Aspects:\r\n Conj", h.find("Selected Events")), std::string::npos);
  // Each abbreviation keeps its four-character field: a blank and four characters apiece.
  const std::size_t list = h.find("\r\nTransiting Aspects:\r\n") + 23;
  const std::string aspects = h.substr(list, h.find("\r\n", list) - list);
  ASSERT_FALSE(aspects.empty());
  EXPECT_EQ(aspects.size() % 5, 0u) << "[" << aspects << "]";
  for (std::size_t at = 0; at < aspects.size(); at += 5) EXPECT_EQ(aspects[at], ' ') << "[" << aspects << "]";
  EXPECT_EQ(h.find("Direction Type"), std::string::npos);
  EXPECT_EQ(h.find("Report Location"), std::string::npos);  // no angle among the moving points
  EXPECT_NE(DynamicBriefHeaderText().find("\r\nSelection: "), std::string::npos);
  // The window had the header before the first event was found.
  EXPECT_EQ(shown, h);
  EXPECT_EQ(events_when_shown, 0);
  MainSettings().EclipsePhaseTimes = false;
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  EXPECT_NE(DynamicHeaderText().find(" Solar & Lunar Eclipses     (Maximum Eclipse Time)\r\n"), std::string::npos);
}

// Item Info on a station lists the aspects the station's degree makes to the radix chart, closest first.
TEST_F(DynamicEventsTest, StationDetailsListRadixAspectsByOrb) {
  DynamicRequest(0).EventFlags[11] = -1;  // stations
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicReportClass& report = DynamicReport(0);
  report.SortByTime();
  int station = 0;
  for (int i = 1; i <= report.TranEvents() && !station; ++i)
    if (report.Event(i).TrEventSym == 'R' || report.Event(i).TrEventSym == 'D') station = i;
  ASSERT_GT(station, 0);
  report.InitTranUsed();
  const std::vector<std::string> lines = EventDetailsText(report, station, true, false);
  const auto heading = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind(" Aspects to Radix Chart Event of ", 0) == 0;
  });
  ASSERT_NE(heading, lines.end());
  // The table: every row holds up to three "aspect point Orb d°mm'" cells, orbs growing.
  double last_orb = -1;
  int cells = 0;
  for (auto it = heading + 1; it != lines.end(); ++it) {
    for (std::size_t at = it->find("Orb "); at != std::string::npos; at = it->find("Orb ", at + 4)) {
      const double orb = std::atof(it->c_str() + at + 4);
      EXPECT_GE(orb + 1e-9, std::floor(last_orb));
      last_orb = orb;
      ++cells;
    }
  }
  EXPECT_GT(cells, 0);
  // Numbering passes do not write the table.
  report.InitTranUsed();
  EXPECT_TRUE(EventDetailsText(report, station, false, false).empty());
}

TEST_F(DynamicEventsTest, HeaderOfDirectionsAndOfAMergedRun) {
  DynamicRequestRecord& r = DynamicRequest(0);
  r.Period = 1;
  r.OptDMY = JoinNibbles(1, 1);
  r.EventFlags[0] = 0;
  r.EventFlags[6] = -1;  // directions to radix
  r.DirnMethod = 4;      // user arc
  for (int p : kTenBodies) DynamicPointSelections().Progressed.Set(p, 1, true);
  DynamicPointSelections().Progressed.Set(23, 1, true);  // an angle moves too
  SubsidiaryOptions().UserDirRate = 1.0;
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  const std::string first = DynamicHeaderText();
  EXPECT_NE(first.find(" Direction Type: User Arc: 1"), std::string::npos) << first;
  EXPECT_NE(first.find("/yr\r\n"), std::string::npos) << first;
  EXPECT_EQ(first.find("Progression Type"), std::string::npos);
  EXPECT_NE(first.find("\r\nReport Location:  London England, 51"), std::string::npos) << first;
  // A run added to the report keeps the first header and adds its own after a heading.
  ASSERT_TRUE(CalcDynamic(0, 0, 0, true));
  const std::string merged = DynamicHeaderText();
  EXPECT_EQ(merged.rfind(first, 0), 0u);
  EXPECT_NE(merged.find("\r\n\r\nMerged Report:\r\nDynamic Chart (1):", first.size()), std::string::npos);
}

// An aspect's text speaks of its second point as the birth chart's; where the second point is
// itself transiting (or progressed, or directed) the text names it so. The chart itself stays the
// birth chart.
class FullLookBEventWordsTest : public DynamicEventsTest {};

TEST_F(FullLookBEventWordsTest, AnAspectToAMovingPointNamesThatPointAsMoving) {
  ASSERT_TRUE(CalcDynamic(0, 0, 0, false));
  DynamicReportClass& report = DynamicReport(0);
  const DynamicEvent* hit = Find(9, 5, 'X', 4, Jd(2025, 7, 5, 20, 24, 29));
  ASSERT_TRUE(hit);
  const int e = static_cast<int>(hit - &report.Event(1)) + 1;
  InterpretationServices& interp = InterpretationHooks();
  interp.OpenInterpFile = [](int) { return true; };
  interp.AspectEntry = [](int aspect, std::string& name) {
    name = aspect == 4 ? "Square" : "";
    return aspect == 4 ? 3 : 0;
  };
  interp.ReadInterpText = [](int, int, int, int, std::string& text, bool& no_text) {
    text = "Saturn square the birth Mercury tests the birth chart's promise; the birth Mercury";
    no_text = false;
  };
  struct Case {
    int type;
    const char* title;
    const char* text;
  };
  for (const Case& c :
       {Case{1, "Transiting Saturn Square Radix Mercury",
             "Saturn square the birth Mercury tests the birth chart's promise; the birth Mercury"},
        Case{2, "Transiting Saturn Square Transiting Mercury",
             "Saturn square the transiting Mercury tests the birth chart's promise; the transiting Mercury"},
        Case{3, "Transiting Saturn Square Progressed Mercury",
             "Saturn square the progressed Mercury tests the birth chart's promise; the progressed Mercury"}}) {
    SCOPED_TRACE(c.type);
    report.SetTrType(e, c.type);
    std::string title, text;
    bool no_text = true;
    GetEventInterp(report, e, title, text, no_text);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(text, c.text);
  }
  interp = InterpretationServices{};
}

}  // namespace
}  // namespace hy
