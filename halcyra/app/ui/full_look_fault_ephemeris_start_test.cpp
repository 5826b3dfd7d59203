// A damaged ephemeris folder, on the real start-up with a fresh HALCYRA_HOME: the Moon's file cut
// to its first few kilobytes, the planets' file copied, no orbital elements file. The library then
// computes none of the planets (swetest says "Ephemeris file ... is damaged" for each of them);
// the angles and house cusps need no file and are still calculated.
//
// The failure is told once, in the ephemeris's own words; no box calls the installation sound or
// blames the chart; what the planets would give (the lunar phase, the equation of time) is not
// shown; the wheel keeps its houses.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/reports/report_output.h"
#include "halcyra/reports/ui/report_view.h"

namespace hy {
namespace {

constexpr char kSystemEphemeris[] = "/usr/share/libswe/ephe/";
constexpr char kEphemerisMessage[] = "Swiss Ephemeris file/s missing or incorrectly installed.\n\n";

class FullLookFaultEphemerisStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!QFileInfo::exists(QString(kSystemEphemeris) + "semo_18.se1")) GTEST_SKIP() << "no system ephemeris files";
    ResetChartViewEntries();
  }
  void TearDown() override {
    if (ChartViewExists()) DestroyChartView();
    DestroyReportView();
    unsetenv("SE_EPHE_PATH");
    ProgramRunTest::TearDown();
    test::UninstallChartViewHooks();
    ResetChartViewEntries();
  }
  // The damaged folder, made here, named by SE_EPHE_PATH; then the program's start-up.
  void StartOnDamagedEphemeris() {
    const QString system = kSystemEphemeris;
    const QString folder = QString::fromStdString(home()) + "damaged ephe/";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(system + "sepl_18.se1", folder + "sepl_18.se1"));
    QFile moon(system + "semo_18.se1");
    ASSERT_TRUE(moon.open(QIODevice::ReadOnly));
    QFile cut(folder + "semo_18.se1");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(moon.read(4096));
    cut.close();
    setenv("SE_EPHE_PATH", folder.toStdString().c_str(), 1);
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  std::vector<MessageRequest> BoxesContaining(const std::string& text) const {
    std::vector<MessageRequest> found;
    for (const MessageRequest& box : boxes_->shown)
      if (box.prompt.find(text) != std::string::npos) found.push_back(box);
    return found;
  }
  bool ToldSound() const { return !BoxesContaining("Nothing is wrong").empty(); }
  // 15 May 1990 at noon, universal time, at the default place; its slot.
  int CastDamagedChart() {
    test::CastThroughChartNew(*window_, {"Damaged", "15 May 1990", "12:00", "0:00"});
    EXPECT_EQ(window_->GetChartCount(), 1);
    window_->SelectSingleChart(1);
    return SlotOfRow(1);
  }
  static std::string AllBoxes(const std::vector<MessageRequest>& boxes) {
    std::string all;
    for (const MessageRequest& box : boxes) all += "[" + box.title + "] " + box.prompt + "\n";
    return all;
  }
};

// The ephemeris's own message at start, and the planet bar shows no planet, never the failure mark
// as a longitude; the chart cast afterwards brings no box that calls the installation sound.
TEST_F(FullLookFaultEphemerisStartTest, ADamagedEphemerisShowsNoPositionsAndIsNeverCalledSound) {
  ASSERT_NO_FATAL_FAILURE(StartOnDamagedEphemeris());
  bool ephemeris_message = false;
  for (const MessageRequest& box : boxes_->shown) {
    if (box.title == "Halcyra" && box.prompt.rfind(kEphemerisMessage, 0) == 0 &&
        box.prompt.find("damaged") != std::string::npos)
      ephemeris_message = true;
  }
  EXPECT_TRUE(ephemeris_message);
  EXPECT_FALSE(ToldSound());

  MainBars* bars = window_->Bars();
  bars->RefreshPlanets(true);
  for (int p : {3, 1, 5, 6, 7, 8, 9, 10, 11, 12}) {
    QLabel* panel = bars->PanelPlanet(p);
    ASSERT_NE(panel, nullptr) << p;
    EXPECT_FALSE(panel->text().contains("-1")) << p << ": " << panel->text().toStdString();
    EXPECT_TRUE(panel->isHidden()) << p;
  }

  boxes_->shown.clear();
  test::CastThroughChartNew(*window_, {"Damaged", "15 May 1990", "12:00", "0:00"});
  EXPECT_FALSE(ToldSound());
}

// The box is the ephemeris's message as the library gives it: the title "Halcyra", the exclamation
// icon, the program's line, two line breaks and the library's first message of the pass, alone
// (not every failure the pass met).
TEST_F(FullLookFaultEphemerisStartTest, TheEphemerisBoxGivesTheLibrarysFirstMessageAlone) {
  ASSERT_NO_FATAL_FAILURE(StartOnDamagedEphemeris());
  const std::vector<MessageRequest> boxes = BoxesContaining(kEphemerisMessage);
  ASSERT_EQ(boxes.size(), 1u) << AllBoxes(boxes_->shown);
  const MessageRequest& box = boxes[0];
  EXPECT_EQ(box.title, "Halcyra");
  EXPECT_EQ(box.style & 0xF0, kMbIconExclamation);
  ASSERT_EQ(box.prompt.rfind(kEphemerisMessage, 0), 0u) << box.prompt;
  const std::string library = box.prompt.substr(std::string(kEphemerisMessage).size());
  // One message of the library, as it words a damaged file: "Ephemeris file <path> is damaged (..)."
  static const std::regex kOneMessage(R"(^[^\n]*Ephemeris file [^\n]*se[a-z]{2}_18\.se1 is damaged[^\n]*$)");
  EXPECT_TRUE(std::regex_match(library, kOneMessage)) << box.prompt;
}

// A chart cast, viewed and drawn again on the damaged ephemeris: the failure was told at start, in
// the ephemeris's words; no second box blames the chart ("... has no positions ...", "until its
// details are corrected"), and no box calls the installation sound.
TEST_F(FullLookFaultEphemerisStartTest, AChartOnTheDamagedEphemerisIsNotBlamedForIt) {
  ASSERT_NO_FATAL_FAILURE(StartOnDamagedEphemeris());
  ASSERT_EQ(BoxesContaining(kEphemerisMessage).size(), 1u) << AllBoxes(boxes_->shown);
  boxes_->shown.clear();
  const int slot = CastDamagedChart();
  window_->Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  view.DoReDraw();
  EXPECT_TRUE(BoxesContaining("has no positions").empty()) << AllBoxes(boxes_->shown);
  EXPECT_TRUE(BoxesContaining("Damaged").empty()) << AllBoxes(boxes_->shown);
  EXPECT_FALSE(ToldSound());
  // Told once: the same failure brings no box again.
  EXPECT_TRUE(boxes_->shown.empty()) << AllBoxes(boxes_->shown);
  for (int p : {1, 3, 5, 12}) EXPECT_EQ(ChartTable(slot).Longitude[p], -1.0) << p;
}

// Reports > Current Chart, the Chart Analysis: the Sun and the Moon were not calculated, so there
// is no lunar phase and no equation of time; the distributions count only the points that have a
// position; the angles and cusps are there.
TEST_F(FullLookFaultEphemerisStartTest, TheChartAnalysisShowsNothingDerivedFromBodiesThatFailed) {
  ASSERT_NO_FATAL_FAILURE(StartOnDamagedEphemeris());
  const int slot = CastDamagedChart();
  window_->Action("ReportCurrent")->trigger();
  ReportView& view = TheReportView();
  ASSERT_EQ(view.ShownReport(), 1);
  const std::string text = ReportBufferText();
  ASSERT_NE(text.find("*** CHART ANALYSIS REPORT ***"), std::string::npos) << text;
  ASSERT_NE(text.find("SIGN ELEMENTS"), std::string::npos) << text;
  EXPECT_NE(text.find("HOUSE CUSPS"), std::string::npos) << text;
  EXPECT_EQ(text.find("LUNAR PHASE"), std::string::npos) << text;
  EXPECT_EQ(text.find("Phase:"), std::string::npos) << text;
  EXPECT_EQ(text.find("Eq.Time"), std::string::npos) << text;

  // Each distribution counts the shown points that have a position, none of the failed bodies.
  const ChartSlot& s = ChartTable(slot);
  int computed = 0;
  for (int p = 1; p <= NumPoints(); ++p)
    if (PointSelections().DisplayedPoints.IsSelected(p, 1) && s.Longitude[p] >= 0) ++computed;
  ASSERT_GT(computed, 0);
  const std::size_t elements = text.find("SIGN ELEMENTS");
  static const std::regex kTotal("Total Points: ([0-9]+)");
  int counted = 0, categories = 0;
  for (auto it = std::sregex_iterator(text.begin() + static_cast<long>(elements), text.end(), kTotal);
       it != std::sregex_iterator() && categories < 4; ++it, ++categories)
    counted += std::stoi((*it)[1]);
  EXPECT_EQ(counted, computed) << text;
}

// The wheel of a chart whose planets failed keeps its houses: the cusps need no ephemeris file.
// They are those swetest gives for the chart's moment and place (with the system's files), and the
// wheel draws their lines; the page's cusp list has all twelve.
TEST_F(FullLookFaultEphemerisStartTest, TheWheelKeepsItsHousesWhenThePlanetsFailed) {
  ASSERT_NO_FATAL_FAILURE(StartOnDamagedEphemeris());
  const int slot = CastDamagedChart();
  const ChartSlot& s = ChartTable(slot);
  ASSERT_EQ(s.Longitude[3], -1.0);
  ASSERT_EQ(static_cast<int>(s.Record.HouseSystem), static_cast<int>(HouseSystemCode::kPlacidus));
  QProcess swetest;
  swetest.start("swetest", {"-b15.5.1990", "-ut12:00:00", "-p",
                            QString("-house%1,%2,P")
                                .arg(-static_cast<double>(s.Record.Details.Longitude), 0, 'f', 7)
                                .arg(static_cast<double>(s.Record.Details.Latitude), 0, 'f', 7),
                            "-fPl", "-head", QString("-edir") + kSystemEphemeris});
  if (!swetest.waitForFinished(20000)) GTEST_SKIP() << "swetest not available";
  const std::string out = swetest.readAllStandardOutput().toStdString();
  static const std::regex kCusp(R"(house +([0-9]+) +([0-9.]+))");
  int cusps = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), kCusp); it != std::sregex_iterator(); ++it, ++cusps) {
    const int h = std::stoi((*it)[1]);
    EXPECT_NEAR(s.Cusps[static_cast<std::size_t>(h)], std::stod((*it)[2]), 2e-3) << h;
  }
  ASSERT_EQ(cusps, 12) << out;

  ClearDrawnWheels();
  window_->Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  view.DoReDraw();
  bool drawn = false;
  for (const DrawnWheelRecord& wheel : DrawnWheels()) {
    drawn = true;
    EXPECT_FALSE(wheel.HouseLines.empty());
  }
  EXPECT_TRUE(drawn);
  EXPECT_EQ(PlainCuspLines(slot).size(), 12u);
}

}  // namespace
}  // namespace hy
