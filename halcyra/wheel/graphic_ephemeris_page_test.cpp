// The graphic ephemeris page's own rules: curve wraps, date ticks by period length, value scale
// steps, financial label decimals, label spreading and the crossings of radix lines.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include "halcyra/calc/time_scales.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"

namespace hy {
namespace {

class GraphicEphemerisPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = GraphicEphemeris();
    GraphicEphemeris() = GraphicEphemerisState{};
  }
  void TearDown() override { GraphicEphemeris() = saved_; }
  GraphicEphemerisState saved_;
};

TEST_F(GraphicEphemerisPageTest, CurvesWrapAtTheBandEdgesAndSignedBandsDropOutsideSegments) {
  GraphicEphemerisState& s = GraphicEphemeris();
  s.Modulus = 360;
  s.StepDays = 1;
  s.JulDayStart = 0;
  s.PlotPoints = {{0, 3, 0, ""}};
  QImage image(200, 200, QImage::Format_RGB32);
  QPainter p(&image);
  const QRect plot(0, 0, 100, 100);
  struct Case {
    int coordinate;
    double from, to, fraction;
  };
  for (const Case& c : std::vector<Case>{{0, 359, 1, 0.5},     // forward through 0: split half way
                                          {0, 1, 359, 0.5},     // retrograde through 0
                                          {0, 10, 20, -1},      // no wrap
                                          {2, 40, 50, -1},      // both ends beyond ±30: nothing drawn
                                          {2, 20, 40, -1}}) {   // one end inside: drawn, no wrap
    s.Coordinate = c.coordinate;
    s.Modulus = c.coordinate == 2 ? 30 : 360;
    EXPECT_NEAR(DrawEphemerisTrackLines(p, plot, s.Modulus, 1, 10, 100, 100, 1, c.from, c.to, true, 1), c.fraction, 1e-9)
        << c.from << " -> " << c.to;
  }
}

TEST_F(GraphicEphemerisPageTest, DateTicksFollowThePeriodLength) {
  const double jan1 = JulianDayAt0h(1, 1, 2025);
  struct Case {
    double days;
    const char* first_lower;
    const char* some_upper;
  };
  for (const Case& c : std::vector<Case>{{1, "0", nullptr},
                                          {31, "1", "Jan 2025"},
                                          {365, "Jan", "2025"},
                                          {731, "Jan", "2025"},
                                          {732, "Q1", "2025"},
                                          {3654, "25", nullptr}}) {
    const auto ticks = EphemerisDateTicks(jan1, c.days);
    ASSERT_FALSE(ticks.empty()) << c.days;
    EXPECT_EQ(ticks.front().Lower, c.first_lower) << c.days;
    if (c.some_upper) {
      bool found = false;
      for (const auto& t : ticks) found = found || t.Upper == c.some_upper;
      EXPECT_TRUE(found) << c.days;
    }
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i].Fraction, ticks[i - 1].Fraction) << c.days;
  }
  // A one-day period: hour ticks 0..23, then the date over the band.
  const auto hours = EphemerisDateTicks(jan1, 1);
  EXPECT_EQ(hours[23].Lower, "23");
  EXPECT_FALSE(hours[23].Upper.empty());
}

TEST_F(GraphicEphemerisPageTest, ScaleStepsAndFinancialDecimals) {
  struct Steps {
    int span, minor, major, label;
  };
  for (const Steps& c : std::vector<Steps>{{10, 1, 5, 1}, {30, 1, 5, 5}, {90, 1, 5, 10}, {180, 5, 10, 30}, {360, 5, 30, 30}}) {
    int minor = 0, major = 0, label = 0;
    EphemerisScaleSteps(c.span, minor, major, label);
    EXPECT_EQ(minor, c.minor) << c.span;
    EXPECT_EQ(major, c.major) << c.span;
    EXPECT_EQ(label, c.label) << c.span;
  }
  EXPECT_EQ(EphemerisFinancialDecimals(100, 105), 1);
  EXPECT_EQ(EphemerisFinancialDecimals(1, 1.5), 2);
  EXPECT_EQ(EphemerisFinancialDecimals(1, 1.001), 3);
  EXPECT_EQ(EphemerisFinancialDecimals(0, 1000), 0);
  EXPECT_EQ(EphemerisFinancialDecimals(0, 0), 2);  // no range: 1 stands in for it
}

TEST_F(GraphicEphemerisPageTest, LabelsSpreadApartAndStayOnTheAxis) {
  std::vector<double> same{0.5, 0.5};
  SpreadEphemerisLabels(same, 0.1);
  EXPECT_NEAR(same[1] - same[0], 0.1, 1e-12);
  std::vector<double> bottom{0.99, 0.995, 1.0};
  SpreadEphemerisLabels(bottom, 0.1);
  EXPECT_NEAR(bottom[2], 0.95, 1e-12);  // half a gap above the end
  EXPECT_NEAR(bottom[1], 0.85, 1e-12);
}

TEST_F(GraphicEphemerisPageTest, CrossingsOfRadixLinesNeedAnAspectOfTheSet) {
  GraphicEphemerisState& s = GraphicEphemeris();
  s.Modulus = 90;
  s.StepDays = 1;
  s.Duration = 4;
  s.JulDayStart = 100;
  s.PlotPoints = {{0, 7, 0, ""}};
  s.PositionTable = {95, 99, 101, 103, 105};  // a curve passing 100 between steps 1 and 2
  s.Aspects = {{90, "q", 0}};
  s.RadixPoints = {{{0, 3, 0, ""}, 10, 0, 0, 0}};  // 10 on a 90 degree dial: 100 is 90 away
  auto crossings = FindRadixAspectCrossings(s);
  ASSERT_EQ(crossings.size(), 1u);
  EXPECT_NEAR(crossings[0].Time, 101.5, 1e-9);
  s.Aspects = {{120, "t", 0}};  // no aspect of the set at 90 degrees: no mark
  EXPECT_TRUE(FindRadixAspectCrossings(s).empty());
}


// The title of a saved page is plain text: the modulus with its degree and minute marks and the
// chart's name, as pdftotext reads them, with no glyph code in between.
TEST_F(GraphicEphemerisPageTest, TheSavedTitleIsPlainText) {
  GraphicEphemerisState& s = GraphicEphemeris();
  s.Modulus = 45;
  s.IncludeCaptions = true;
  s.TitleSubject = "Zoë Client";
  s.TitleSubjectDetail = "1 Jan 2000";
  s.TitleMethod = "Geocentric Transits (Long.)";
  s.TitleMethodDetail = "1 Jan 2020 to 1 Jan 2021";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("page.pdf");
  {
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    DrawGraphicEphemeris(painter, kEphemFile, 1, s);
  }
  QProcess text;
  text.start("pdftotext", {pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString read = QString::fromUtf8(text.readAllStandardOutput()).simplified();
  EXPECT_TRUE(read.contains(QString::fromUtf8("45\u00B000' Ephemeris for Zoë Client, 1 Jan 2000"))) << read.toStdString();
  EXPECT_TRUE(read.contains("Geocentric Transits (Long.): 1 Jan 2020 to 1 Jan 2021")) << read.toStdString();
}

}  // namespace
}  // namespace hy
