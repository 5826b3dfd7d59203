// The boxes over extra points on London 2000-01-01 12:00 UT: the points lists over the shipped
// parts, star and ring-point files and an extra-bodies file; the node and orb-ratio columns; the
// shipped orbital elements; the extra ring points box; the aspects to extra bodies.
#include <gtest/gtest.h>

#include <cctype>

#include <cmath>
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_point_files.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/reportboxes/chinese_mansions.h"
#include "halcyra/reportboxes/extra_list_boxes.h"
#include "halcyra/reportboxes/points_list_box.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/aspect_reports.h"
#include "halcyra/reports/reports_test_fixture.h"

namespace hy::test {
namespace {

constexpr int kMercury = 5, kMars = 7, kSun = 3, kMoon = 1;

// One body on a circular orbit about the Earth, standing still at `longitude`.
std::string StillBody(const std::string& name, const std::string& abbreviation, double longitude) {
  return "Name," + name + "," + abbreviation + ",XX\r\nEpoch,2000,0,1,0\r\na,1,0,0,0\r\ne,0,0,0,0\r\n"
         "i,0,0,0,0\r\nperi,0,0,0,0\r\nnode,0,0,0,0\r\nM," + std::to_string(longitude) + ",0,0,0\r\n";
}

class ExtraListBoxesTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ClearReportTable();
    ResetPageObjectTypes();
    PageObjectTypes().CreateTypes(8, 8, 8);
    ResetMainSettings();
    SetFolderPath(kFolderProgram, SourceDataDir());
    const std::string shipped = SourceDataDir() + "defaults/Points & Colors/";
    for (const char* f : {"allparts.arp", "brady.fst", "standard.pte", "standard.ast"})
      points_ = WriteFile(std::string("points/") + f, ReadFile(shipped + f));
    points_ = points_.substr(0, points_.rfind('/') + 1);
    SetFolderPath(kFolderPointsColors, points_);
    InstallExtraPointFileServices();
    RegisterAspectAndPointReports();  // the planetary nodes and the ring-point reader
    ResetExtraPointCache();
    ResetChineseMansionStars();
    ExtraBodies() = ExtraBodyTables{};
    Asteroids().LastExtraBodiesFile.clear();
  }
  void TearDown() override {
    ClearReportTable();
    ResetChineseMansionStars();
    SetExtraPointHooks({});
    ExtraBodies() = ExtraBodyTables{};
    Asteroids().LastExtraBodiesFile.clear();
    ResetExtraPointCache();
    ResetMainSettings();
    ReportTest::TearDown();
  }
  // A points list of `kind` (type ids 66 to 70 hold kinds 60 to 64; 12 holds kind 10).
  static PageObject ListOf(int type_id, std::vector<int> columns, const std::string& file = "") {
    PageObject o;
    o.SetObjectClassID(static_cast<std::int16_t>(type_id));
    for (std::size_t j = 0; j < columns.size(); ++j)
      o.SetPL_Columns(static_cast<int>(j) + 1, static_cast<std::uint8_t>(columns[j]));
    o.SetHorzBlocks(1);
    o.SetTextLines(40);
    o.SetGenericFile(file);
    return o;
  }
  // The entries of the row whose first column's text key is `key`, or none.
  static std::vector<PointsListEntry> RowKeyed(const std::string& key, int per_block) {
    const auto& e = PointsListEntries();
    for (std::size_t r = 0; r + static_cast<std::size_t>(per_block) <= e.size(); r += static_cast<std::size_t>(per_block))
      if (e[r].TextKey == key) return {e.begin() + static_cast<long>(r), e.begin() + static_cast<long>(r) + per_block};
    return {};
  }
  static std::string TableText() {
    std::string out;
    const ReportTableStore& s = ReportTableData();
    for (int c = 1; c <= s.CellCount; ++c) out += s.Cells[static_cast<std::size_t>(c)].Text + "|";
    return out;
  }
  std::string points_;
};

TEST_F(ExtraListBoxesTest, ListKindsShowTheEntriesOfTheirFiles) {
  int slot = CastLondon();
  const ChartSlot& chart = ChartTable(slot);
  WriteFile("points/extras.dat", StillBody("Still One", "St1", 100.0) + StillBody("Still Two", "St2", 200.0));
  struct Case {
    int type_id;
    std::string title;
    std::string key;  // glyph of the row looked at
    std::string name;
    double longitude;  // negative: not checked
  };
  // Day chart (Sun above the horizon): the day form of Fortune, Asc + Moon - Sun.
  const double fortune = std::fmod(chart.Longitude[22] + chart.Longitude[kMoon] - chart.Longitude[kSun] + 720.0, 360.0);
  const Case cases[] = {
      {67, "Parts: allparts.arp", "p1", " Fortune (DAY)", fortune},
      {68, "Stars: brady.fst", "*11", " Regulus", 149.83},  // 29 Leo 50 at the start of 2000
      {69, "Bodies: extras.dat", "x2", " Still Two", 200.0},
      {70, "Extra Ring: standard.pte", "*", " Regulus", 149.83},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ClearReportTable();
    int rows = -1;
    DrawPointsListBox(slot, ListOf(c.type_id, {1, 3, 4, 13, 23}), rows, false);
    EXPECT_GT(rows, 0);
    EXPECT_EQ(TableText().rfind(c.title + "|", 0), 0u) << TableText();
    const std::vector<PointsListEntry> row = RowKeyed(c.key, 5);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[1].Text, c.name);
    EXPECT_EQ(row[2].Text, "~");
    EXPECT_NEAR(row[2].Key, c.longitude, 0.02);
    EXPECT_EQ(row[3].Text, "-");    // list rows rule no houses
    EXPECT_EQ(row[4].Text, "n/a");  // nor have orb ratios
  }
  // The night form of Fortune has no place in a day chart; extra bodies are labelled "x", never "a".
  ClearReportTable();
  int rows = 0;
  DrawPointsListBox(slot, ListOf(67, {1, 4}), rows, false);
  EXPECT_TRUE(RowKeyed("p2", 2).empty());
  EXPECT_FALSE(RowKeyed("p3", 2).empty());
  ClearReportTable();
  DrawPointsListBox(slot, ListOf(69, {1, 2}), rows, false);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(RowKeyed("x1", 2).at(1).Text, "St1");
  EXPECT_TRUE(RowKeyed("a1", 2).empty());

  // The object's own file, by bare name; a folder in it is not followed.
  ClearReportTable();
  WriteFile("points/mine.dat", StillBody("Mine", "Mn", 10.0));
  DrawPointsListBox(slot, ListOf(69, {1, 3}, "mine"), rows, false);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(TableText().rfind("Bodies: mine.dat|", 0), 0u) << TableText();
  ClearReportTable();
  DrawPointsListBox(slot, ListOf(69, {1, 3}, "/elsewhere/mine.dat"), rows, false);
  EXPECT_EQ(TableText().rfind("Bodies: mine.dat|", 0), 0u) << TableText();

  // A list file that cannot be read: its reader's message, the title and headings, no rows.
  ClearReportTable();
  messages().shown.clear();
  rows = -1;
  DrawPointsListBox(slot, ListOf(69, {1, 3}, "none"), rows, false);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(TableText(), "Bodies: none.dat|Pt|Name|");
}

TEST_F(ExtraListBoxesTest, NodeAndOrbRatioColumnsOfChartPoints) {
  int slot = CastLondon();
  int rows = 0;
  const std::vector<int> columns = {2, 17, 18, 19, 20, 23};
  DrawPointsListBox(slot, ListOf(12, columns), rows, false);
  // Mars has nodes (the library's, geocentric): the descending node's travel has a sign.
  auto mars = RowKeyed("Mar", 6);
  ASSERT_EQ(mars.size(), 6u);
  EXPECT_EQ(mars[1].Text, "~");
  EXPECT_GE(mars[1].Key, 0.0f);
  EXPECT_LT(mars[1].Key, 360.0f);
  EXPECT_EQ(mars[3].Text, "~");
  EXPECT_TRUE(mars[2].Text[0] == '+' || mars[2].Text[0] == '-') << mars[2].Text;
  EXPECT_TRUE(mars[4].Text[0] == '+' || mars[4].Text[0] == '-') << mars[4].Text;
  // The Moon and the angles have no planetary nodes.
  for (const char* key : {"Mon", "Asc"}) {
    auto row = RowKeyed(key, 6);
    ASSERT_EQ(row.size(), 6u) << key;
    EXPECT_EQ(row[1].Text, "") << key;
    EXPECT_EQ(row[2].Text, "") << key;
  }
  // Orb ratios only where the aspect set scales its orbs by point.
  EXPECT_EQ(mars[5].Text, "n/a");
  AspectTables().Active.Header.OrbType = 1;
  AspectTables().Active.Ratios[kSun] = 1.25f;
  ClearReportTable();
  DrawPointsListBox(slot, ListOf(12, columns), rows, false);
  EXPECT_EQ(RowKeyed("Sun", 6).at(5).Text, "1.250");
  EXPECT_FLOAT_EQ(RowKeyed("Sun", 6).at(5).Key, 1.25f);
}

// The Chinese mansion column: the Moon (RA about 220.6, between kappa Virginis and alpha Librae)
// stands in the Neck; without the mansion stars every row shows "-"; list rows have mansions too.
TEST_F(ExtraListBoxesTest, ChineseMansionColumn) {
  int slot = CastLondon();
  int rows = 0;
  DrawPointsListBox(slot, ListOf(12, {2, 46}), rows, false);
  const auto moon = RowKeyed("Mon", 2);
  ASSERT_EQ(moon.size(), 2u);
  EXPECT_EQ(moon[1].Text, " 2 K'ang / Neck");
  EXPECT_EQ(moon[1].Key, 2.0f);
  ClearReportTable();
  DrawPointsListBox(slot, ListOf(68, {1, 46}), rows, false);
  EXPECT_NE(RowKeyed("*11", 2).at(1).Text.find(" / "), std::string::npos);  // Regulus
  ResetChineseMansionStars();
  MainSettings().ChineseMansions = "missing.fst";
  ClearReportTable();
  DrawPointsListBox(slot, ListOf(12, {2, 46}), rows, false);
  ASSERT_GT(rows, 0);
  for (std::size_t i = 1; i < PointsListEntries().size(); i += 2) EXPECT_EQ(PointsListEntries()[i].Text, "-");
}

// The shipped orbital elements about 1900: at T = 1 (J2000) they give the published nodes and
// arguments of perihelion, and Jupiter's node agrees with the library's mean heliocentric node.
TEST_F(ExtraListBoxesTest, ShippedPlanetParametersGiveThePublishedElements) {
  auto at = [](const std::array<double, 13>& e, int first, double t) {
    return ((e[first + 3] * t + e[first + 2]) * t + e[first + 1]) * t + e[first];
  };
  const struct {
    int point;
    double a, node, argument;
  } cases[] = {{kMercury, 0.387098, 48.330893, 77.456119 - 48.330893},
               {8, 5.202603, 100.464407, 14.331207 - 100.464407},
               {13, 13.6481, 209.2984, 339.2540},
               {50, 67.864, 35.951, 151.639}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    const std::array<double, 13> e = ReadPlanetParameters(c.point);
    EXPECT_NEAR(e[0], c.a, 1e-5);
    EXPECT_NEAR(at(e, 9, 1.0), c.node, 1e-6);
    EXPECT_NEAR(at(e, 5, 1.0), c.argument, 1e-6);
  }
  EXPECT_EQ(ReadPlanetParameters(kMoon)[0], 0.0);  // no elements: no nodes from the file
  EXPECT_EQ(ReadPlanetParameters(51)[0], 0.0);
  double asc = 0, desc = 0, s1 = 0, s2 = 0;
  bool done = false;
  CalcNodesApsides(8, 2, 1.0, 0.0, asc, desc, s1, s2, done);
  ASSERT_TRUE(done);
  EXPECT_NEAR(asc, at(ReadPlanetParameters(8), 9, 1.0), 0.1);
}

TEST_F(ExtraListBoxesTest, ExtraRingPointsBoxListsTheRingFile) {
  const int slot = CastLondon();
  PageClass page;
  page.SetNumCharts(1);
  PageObject o;
  o.SetObjectClassID(63);
  o.SetHorzBlocks(2);
  ASSERT_TRUE(FillReportBoxOfKind(57, slot, 1, page, o));
  const std::string text = TableText();
  EXPECT_EQ(text.rfind("EXTRA CHART RING POINTS|", 0), 0u) << text;
  // (Left-aligned cells open with a space.)
  for (const char* name : {"Regulus", "Moon/Sun", "Nth Node Mars", "Full Moon", "Part of Fortune (DAY)"})
    EXPECT_NE(text.find(std::string("| ") + name + "|"), std::string::npos) << name;
  // Ten points in two blocks: five lines made six, with the title row seven.
  EXPECT_EQ(ReportTableData().RowsPerBlock, 7);
  EXPECT_EQ(ExtraPointRowsPerBlock(9, 2), 7);
  EXPECT_EQ(ExtraPointRowsPerBlock(12, 1), 13);
  // The night part has no position in this day chart.
  EXPECT_NE(text.find("| Part of Fortune (NIGHT)|   -|"), std::string::npos) << text;
  // Positions in degrees, sign and minutes, without seconds, as in the user-defined points box.
  const std::size_t regulus = text.find("| Regulus|");
  ASSERT_NE(regulus, std::string::npos);
  const std::size_t from = regulus + std::string("| Regulus|").size();
  const std::string position = text.substr(from, text.find('|', from) - from);
  ASSERT_GE(position.size(), 6u) << position;
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(position[position.size() - 1])) &&
              std::isdigit(static_cast<unsigned char>(position[position.size() - 2])))
      << position;

  // No ring file: the heading alone, no message.
  MainSettings().ExtraFileName = "missing";
  messages().shown.clear();
  ASSERT_TRUE(FillReportBoxOfKind(57, slot, 1, page, o));
  EXPECT_EQ(TableText(), "EXTRA CHART RING POINTS|");
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(ExtraListBoxesTest, AspectsToExtraBodiesTakeOrdinaryOrbs) {
  const int slot = CastLondon();
  const ChartSlot& chart = ChartTable(slot);
  AspectSet& set = AspectTables().Active;
  LoadStandardAspectSet(set);
  set.Header.OrbType = 0;
  AspectDefinition* conjunction = set.At(1);
  ASSERT_TRUE(conjunction);
  for (int kind = 1; kind <= 3; ++kind)
    for (int d = 0; d <= 1; ++d) {
      conjunction->SetOrb(kind, kOrbLuminary, d, 10.0);
      conjunction->SetOrb(kind, kOrbOther, d, 6.0);
    }
  auto at = [&](int point, double offset) {
    BodyPosition b;
    b.Longitude = std::fmod(chart.Longitude[static_cast<std::size_t>(point)] + offset, 360.0);
    b.Latitude = 0.0;
    return b;
  };
  float orb = 0;
  // Eight degrees from Mercury is outside the ordinary orb, though inside the luminaries'.
  EXPECT_EQ(FindExtraPointAspect(set, 1, at(kMercury, 8.0), -60.0, chart, kMercury, orb), 0);
  EXPECT_EQ(FindExtraPointAspect(set, 1, at(kMercury, 5.0), -60.0, chart, kMercury, orb), 1);
  EXPECT_NEAR(std::fabs(orb), 5.0, 1e-4);
  // Against the Moon the luminary orb holds.
  EXPECT_EQ(FindExtraPointAspect(set, 1, at(kMoon, 8.0), -60.0, chart, kMoon, orb), 1);

  // The box: one body conjunct Mars by 0.5 degree, in the object's aspect set (here the standard).
  WriteFile("points/extras.dat", StillBody("Near Mars", "NM", std::fmod(chart.Longitude[kMars] + 0.5, 360.0)));
  PageClass page;
  page.SetNumCharts(1);
  PageObject o;
  o.SetObjectClassID(65);
  o.SetTextLines(10);
  o.SetAspectsFile("standard");
  ASSERT_TRUE(FillReportBoxOfKind(59, slot, 1, page, o));
  const std::string text = TableText();
  EXPECT_EQ(text.rfind(" Extra Bodies|Orb|", 0), 0u) << text;
  EXPECT_NE(text.find("| Near Mars|0\xc2\xb0" "30'|"), std::string::npos) << text;
  EXPECT_GE(DrawExtraBodyAspectsBox(slot, 1, o, true), 1);
}

}  // namespace
}  // namespace hy::test
