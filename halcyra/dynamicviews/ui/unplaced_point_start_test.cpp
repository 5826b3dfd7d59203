// A transiting point the ephemeris cannot place (Hygeia: its asteroid file is not installed) among
// placed ones, as a user meets it: the real start-up on a fresh HALCYRA_HOME, a chart cast through
// Chart > New, a transiting points file of Saturn, Uranus, Ceres and Hygeia, then the graphic
// ephemeris and the dynamic report over a year. The point gets no track and no events; the other
// points keep theirs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdlib>
#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"

namespace hy {
namespace {

constexpr int kSaturn = 9, kUranus = 10, kCeres = 17, kHygeia = 18;

class SecondLookUnplacedPointStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    InstallDynamicWindows();
  }
  void TearDown() override {
    delete GraphicEphemerisWindowInstance();
    delete DynamicEventsWindowInstance();
    delete DynamicEntryInstance();
    DynamicSelectionOpener() = nullptr;
    DynamicSelectionHider() = nullptr;
    TimeMapOpener() = nullptr;
    ProgramRunTest::TearDown();
  }
  // Starts the program, casts 2000-01-01 12:00 UT London through Chart > New and writes the
  // transiting points file "hyg" in the Points & Colors folder.
  void StartCastAndSelect() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    SetAtlasModalRunner([](QDialog& dialog) {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      auto type = [&](const char* field, const QString& text) { dialog.findChild<QLineEdit*>(field)->setText(text); };
      type("ChartName", "Lena London");
      type("ChartDate", "1 Jan 2000");
      type("ChartTime", "12:00");
      type("TimezoneEntry", "GMT 0:00");
      type("Latitude", "51N30");
      type("Longitude", "0W07");
      dialog.findChild<QComboBox*>("Placename")->setEditText("London");
      type("Country", "England");
      dialog.findChild<QPushButton*>("OK_Command")->click();
      return 0;
    });
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
    ASSERT_EQ(window_->GetChartCount(), 1);
    PointSelection selection;
    for (int p : {kSaturn, kUranus, kCeres, kHygeia}) selection.Set(p, 1, true);
    ASSERT_TRUE(WritePointFile(FolderTable().paths[kFolderPointsColors] + "hyg.trp", selection));
    // The point of the test: the ephemeris has no file for Hygeia here.
    double xx[6] = {};
    ASSERT_LT(SwissCalc(2460676.5, SwissBodyOfPoint(kHygeia, false, false), 0, xx, true), 0)
        << "an asteroid file for Hygeia is installed";
  }
  // The selection dialog's transiting points file, the start, period and place of the run.
  static void FillDialog(DynamicEntryDialog& d) {
    QComboBox* box = d.SelectionFile(0);
    int at = box->findText("hyg");
    if (at < 0) {
      box->addItem("hyg");
      at = box->count() - 1;
    }
    box->setCurrentIndex(at);
    d.ChartDate()->setText("1 Jan 2025");
    d.Period()->setText("1");
    d.OptionYear()->setChecked(true);
    d.OptionNatal()->setChecked(true);
  }
  static int Entry(const GraphicEphemerisState& s, int point) {
    for (int j = 0; j < s.PlotPointCount(); ++j)
      if (s.PlotPoints[static_cast<std::size_t>(j)].PType == 0 && s.PlotPoints[static_cast<std::size_t>(j)].P1 == point)
        return j + 1;
    return 0;
  }
  static QImage Page(GraphicEphemerisState& s) {
    QImage image(1400, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawGraphicEphemeris(painter, kEphemFile, 1, s);
    return image;
  }
};

TEST_F(SecondLookUnplacedPointStartTest, GraphicEphemerisDrawsNoTrackForIt) {
  ASSERT_NO_FATAL_FAILURE(StartCastAndSelect());
  window_->Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->Mode(), 1);
  FillDialog(*d);
  d->OptEphem(0)->setChecked(true);  // transits
  d->EphemType()->setCurrentIndex(0);  // longitude
  d->ModAng()->setCurrentIndex(5);
  ASSERT_NEAR(d->ModAngValue(), 45, 1e-9);
  d->OKButton()->click();
  ASSERT_NE(GraphicEphemerisWindowInstance(), nullptr);

  GraphicEphemerisState& s = GraphicEphemeris();
  const int n = s.PlotPointCount();
  const int saturn = Entry(s, kSaturn), hygeia = Entry(s, kHygeia);
  ASSERT_GT(saturn, 0);
  ASSERT_GT(n, 0);
  const int rows = s.PositionTableCount() / n;
  ASSERT_GT(rows, 10);

  // The placed points keep their tracks: Saturn's values are the ephemeris's at each step.
  for (int k : {0, rows / 2, rows - 1}) {
    const double t = s.JulDayStart + k * s.StepDays;
    double xx[6] = {};
    ASSERT_GE(SwissCalc(t + GetDeltaT(t), SwissBodyOfPoint(kSaturn, false, false), kSweFlagSpeed, xx, true), 0);
    EXPECT_NEAR(s.PositionTable[static_cast<std::size_t>(k * n + saturn - 1)], xx[0], 1e-6) << k;
  }
  if (hygeia == 0) return;  // left out of the page altogether: nothing of it can be drawn

  // Nothing of Hygeia is on the page: it looks the same as the page without it.
  for (const EphemerisAspectCrossing& c : FindRadixAspectCrossings(s)) EXPECT_NE(c.Entry, hygeia);
  for (const EphemerisDot& dot : s.Dots) EXPECT_NE(dot.Point, hygeia);
  for (const EphemerisWrap& wrap : s.Wraps) EXPECT_NE(wrap.Point, hygeia);
  const QImage with = Page(s);
  std::vector<double> table;
  for (int k = 0; k < rows; ++k)
    for (int j = 1; j <= n; ++j)
      if (j != hygeia) table.push_back(s.PositionTable[static_cast<std::size_t>(k * n + j - 1)]);
  s.PositionTable = table;
  s.PlotPoints.erase(s.PlotPoints.begin() + (hygeia - 1));
  for (EphemerisDot& dot : s.Dots)
    if (dot.Point > hygeia) --dot.Point;
  for (EphemerisWrap& wrap : s.Wraps)
    if (wrap.Point > hygeia) --wrap.Point;
  const QImage without = Page(s);
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) with.save(QString::fromUtf8(dir) + "/unplaced_point_graphic_ephemeris.png");
  EXPECT_TRUE(with == without) << "Hygeia is drawn on the page";
}

TEST_F(SecondLookUnplacedPointStartTest, DynamicReportHasNoEventsOfIt) {
  ASSERT_NO_FATAL_FAILURE(StartCastAndSelect());
  window_->Action("DynTransits")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  for (int i = 1; i <= 17; ++i) d->CheckDyn(i)->setChecked(i == 1 || i == 2);  // to radix, to transits
  FillDialog(*d);
  d->OKButton()->click();
  ASSERT_NE(DynamicEventsWindowInstance(), nullptr);
  DynamicReportClass& report = DynamicReport(0);
  DynamicPointSet& set = report.PointSet();
  auto point_of = [&](int dynamic) {
    const DynamicPoint* p = set.DynP(dynamic);
    return p && p->PType() == kDynChartPoint ? p->P1() : 0;
  };
  int ceres_saturn = 0, with_hygeia = 0;
  std::string hygeia_events;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    const DynamicEvent& e = report.Event(i);
    const int p1 = point_of(e.TranPoint), p2 = e.TrType == 2 ? point_of(e.TrRaPoint) : 0;
    if ((p1 == kCeres && p2 == kSaturn) || (p1 == kSaturn && p2 == kCeres)) ++ceres_saturn;
    if (p1 == kHygeia || p2 == kHygeia) {
      ++with_hygeia;
      hygeia_events += std::to_string(e.TrType) + "@" + std::to_string(e.TrJulDay) + " ";
    }
  }
  EXPECT_EQ(with_hygeia, 0) << hygeia_events;
  // The points that are placed still meet one another.
  EXPECT_GT(ceres_saturn, 0);
}

}  // namespace
}  // namespace hy
