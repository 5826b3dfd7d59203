#include "halcyra/primary/primary_directions.h"
#include "halcyra/primary/van_dam_directions.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {
namespace {

constexpr int kMoon = 1, kSun = 3, kMars = 7, kJupiter = 8, kAsc = 22, kMC = 23;

class PrimaryTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ResetChartList();
    ResetPointNames();
    ResetAspectTables();
    SetDriverHooks({});
    DriverOptions().AutoSave = false;
    engine_ = std::make_unique<PrimaryDirectionsClass>();
    slot_ = GetChartSlot(CastLondon2000());
    engine_->SetChart(slot_);
  }
  void TearDown() override {
    ResetPointNames();
    CalcTest::TearDown();
  }
  // 2000-01-01 12:00 UT, London (0W07, 51N30), Placidus houses, tropical.
  static int CastLondon2000() {
    ChartRecord r;
    r.ChartType = r.Method = 1;
    r.Details.Name = "Millennium";
    r.Details.Place = "London";
    SetDate(2000, 1, 1, r.Details.Moment);
    SetTime(12, 0, 0, r.Details.Moment);
    r.Details.Longitude = 0.1167f;
    r.Details.Latitude = 51.5f;
    r.Details.Zone.ZoneAbbrev = "GMT";
    r.Zodiac = 1;
    r.HouseSystem = 5;
    r.Coordinates = 1;
    StoringNewChart() = true;
    return CalcAndStoreChart(r, "", {}, "", 0, 0, 0);
  }
  double Arc(int prom, int sig, double aspect, int method, int type) {
    double pos = 0, arc = 0;
    engine_->ComputeArc(prom, sig, aspect, pos, method, type, arc);
    return arc;
  }
  // A report over [jd1, jd2] with one directed and one radix chart point.
  void FillReport(DynamicReportClass& report, double jd1, double jd2, int dyn_type, int dyn_p1, double dyn_lon,
                  int radix_p1) {
    report.SetChartSlots(slot_, 0, slot_, 0);
    report.SetPeriod(jd1, jd2, 0);
    const ChartSlot& s = ChartTable(slot_);
    report.PointSet().AddDynamicUserPoint(dyn_type, dyn_p1, dyn_type ? dyn_p1 + 1 : 0, dyn_lon, 0, 0, 0, "d", "d", "d");
    report.PointSet().AddRadixUserPoint(0, radix_p1, 0, s.Longitude[radix_p1], 0, 0, 0, "r", "r", "r");
  }
  // Only the conjunction enabled, orbs of one degree.
  static void ConjunctionOnly() {
    AspectSet& set = AspectTables().Active;
    for (int a = 1; a <= set.Count(); ++a) set.At(a)->Enabled = a == 1;
    for (int c = 0; c < 2; ++c)
      for (int d = 0; d < 2; ++d) set.At(1)->SetOrb(kOrbTransiting, c, d, 1.0);
    set.Header.OrbType = 0;
  }
  std::unique_ptr<PrimaryDirectionsClass> engine_;
  int slot_ = 0;
};

// Worked values of the millennium chart (mean obliquity).
TEST_F(PrimaryTest, ArcsOfTheMillenniumChartUnderEveryMethod) {
  struct Case { int prom, sig, method, type; double arc; };
  const Case cases[] = {
      {kJupiter, kMars, 1, 1, 34.02}, {kJupiter, kMars, 2, 1, 27.80}, {kJupiter, kMars, 1, 2, 34.32},
      {kJupiter, kMars, 2, 2, 27.95}, {kSun, kMC, 1, 1, 0.94},        {kSun, kMC, 2, 1, 0.94},
      {kSun, kMC, 1, 2, 0.94},        {kSun, kMC, 2, 2, 0.94},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Arc(c.prom, c.sig, 0, c.method, c.type), c.arc, 0.01)
        << c.prom << "->" << c.sig << " method " << c.method << " type " << c.type;
  // A point to itself: no arc in any method.
  for (int m = 1; m <= 2; ++m)
    for (int t = 1; t <= 2; ++t) EXPECT_NEAR(Arc(kJupiter, kJupiter, 0, m, t), 0.0, 1e-9);

  double arc = 0, date = 0;
  bool failed = true;
  engine_->DirectAscendant(slot_, 30.0, arc, date, failed);
  ASSERT_FALSE(failed);
  EXPECT_NEAR(arc, 2.79, 0.01);
  engine_->DirectAscendant(slot_, ChartTable(slot_).Longitude[kAsc], arc, date, failed);
  EXPECT_NEAR(arc, 0.0, 1e-6);
  EXPECT_NEAR(date, ChartTable(slot_).JulianDayET, 1e-6);
}

// The arc from first principles with the library's own equatorial place (true equator of date);
// the engine's mean obliquity differs by a few hundredths of an arc-second only.
TEST_F(PrimaryTest, PlacidusSunToMidheavenIsTheSunsMeridianDistance) {
  double xx[6];
  Library(ChartTable(slot_).JulianDayET, SE_SUN, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx);
  EXPECT_NEAR(Arc(kSun, kMC, 0, 1, 1), Norm180(xx[0] - ChartTable(slot_).RAMC), 0.005);
  Speculum& sun = engine_->SpeculumOf(kSun);
  EXPECT_NEAR(sun.RightAscension(), xx[0], 0.005);
  EXPECT_NEAR(sun.Declination(), xx[1], 0.005);
}

TEST_F(PrimaryTest, SpeculumEdgeCases) {
  Speculum s;
  s.Init(100, 0, 51.5, 40);
  EXPECT_DOUBLE_EQ(s.AscensionalDifference(), 0);
  EXPECT_DOUBLE_EQ(s.DaySemiArc(), 90);
  EXPECT_DOUBLE_EQ(s.ObliqueAscension(), 100);
  s.Init(40, 20, 51.5, 40);  // on the upper meridian
  EXPECT_DOUBLE_EQ(s.PlacidusMundanePosition(), 270);
  EXPECT_NEAR(s.ZenithDistance(), 0, 1e-9);  // the pole's distance: none on the meridian
  EXPECT_NEAR(s.Pole(), 0, 1e-9);
  EXPECT_NEAR(s.RegioMundanePosition(), 40, 1e-9);
  s.Init(40, 20, 0, 10);  // equator
  EXPECT_NEAR(s.Pole(), 0, 1e-12);
  EXPECT_NEAR(s.RegioMundanePosition(), 40, 1e-12);
  const double decl = RadToDeg(std::atan(1.5 / TanD(60)));  // tan d tan phi = 1.5: never sets
  s.Init(70, decl, 60, 40);
  EXPECT_FALSE(s.CrossesHorizon());
  EXPECT_DOUBLE_EQ(s.DaySemiArc(), 180);
  EXPECT_DOUBLE_EQ(s.NightSemiArc(), 0);
  EXPECT_NEAR(s.PlacidusMundanePosition(), 30.0 / 180 * 90 + 270, 1e-9);
  s.Init(130, 10, 51.5, 40);  // UMD = +90
  EXPECT_DOUBLE_EQ(s.MeridianDistance(), 90);
  EXPECT_TRUE(std::isfinite(s.ZenithDistance()));
  s.InitToZodiacPt(180, slot_);
  EXPECT_NEAR(s.Declination(), 0, 1e-9);
  EXPECT_NEAR(s.RightAscension(), 180, 1e-9);
}

TEST_F(PrimaryTest, RateKeysTurnArcsIntoDatesAndBack) {
  const double jd0 = ChartTable(slot_).JulianDayET;
  EXPECT_NEAR(engine_->DirectedDegreeToDate(30, 1), jd0 + 30 * kPrimaryYearLength, 1e-6);
  EXPECT_NEAR((engine_->DirectedDegreeToDate(1, 2) - jd0) / kPrimaryYearLength, 1.0146, 5e-5);
  EXPECT_NEAR(engine_->YearsToDirectedDegree(10, 2), 9.8564733, 1e-6);
  EXPECT_NEAR(engine_->YearsToDirectedDegree(60, 5), 59.2, 1e-9);
  EXPECT_NEAR(engine_->YearsToDirectedDegree(7, 8), 7, 1e-12);
  engine_->UserDirectionRate = 1.0;
  EXPECT_NEAR(engine_->DirectedDegreeToDate(12, 6), engine_->DirectedDegreeToDate(12, 1), 1e-9);
  // The natal solar rate: about 1.02 degrees a day in longitude at the start of January.
  EXPECT_NEAR(engine_->YearsToDirectedDegree(1, 7), 1.019, 0.002);
  EXPECT_NEAR(engine_->YearsToDirectedDegree(1, 3), 1.10, 0.02);  // right ascension near the solstice
  // True solar arc: |arc| alone counts, and negative years negate the arc.
  EXPECT_NEAR(engine_->DirectedDegreeToDate(-2, 4), engine_->DirectedDegreeToDate(2, 4), 1e-6);
  EXPECT_NEAR(engine_->YearsToDirectedDegree(-30, 4), -engine_->YearsToDirectedDegree(30, 4), 1e-9);
  // The Sun's thirty days after birth are thirty years of life.
  const double back = engine_->DirectedDegreeToDate(engine_->YearsToDirectedDegree(30, 4), 4);
  EXPECT_NEAR((back - jd0) / kPrimaryYearLength, 30, 0.01);

  // List positions and keys.
  const int keys[] = {1, 2, 5, 3, 7, 4, 6};
  for (int pos = 1; pos <= 7; ++pos) {
    EXPECT_EQ(PrimaryDirectionsClass::PrimaryRateKeyOrder(pos), keys[pos - 1]);
    EXPECT_EQ(PrimaryDirectionsClass::LookupKeyOrderIndex(keys[pos - 1]), pos);
  }
  EXPECT_EQ(PrimaryDirectionsClass::PrimaryRateKeyOrder(0), 6);
  EXPECT_EQ(PrimaryDirectionsClass::PrimaryRateKeyOrder(8), 6);
  EXPECT_EQ(engine_->PrimaryRateName(2), "Naibod (1 Year per 59'08.33'')");
  EXPECT_EQ(engine_->PrimaryDirectionMethodName(2), "Regiomontanus");

  // A user rate of nought is refused, never divided by.
  engine_->UserDirectionRate = 0;
  bool ok = true;
  const double d = engine_->DirectedDegreeToDate(5, 6, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(std::isfinite(d));
}

// Naibod key: Jupiter to the conjunction of Mars, Placidus mundane, falls on 2034-07-06.
TEST_F(PrimaryTest, DirectionsToRadixStoreTheExactLineOnItsDay) {
  engine_->PrimaryRateKey = 2;
  const double arc = Arc(kJupiter, kMars, 0, 1, 1);
  const double date = engine_->DirectedDegreeToDate(arc, 0);
  EXPECT_NEAR(date, swe::JulDay(2034, 7, 6, 12.0, SE_GREG_CAL), 1.0);

  ConjunctionOnly();
  DynamicReportClass report;
  FillReport(report, swe::JulDay(2034, 1, 1, 0, SE_GREG_CAL), swe::JulDay(2035, 1, 1, 0, SE_GREG_CAL), 0, kJupiter,
             ChartTable(slot_).Longitude[kJupiter], kMars);
  // The same period given backwards finds the same lines.
  DynamicReportClass backwards;
  FillReport(backwards, swe::JulDay(2035, 1, 1, 0, SE_GREG_CAL), swe::JulDay(2034, 1, 1, 0, SE_GREG_CAL), 0, kJupiter,
             ChartTable(slot_).Longitude[kJupiter], kMars);
  engine_->PrimaryDirectionType = 1;
  engine_->GetDirectionsToRadix(report, false);
  ASSERT_EQ(report.TranEvents(), 1);
  EXPECT_EQ(report.Event(1).TrEventSym, 'X');
  EXPECT_EQ(report.Event(1).TrType, 7);
  EXPECT_NEAR(report.Event(1).TrJulDay, date, 1e-6);
  engine_->GetDirectionsToRadix(backwards, false);
  ASSERT_EQ(backwards.TranEvents(), 1);

  // With orb events: the orb of one degree is entered about a year before and left a year after.
  DynamicReportClass orbs;
  FillReport(orbs, swe::JulDay(2033, 1, 1, 0, SE_GREG_CAL), swe::JulDay(2036, 1, 1, 0, SE_GREG_CAL), 0, kJupiter,
             ChartTable(slot_).Longitude[kJupiter], kMars);
  engine_->GetDirectionsToRadix(orbs, true);
  ASSERT_EQ(orbs.TranEvents(), 3);
  EXPECT_EQ(orbs.Event(1).TrEventSym, 'E');
  EXPECT_EQ(orbs.Event(2).TrEventSym, 'X');
  EXPECT_EQ(orbs.Event(3).TrEventSym, 'L');
  EXPECT_LT(orbs.Event(1).TrJulDay, orbs.Event(2).TrJulDay);
}

// Whatever the rate key, a direction's line is dated by the years its arc stands for, inside the
// period that was searched for it, and the date turns back into the same arc.
TEST_F(PrimaryTest, EveryRateKeyDatesTheLineInsideItsPeriod) {
  ConjunctionOnly();
  engine_->PrimaryDirectionType = 1;
  engine_->UserDirectionRate = 1.1;
  const double jd0 = ChartTable(slot_).JulianDayET;
  const double arc = Arc(kJupiter, kMars, 0, 1, 1);
  ASSERT_GT(arc, 10);
  for (int key = 1; key <= 7; ++key) {
    engine_->PrimaryRateKey = key;
    const double date = engine_->DirectedDegreeToDate(arc, 0);
    const double years = (date - jd0) / kPrimaryYearLength;
    EXPECT_NEAR(years, arc, arc * 0.2) << "key " << key;  // about a degree a year, for every key
    EXPECT_NEAR(engine_->YearsToDirectedDegree(years, 0), arc, 1e-3) << "key " << key;
    DynamicReportClass report;
    FillReport(report, date - kPrimaryYearLength / 2, date + kPrimaryYearLength / 2, 0, kJupiter,
               ChartTable(slot_).Longitude[kJupiter], kMars);
    engine_->GetDirectionsToRadix(report, false);
    ASSERT_EQ(report.TranEvents(), 1) << "key " << key;
    EXPECT_NEAR(report.Event(1).TrJulDay, date, 1e-6) << "key " << key;
  }
}

// An orb already entered when the period begins gives a "B" line dated at the start, also under
// modern converse, where the arcs run backwards (negative arcs, dated by their size).
TEST_F(PrimaryTest, AlreadyInOrbLineIsDatedAtThePeriodsStart) {
  ConjunctionOnly();
  engine_->PrimaryRateKey = 1;
  engine_->PrimaryDirectionType = 2;
  engine_->ConverseMethod = 2;
  const double jd0 = ChartTable(slot_).JulianDayET;
  for (bool modern : {false, true}) {
    // A pair whose arc has the sign the period's arcs take.
    int prom = 0, sig = 0;
    double arc = 0;
    for (int p : {1, 3, 5, 6, 7, 8, 9})
      for (int q : {1, 3, 5, 6, 7, 8, 9}) {
        if (p == q || prom) continue;
        const double a = Arc(p, q, 0, 1, 2);
        if (modern ? (a < -3 && a > -60) : (a > 3 && a < 60)) { prom = p; sig = q; arc = a; }
      }
    ASSERT_NE(prom, 0);
    engine_->Converse = modern;
    const double start = jd0 + (std::fabs(arc) - 0.3) * kPrimaryYearLength;
    const double end = jd0 + (std::fabs(arc) + 0.2) * kPrimaryYearLength;
    DynamicReportClass report;
    FillReport(report, start, end, 0, prom, ChartTable(slot_).Longitude[prom], sig);
    engine_->GetDirectionsToRadix(report, true);
    int b_lines = 0, x_lines = 0;
    for (int i = 1; i <= report.TranEvents(); ++i) {
      const DynamicEvent& e = report.Event(i);
      if (e.TrEventSym == 'X') {
        ++x_lines;
        EXPECT_NEAR(e.TrJulDay, jd0 + std::fabs(arc) * kPrimaryYearLength, 1e-6);
      }
      if (e.TrEventSym == 'B') {
        ++b_lines;
        EXPECT_NEAR(e.TrJulDay, start, 1e-9) << "modern " << modern;
      }
    }
    EXPECT_EQ(x_lines, 1) << "modern " << modern;
    EXPECT_EQ(b_lines, 1) << "modern " << modern;
  }
}

// A midpoint is directed from its own longitude: the line's arc is that of the bare degree.
TEST_F(PrimaryTest, MidpointIsDirectedByItsOwnLongitude) {
  ConjunctionOnly();
  engine_->PrimaryRateKey = 1;
  engine_->PrimaryDirectionType = 2;
  const ChartSlot& s = ChartTable(slot_);
  const double mid = NearMidpoint(s.Longitude[kMoon], s.Longitude[kSun]);
  int sig = 0;
  double arc = 0;
  for (int p = 4; p <= 12 && sig == 0; ++p) {
    arc = engine_->LongitudeToLongitudeArc(mid, s.Longitude[p], 1);
    if (arc > 1 && arc < 90 && std::fabs(engine_->LongitudeToLongitudeArc(s.Longitude[kMoon], s.Longitude[p], 1) - arc) > 2)
      sig = p;
  }
  ASSERT_NE(sig, 0);
  const double jd0 = s.JulianDayET;
  DynamicReportClass report;
  FillReport(report, jd0 + (arc - 0.5) * kPrimaryYearLength, jd0 + (arc + 0.5) * kPrimaryYearLength, 1, kMoon, mid,
             sig);
  engine_->GetDirectionsToRadix(report, false);
  ASSERT_EQ(report.TranEvents(), 1);
  EXPECT_NEAR(report.Event(1).TrJulDay, jd0 + arc * kPrimaryYearLength, 1e-6);
}

// A chart with a zodiac offset: arcs are the tropical chart's, and sign ingresses fall on the
// chart's own sign boundaries.
TEST_F(PrimaryTest, ZodiacOffsetChartsWorkInTropicalLongitudes) {
  const int other = GetChartSlot(CastLondon2000());
  ASSERT_NE(other, slot_);
  ChartSlot& s = ChartTable(other);
  const double z = -23.85;
  for (int p = 1; p <= kMaxPoints; ++p) s.Longitude[p] = Norm360(s.Longitude[p] + z);
  for (int h = 1; h <= 12; ++h) s.Cusps[h] = Norm360(s.Cusps[h] + z);
  s.ZodiacOffset = z;
  PrimaryDirectionsClass sidereal;
  sidereal.SetChart(other);
  for (int m = 1; m <= 2; ++m)
    for (int t = 1; t <= 2; ++t) {
      double pos = 0, a1 = 0, a2 = 0;
      int mm = m, tt = t;
      sidereal.ComputeArc(kJupiter, kMars, 0, pos, mm, tt, a1);
      a2 = Arc(kJupiter, kMars, 0, m, t);
      EXPECT_NEAR(a1, a2, 1e-9) << m << " " << t;
    }
  double place = 0;
  sidereal.ComputeDirectionalPlace(kJupiter, 0, s.Longitude[kJupiter], 1, 2, place);
  EXPECT_NEAR(Norm180(place - s.Longitude[kJupiter]), 0, 0.002);

  // Sign ingresses, zodiacal Ptolemy, over 40 years: every boundary stored is one of the chart's
  // own signs, dated by the tropical chart's arc to that boundary.
  sidereal.PrimaryRateKey = 1;
  sidereal.PrimaryDirectionType = 2;
  DynamicReportClass report;
  report.SetChartSlots(other, 0, other, 0);
  report.SetPeriod(s.JulianDayET + 1, s.JulianDayET + 40 * kPrimaryYearLength, 0);
  report.PointSet().AddDynamicUserPoint(0, kJupiter, 0, s.Longitude[kJupiter], 0, 0, 0, "J", "J", "J");
  sidereal.GetIngresses(report, true, false);
  ASSERT_GE(report.TranEvents(), 1);
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    EXPECT_EQ(e.TrEventSym, 'S');
    EXPECT_NEAR(std::fmod(e.TrRaPos, 30.0), 0.0, 1e-9);
    const double arc = engine_->LongitudeToLongitudeArc(ChartTable(slot_).Longitude[kJupiter], Norm360(e.TrRaPos - z), 1);
    EXPECT_NEAR(e.TrJulDay, s.JulianDayET + arc * kPrimaryYearLength, 1e-6);
    EXPECT_EQ(e.TrRaPoint, 200 + static_cast<int>(std::lround(e.TrRaPos / 30.0 + 11)) % 12 + 1);
  }
}

TEST_F(PrimaryTest, MundanePositionsOfTheAnglesAreTheAngles) {
  const ChartSlot& s = ChartTable(slot_);
  const struct { double m; int point; } cases[] = {{0, kAsc}, {90, 40}, {180, 39}, {270, kMC}};
  for (const auto& c : cases) {
    double l = 0;
    engine_->MundanePositionToLongitude(c.m, 1, l);
    EXPECT_NEAR(Norm180(l - s.Longitude[c.point]), 0, 0.02) << c.m;
  }
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

class VanDamTest : public PrimaryTest {};

// At the radix moment every point is back at its radix longitude; the Midheaven's point stays on
// the meridian, directed by the secondary-progressed solar arc (the library's Sun a day a year).
TEST_F(VanDamTest, RadixMomentAndTheDirectedMeridian) {
  PrimaryVanDamClass v;
  const ChartSlot& s = ChartTable(slot_);
  v.PD_InitializeRadix(slot_, s.LatitudeUsed);
  for (int p : {kMoon, kSun, kMars, kJupiter, kAsc, kMC})
    EXPECT_NEAR(Norm180(v.DirectedLongitude(p, s.JulianDayET, 0) - s.Longitude[p]), 0, 0.01) << p;

  double sun0[6], sun30[6];
  Library(s.JulianDayET, SE_SUN, SEFLG_SWIEPH, sun0);
  Library(s.JulianDayET + 30, SE_SUN, SEFLG_SWIEPH, sun30);
  const double directed_mc = Norm360(s.Longitude[kMC] + sun30[0] - sun0[0]);
  const double jd = s.JulianDayET + 30 * kPrimaryYearLength;
  EXPECT_NEAR(Norm180(v.DirectedLongitude(kMC, jd, 30) - directed_mc), 0, 0.02);
  // Every point moves forward by roughly the arc, none by more than a sign.
  for (int p : {kMoon, kSun, kMars, kJupiter}) {
    const double moved = Norm180(v.DirectedLongitude(p, jd, 30) - s.Longitude[p]);
    EXPECT_GT(moved, 10) << p;
    EXPECT_LT(moved, 60) << p;
  }
}

}  // namespace
}  // namespace hy
