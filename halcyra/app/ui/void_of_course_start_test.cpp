// The void-of-course Moon as a user meets it: the real start-up on a fresh HALCYRA_HOME, a chart cast
// through Chart > New, Dynamic > Transits & Progressions, "Void of Course Moon" ticked and
// Recalculate: the report lists when the Moon goes void ("V", after its last aspect) and when it
// enters the next sign ("S"), checked against the ephemeris program.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "halcyra/program/main_settings.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/dynamic/dynamic_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamic/ui/dynamic_line_drawing.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {
namespace {

// Longitude of a body (0 Sun, 1 Moon, 2.. Mercury..) from the ephemeris program.
double SwetestLongitude(int body, double jd_ut) {
  char cmd[200];
  std::snprintf(cmd, sizeof cmd, "swetest -bj%.8f -ut -p%d -fl -head -edir/usr/share/libswe/ephe 2>/dev/null",
                jd_ut, body);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
  double value = NAN;
  if (pipe && std::fscanf(pipe.get(), "%lf", &value) != 1) value = NAN;
  return value;
}

// Hourly longitudes of the Sun, Moon and Mercury..Pluto (rows of ten) from the ephemeris program.
std::vector<std::array<double, 10>> SwetestHourly(double first_ut, int hours) {
  char cmd[220];
  std::snprintf(cmd, sizeof cmd,
                "swetest -bj%.8f -ut -p0123456789 -fl -head -n%d -s%.12f -edir/usr/share/libswe/ephe 2>/dev/null",
                first_ut, hours, 1.0 / 24);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
  std::vector<std::array<double, 10>> rows;
  std::array<double, 10> row{};
  int b = 0;
  double v = 0;
  while (pipe && std::fscanf(pipe.get(), "%lf", &v) == 1) {
    row[static_cast<std::size_t>(b)] = v;
    if (++b == 10) {
      rows.push_back(row);
      b = 0;
    }
  }
  return rows;
}

int BodyOfPoint(int point) { return point == 3 ? 0 : point - 3; }

class VoidOfCourseStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete DynamicEventsWindowInstance();
    ProgramRunTest::TearDown();
  }
};

TEST_F(VoidOfCourseStartTest, TheDynamicReportListsTheMoonsVoidOfCoursePeriods) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Moon Client"});
  ASSERT_EQ(w.GetChartCount(), 1);

  w.Action("DynTransits")->trigger();
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  DynamicReportClass& report = DynamicReport(0);
  auto count = [&report](char symbol) {
    int n = 0;
    for (int i = 1; i <= report.TranEvents(); ++i) n += report.Event(i).TrEventSym == symbol;
    return n;
  };
  EXPECT_EQ(count('V'), 0);  // not asked for
  const int ingresses = count('S');

  // The void-of-course Moon asked for (the selection dialog's "Void of Course Moon"), run again.
  DynamicRequest(0).EventFlags[12] = static_cast<std::int16_t>(DynamicRequest(0).EventFlags[12] | 2);
  ASSERT_TRUE(view->RunFor(0, 0, false));
  EXPECT_EQ(view->List()->count(), report.TranLines());
  // A year holds some 150 void periods: a start line each, and the Moon's ingresses as end lines.
  EXPECT_GT(count('V'), 120);
  EXPECT_LT(count('V'), 180);
  EXPECT_GT(count('S'), ingresses + 120);
  // Eclipses, the other switch of the same entry, are still found.
  EXPECT_GT(count('O'), 0);
  // The lines in the list: the Moon's void start names the planet of its last aspect.
  DynamicPointSet& set = report.PointSet();
  std::vector<int> starts;
  for (int line = 1; line <= report.TranLines(); ++line) {
    const int e = report.TrIndex(line);
    if (e > 0 && report.Event(e).TrEventSym == 'V') starts.push_back(e);
  }
  ASSERT_FALSE(starts.empty());
  for (int line = 1; line <= report.TranLines(); ++line) {
    if (report.TrIndex(line) != starts[0]) continue;
    view->List()->setCurrentRow(line - 1);
    view->List()->scrollToItem(view->List()->item(line - 1), QAbstractItemView::PositionAtCenter);
    EXPECT_FALSE(view->List()->item(line - 1)->text().isEmpty());
  }
  test::Screenshot(*view, "void_of_course_report.png");

  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest not installed";
  // Three void periods checked against the ephemeris program: at the start the Moon stands in the
  // exact aspect to the planet, at the end on the boundary of the sign it enters, and in between
  // (hourly) in no exact major aspect to any planet.
  for (std::size_t k : {std::size_t{0}, starts.size() / 2, starts.size() - 1}) {
    const DynamicEvent& v = report.Event(starts[k]);
    SCOPED_TRACE("void start " + std::to_string(v.TrJulDay));
    EXPECT_EQ(set.GetDynP2(v.TrType, v.TranPoint).P1(), 1);  // the Moon
    const int planet = set.GetDynP2(v.TrType, v.TrRaPoint).P1();
    ASSERT_TRUE(planet == 3 || (planet >= 5 && planet <= 12)) << planet;
    AspectDefinition def;
    ASSERT_TRUE(GetAspectRecord(v.TrAspect, def));
    const double moon = SwetestLongitude(1, v.TrJulDay);
    const double other = SwetestLongitude(BodyOfPoint(planet), v.TrJulDay);
    EXPECT_NEAR(std::fabs(Norm180(moon - other)), def.Angle, 0.002);  // about 2 s of the Moon
    EXPECT_NEAR(Norm180(v.TranPos - moon), 0, 0.002);
    // Its end line: the next "S" of the Moon after it.
    const DynamicEvent* end = nullptr;
    for (int i = 1; i <= report.TranEvents(); ++i) {
      const DynamicEvent& s = report.Event(i);
      if (s.TrEventSym == 'S' && s.TrRaPoint > 200 && set.GetDynP2(s.TrType, s.TranPoint).P1() == 1 &&
          s.TrJulDay > v.TrJulDay && (!end || s.TrJulDay < end->TrJulDay))
        end = &s;
    }
    if (!end) continue;  // the last period may end after the report
    EXPECT_LT(end->TrJulDay - v.TrJulDay, 2.6);
    EXPECT_NEAR(Norm180(SwetestLongitude(1, end->TrJulDay) - end->TranPos), 0, 0.002);
    EXPECT_EQ(static_cast<int>(std::floor(end->TranPos / 30)) + 1, end->TrRaPoint - 200);
    const int hours = static_cast<int>((end->TrJulDay - v.TrJulDay) * 24);
    const auto rows = SwetestHourly(v.TrJulDay + 1.0 / 48, hours);
    ASSERT_EQ(static_cast<int>(rows.size()), hours);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      for (int body : {0, 2, 3, 4, 5, 6, 7, 8, 9}) {
        for (double angle : {0.0, 60.0, 90.0, 120.0, 180.0, -60.0, -90.0, -120.0}) {
          const double d0 = Norm180(rows[i - 1][1] - rows[i - 1][static_cast<std::size_t>(body)] - angle);
          const double d1 = Norm180(rows[i][1] - rows[i][static_cast<std::size_t>(body)] - angle);
          EXPECT_FALSE(d0 < 0 && d1 >= 0 && d1 - d0 < 5) << "aspect to body " << body << " in hour " << i;
        }
      }
    }
  }

  // The rule comes from the settings: under Lilly's no period begins in Taurus, Cancer,
  // Sagittarius or Pisces.
  MainSettings().VoidOfCourseType = 2;
  ASSERT_TRUE(view->RunFor(0, 0, false));
  int lilly = 0;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    if (e.TrEventSym != 'V') continue;
    ++lilly;
    const int sign = static_cast<int>(std::floor(e.TranPos / 30)) + 1;
    EXPECT_TRUE(sign != 2 && sign != 4 && sign != 9 && sign != 12) << sign;
  }
  EXPECT_GT(lilly, 60);
  EXPECT_LT(lilly, count('S'));
}

}  // namespace
}  // namespace hy
