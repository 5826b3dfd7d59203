// The void-of-course Moon against the ephemeris program: the periods of a month found from its own
// ten-minute table of the Moon and the planets, by the definition (the last exact major aspect the
// Moon makes in a sign, until it leaves the sign).
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/void_of_course.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {
namespace {

constexpr double kStep = 10.0 / 1440.0;  // ten minutes
constexpr double kTwoSeconds = 2.0 / 86400.0;

// Longitudes from the ephemeris program: rows[i][b] for body b (0 Sun, 1 Moon, 2..9 Mercury..Pluto)
// at first + i * kStep (universal time).
struct Table {
  double First = 0;
  std::vector<std::array<double, 10>> Rows;
  double Jd(std::size_t i) const { return First + static_cast<double>(i) * kStep; }
};

Table SwetestTable(double first, int steps) {
  Table t;
  t.First = first;
  // The program writes a limited number of lines a run: a day at a time.
  for (int done = 0; done < steps; done += 144) {
    char cmd[300];
    std::snprintf(cmd, sizeof cmd,
                  "swetest -bj%.8f -ut -p0123456789 -fl -head -n%d -s%.12f -edir/usr/share/libswe/ephe 2>/dev/null",
                  first + done * kStep, std::min(144, steps - done), kStep);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
    std::array<double, 10> row{};
    int b = 0;
    double v = 0;
    while (pipe && std::fscanf(pipe.get(), "%lf", &v) == 1) {
      row[static_cast<std::size_t>(b)] = v;
      if (++b == 10) {
        t.Rows.push_back(row);
        b = 0;
      }
    }
  }
  return t;
}

// The program's point number of a body of the table.
int PointOfBody(int b) { return b == 0 ? 3 : b + 3; }

struct Period {
  int Point = 0, Aspect = 0;
  double Start = 0, End = 0, IngressLon = 0;
};

// The periods by the definition: between two sign ingresses of the Moon, the last moment at which
// the Moon reaches a major aspect to one of the counted bodies (linear interpolation inside ten
// minutes is good to a fraction of a second for the Moon). last_body 6 is Saturn, 9 Pluto.
std::vector<Period> ReferencePeriods(const Table& t, int last_body) {
  const struct { double Angle; int Number; } aspects[] = {{0, 1},    {180, 2}, {120, 3}, {-120, 3},
                                                         {90, 4},   {-90, 4}, {60, 5},  {-60, 5}};
  std::vector<double> ingress;
  std::vector<double> ingress_lon;
  for (std::size_t i = 1; i < t.Rows.size(); ++i) {
    const double a = t.Rows[i - 1][1], b = t.Rows[i][1];
    const int sa = static_cast<int>(a / 30), sb = static_cast<int>(b / 30);
    if (sa == sb) continue;
    const double boundary = 30.0 * (sb == 0 ? 12 : sb);
    const double f = Norm180(boundary - a) / Norm180(b - a);
    ingress.push_back(t.Jd(i - 1) + f * kStep);
    ingress_lon.push_back(Norm360(boundary));
  }
  std::vector<Period> out;
  for (std::size_t k = 1; k < ingress.size(); ++k) {
    Period p;
    for (std::size_t i = 1; i < t.Rows.size(); ++i) {
      if (t.Jd(i) <= ingress[k - 1] || t.Jd(i - 1) >= ingress[k]) continue;
      for (int body = 0; body <= last_body; ++body) {
        if (body == 1) continue;
        for (const auto& asp : aspects) {
          const auto sep = [&](std::size_t r) {
            return Norm180(t.Rows[r][1] - t.Rows[r][static_cast<std::size_t>(body)] - asp.Angle);
          };
          const double d0 = sep(i - 1), d1 = sep(i);
          if (!(d0 < 0 && d1 >= 0) || d1 - d0 > 5) continue;
          const double when = t.Jd(i - 1) + (-d0 / (d1 - d0)) * kStep;
          if (when <= ingress[k - 1] || when >= ingress[k]) continue;
          if (when > p.Start) p = {PointOfBody(body), asp.Number, when, ingress[k], ingress_lon[k]};
        }
      }
    }
    if (p.Point) out.push_back(p);
  }
  return out;
}

class VoidOfCourseTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    VoidOfCourseType() = 0;
    ClearVoidOfCourseCache();
  }
  void TearDown() override {
    VoidOfCourseType() = 0;
    ClearVoidOfCourseCache();
    CalcTest::TearDown();
  }
  // Each reference period, searched for from just after the Moon entered its sign.
  void ExpectPeriods(const std::vector<Period>& reference, const char* rule) {
    ASSERT_GE(reference.size(), 8u) << rule;
    for (const Period& r : reference) {
      SCOPED_TRACE(std::string(rule) + " period ending " + std::to_string(r.End));
      int point = 0, aspect = 0;
      double moon = 0, partner = 0, start = 0, ingress = 0, end = 0;
      // From a moment in the sign before the period starts.
      const double from = r.Start - 0.05;
      ASSERT_TRUE(FindVoidOfCourse(from, 1, point, aspect, moon, partner, start, ingress, end));
      EXPECT_EQ(point, r.Point);
      EXPECT_EQ(aspect, r.Aspect);
      EXPECT_NEAR(start, r.Start, kTwoSeconds);
      EXPECT_NEAR(end, r.End, kTwoSeconds);
      EXPECT_DOUBLE_EQ(ingress, r.IngressLon);
      // The planet's place is the Moon's less the aspect's angle.
      const double angles[] = {0, 0, 180, 120, 90, 60};
      EXPECT_NEAR(std::fabs(Norm180(moon - partner)), angles[aspect], 1e-9);
    }
  }
};

// March 2025: the Moon passes Pisces into Aries (an ingress at longitude 0).
constexpr double kFirst = 2460735.5;  // 2025-03-01 0h UT

TEST_F(VoidOfCourseTest, PeriodsOfAMonthAgreeWithTheEphemerisProgramUnderEachRule) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest not installed";
  const Table table = SwetestTable(kFirst, 31 * 144);
  ASSERT_EQ(table.Rows.size(), 31u * 144u);

  const std::vector<Period> modern = ReferencePeriods(table, 9);
  bool aries = false, outer = false;
  for (const Period& p : modern) {
    aries |= p.IngressLon == 0.0;
    outer |= p.Point >= 10;
  }
  ASSERT_TRUE(aries);  // the Pisces case is in the month
  ASSERT_TRUE(outer);  // and a period begun by Uranus, Neptune or Pluto
  ExpectPeriods(modern, "modern");

  VoidOfCourseType() = 1;
  const std::vector<Period> traditional = ReferencePeriods(table, 6);
  ExpectPeriods(traditional, "traditional");

  // Lilly: the traditional periods, except that none begins with the Moon in Taurus, Cancer,
  // Sagittarius or Pisces; a search from such a sign goes on to the next period.
  VoidOfCourseType() = 2;
  int exempt = 0;
  for (std::size_t i = 0; i + 1 < traditional.size(); ++i) {
    const Period& r = traditional[i];
    const int sign = static_cast<int>(std::floor(Norm360(r.IngressLon - 1) / 30)) + 1;  // the sign left
    int point = 0, aspect = 0;
    double moon = 0, partner = 0, start = 0, ingress = 0, end = 0;
    ASSERT_TRUE(FindVoidOfCourse(r.Start - 0.05, 1, point, aspect, moon, partner, start, ingress, end));
    if (sign == 2 || sign == 4 || sign == 9 || sign == 12) {
      ++exempt;
      EXPECT_GT(start, r.End) << "no void period in an exempt sign";
    } else {
      EXPECT_NEAR(start, r.Start, kTwoSeconds);
      EXPECT_NEAR(end, r.End, kTwoSeconds);
    }
  }
  EXPECT_GE(exempt, 2);
}

// Every period of a year starts at the moment the library itself gives for its aspect to a tenth of
// a second: the Moon's distance from the aspect's exact place, bisected on the library's own
// positions to well under a millisecond.
TEST_F(VoidOfCourseTest, StartsOfAYearAreTimedToATenthOfASecondAgainstTheLibrary) {
  const auto body_of_point = [](int point) { return point == 3 ? SE_SUN : point - 3; };
  const auto distance = [](double jd_ut, int body, double angle) {
    double moon[6], planet[6];
    char error[256];
    swe::CalcUt(jd_ut, SE_MOON, SEFLG_SWIEPH, moon, error);
    swe::CalcUt(jd_ut, body, SEFLG_SWIEPH, planet, error);
    return Norm180(moon[0] - planet[0] - angle);
  };
  int periods = 0, late = 0;
  double worst = 0;
  for (double from = 2460676.5; from < 2460676.5 + 365;) {  // 2025
    int point = 0, aspect = 0;
    double moon = 0, partner = 0, start = 0, ingress = 0, end = 0;
    ASSERT_TRUE(FindVoidOfCourse(from, 1, point, aspect, moon, partner, start, ingress, end));
    ASSERT_GE(point, 3);
    const int body = body_of_point(point);
    const double angle = Norm180(moon - partner);
    double lo = start - 120.0 / 86400.0, hi = start + 120.0 / 86400.0;
    ASSERT_LT(distance(lo, body, angle), 0) << start;
    ASSERT_GT(distance(hi, body, angle), 0) << start;
    for (int i = 0; i < 40; ++i) {
      const double mid = (lo + hi) / 2;
      (distance(mid, body, angle) < 0 ? lo : hi) = mid;
    }
    const double off = std::fabs(start - (lo + hi) / 2) * 86400.0;
    worst = std::max(worst, off);
    late += off > 0.1;
    ++periods;
    from = end + 0.001;
  }
  EXPECT_GT(periods, 150);
  EXPECT_EQ(late, 0) << "of " << periods << " periods; the worst is " << worst << " s off";
}

TEST_F(VoidOfCourseTest, AMoonAlreadyVoidGivesThePeriodOfTheNextSign) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest not installed";
  const std::vector<Period> modern = ReferencePeriods(SwetestTable(kFirst, 10 * 144), 9);
  ASSERT_GE(modern.size(), 2u);
  int point = 0, aspect = 0;
  double moon = 0, partner = 0, start = 0, ingress = 0, end = 0;
  // Inside the first period (the Moon void) the search finds the second one.
  const double inside = (modern[0].Start + modern[0].End) / 2;
  ASSERT_TRUE(FindVoidOfCourse(inside, 1, point, aspect, moon, partner, start, ingress, end));
  EXPECT_NEAR(start, modern[1].Start, kTwoSeconds);
  // The cached search answers the same from any moment before the period's start, and searches
  // afresh after it.
  for (double from : {inside, modern[0].End + 0.01, modern[1].Start - 0.01}) {
    ASSERT_TRUE(FindVoidOfCourseCached(from, 1, point, aspect, moon, partner, start, ingress, end));
    EXPECT_NEAR(start, modern[1].Start, kTwoSeconds);
  }
  ASSERT_TRUE(FindVoidOfCourseCached(modern[1].Start + 0.001, 1, point, aspect, moon, partner, start, ingress, end));
  EXPECT_GT(start, modern[1].End);
  // A change of rule is a new search: a period that an outer planet begins under the modern rule
  // starts elsewhere under the traditional one.
  int outer = 0;
  for (const Period& r : ReferencePeriods(SwetestTable(kFirst, 31 * 144), 9)) {
    if (r.Point < 10) continue;
    ++outer;
    VoidOfCourseType() = 0;
    ASSERT_TRUE(FindVoidOfCourseCached(r.Start - 0.05, 1, point, aspect, moon, partner, start, ingress, end));
    EXPECT_NEAR(start, r.Start, kTwoSeconds);
    VoidOfCourseType() = 1;
    double fresh = 0;
    ASSERT_TRUE(FindVoidOfCourse(r.Start - 0.05, 1, point, aspect, moon, partner, fresh, ingress, end));
    ASSERT_TRUE(FindVoidOfCourseCached(r.Start - 0.05, 1, point, aspect, moon, partner, start, ingress, end));
    EXPECT_EQ(start, fresh);
    EXPECT_NE(point, r.Point);
  }
  EXPECT_GT(outer, 0);
}

TEST_F(VoidOfCourseTest, AChartsMoonIsVoidBetweenItsLastAspectAndItsIngress) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest not installed";
  const Table table = SwetestTable(kFirst, 31 * 144);
  const std::vector<Period> modern = ReferencePeriods(table, 9);
  const std::vector<Period> traditional = ReferencePeriods(table, 6);
  ASSERT_FALSE(modern.empty());
  auto cast = [](double jd_ut) {
    ChartSlot& s = ChartTable(1);
    s.Clear();
    s.Record.Coordinates = 1;
    s.Record.Zodiac = 1;
    s.JulianDayET = jd_ut + GetDeltaT(jd_ut);
    s.Centuries = JulianCenturies1900(s.JulianDayET);
    s.ZodiacOffset = CalcZodiacOffset(1, s.JulianDayET, false);
    CalcPlanetPositions(s, 1, 12, s.Centuries, s.ZodiacOffset);
    return 1;
  };
  for (const Period& r : modern) {
    EXPECT_TRUE(IsMoonVoidOfCourse(cast((r.Start + r.End) / 2), 0));
    EXPECT_FALSE(IsMoonVoidOfCourse(cast(r.Start - 0.01), 0));
  }
  // A period begun by an outer planet under the modern rule: the Moon is void earlier under the
  // traditional rule, whose last aspect in that sign is another one.
  for (const Period& r : modern) {
    if (r.Point < 10) continue;
    const double before = r.Start - 0.01;
    bool traditional_void = true;
    for (const Period& q : traditional)
      if (q.End == r.End) traditional_void = before > q.Start;
    EXPECT_EQ(IsMoonVoidOfCourse(cast(before), 1), traditional_void);
    // The chart itself is left as it was.
    const double moon = ChartTable(1).Longitude[1];
    IsMoonVoidOfCourse(1, 0);
    EXPECT_EQ(ChartTable(1).Longitude[1], moon);
  }
  // Lilly: a Moon in Taurus, Cancer, Sagittarius or Pisces is never void.
  for (const Period& r : traditional) {
    const int sign = static_cast<int>(std::floor(Norm360(r.IngressLon - 1) / 30)) + 1;
    const int slot = cast((r.Start + r.End) / 2);
    EXPECT_TRUE(IsMoonVoidOfCourse(slot, 1));
    EXPECT_EQ(IsMoonVoidOfCourse(slot, 2), !(sign == 2 || sign == 4 || sign == 9 || sign == 12));
  }
}

// In the node-based zodiac of a chart cast with the true node, the Moon's sign ends where the true
// node puts it: the planets at the ingress are measured from the same node, so that an aspect just
// before or after the ingress is counted on the right side of it.
TEST_F(VoidOfCourseTest, ATrueNodeDraconicChartMeasuresTheSignEndFromItsOwnNode) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest not installed";
  constexpr int kDays = 62;
  // The true node from the ephemeris program, every ten minutes over the same span.
  std::vector<double> node;
  for (int done = 0; done < kDays * 144; done += 144) {
    char cmd[300];
    std::snprintf(cmd, sizeof cmd,
                  "swetest -bj%.8f -ut -pt -fl -head -n144 -s%.12f -edir/usr/share/libswe/ephe 2>/dev/null",
                  kFirst + done * kStep, kStep);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
    double v = 0;
    while (pipe && std::fscanf(pipe.get(), "%lf", &v) == 1) node.push_back(v);
  }
  Table table = SwetestTable(kFirst, kDays * 144);
  ASSERT_EQ(table.Rows.size(), node.size());
  for (std::size_t i = 0; i < node.size(); ++i)
    for (double& lon : table.Rows[i]) lon = Norm360(lon - node[i]);
  const std::vector<Period> periods = ReferencePeriods(table, 9);
  ASSERT_GE(periods.size(), 20u);
  auto cast = [](double jd_ut) {
    ChartSlot& s = ChartTable(1);
    s.Clear();
    s.Record.Coordinates = 1;
    s.Record.Zodiac = 9;
    s.TrueNode = true;
    s.JulianDayET = jd_ut + GetDeltaT(jd_ut);
    s.Centuries = JulianCenturies1900(s.JulianDayET);
    s.ZodiacOffset = CalcZodiacOffset(9, s.JulianDayET, true);
    CalcPlanetPositions(s, 1, 12, s.Centuries, s.ZodiacOffset);
    return 1;
  };
  int tested = 0;
  for (const Period& r : periods) {
    SCOPED_TRACE("period ending " + std::to_string(r.End));
    const int sign = static_cast<int>(std::floor(Norm360(r.IngressLon - 1) / 30));  // the sign left
    if (r.End - r.Start < 0.03) continue;
    // A quarter of an hour from either end of the period, and before it in the same sign.
    EXPECT_TRUE(IsMoonVoidOfCourse(cast(r.End - 0.01), 0));
    EXPECT_TRUE(IsMoonVoidOfCourse(cast(r.Start + 0.01), 0));
    const int before = cast(r.Start - 0.01);
    if (static_cast<int>(std::floor(ChartTable(before).Longitude[1] / 30)) != sign) continue;
    EXPECT_FALSE(IsMoonVoidOfCourse(before, 0));
    ++tested;
  }
  EXPECT_GE(tested, 15);
}

}  // namespace
}  // namespace hy
