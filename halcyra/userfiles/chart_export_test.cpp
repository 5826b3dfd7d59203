// Chart data written for spreadsheets: the textbook positions of the equatorial and horizon
// columns, numbers with "." in every locale, the quoting of the two delimiters, the kinds' records,
// and the planetarium's start script of a chart.
#include "halcyra/userfiles/chart_export.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <clocale>
#include <string>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/userfiles/stellarium_script.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ChartExportTest : public test::TempHomeTest {
 protected:
  // The chart text layouts live in the settings folder, here the temporary home.
  void SetUp() override {
    test::TempHomeTest::SetUp();
    SetFolderPath(kFolderSettings, home());
  }
  void TearDown() override {
    ResetFolderTable();
    ResetChartTable();
    ResetPointSelections();
    test::TempHomeTest::TearDown();
  }
  // Slot 1 with points 1, 2 and 3 shown and placed; every other point unshown.
  ChartSlot& ThreePointChart(int coordinates) {
    ChartSlot& slot = ChartTable(1);
    slot.Record = test::MakeChart("Ada \"the first\"", 1990, 5, 15, 12, 0, 0, 0.0f, 51.5f, 0.0f);
    slot.Record.Coordinates = static_cast<std::uint8_t>(coordinates);
    PointSelection& shown = PointSelections().DisplayedPoints;
    shown = PointSelection{};
    const double longitudes[] = {0, 10.0, 350.0, 100.0};
    for (int p = 1; p <= 3; ++p) {
      shown.Set(p, coordinates == 2 ? kHelioColumn : kGeoColumn, true);
      slot.Longitude[static_cast<std::size_t>(p)] = longitudes[p];
      slot.LongitudeSpeed[static_cast<std::size_t>(p)] = p == 2 ? -0.5 : 1.0;
    }
    for (int c = 1; c <= 12; ++c) slot.Cusps[static_cast<std::size_t>(c)] = (c - 1) * 30.0;
    slot.Obliquity = 23.4392911;
    slot.LatitudeUsed = 51.5;
    slot.ChartId = 1;
    return slot;
  }
};

TEST_F(ChartExportTest, EquatorialAndHorizonColumnsHoldTheTextbookCases) {
  double ra = 0, decl = 0, azimuth = 0, altitude = 0;
  ExportEquatorial(113.215630, 6.684170, 23.4392911, ra, decl);
  EXPECT_NEAR(ra, 116.328942, 1e-6);
  EXPECT_NEAR(decl, 28.026183, 1e-6);
  ExportHorizon(64.352133, -6.719892, 38.921389, azimuth, altitude);
  EXPECT_NEAR(azimuth, 248.0337, 1e-4);
  EXPECT_NEAR(altitude, 15.1249, 1e-4);
}

TEST_F(ChartExportTest, NumbersAreWrittenWithAPointInEveryLocale) {
  // A German user's locale, where it is installed; the text must not follow it either way.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0.00001, "1E-05"}, {0.0001, "0.0001"}, {1e15, "1E+15"}, {123.5, "123.5"},
               {-0.25, "-0.25"}, {0.0, "0"}, {1.0 / 3.0, "0.333333333333333"}, {100.0, "100"}};
  for (const Case& c : cases) EXPECT_EQ(ExportNumberText(c.value), c.text) << c.value;
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_F(ChartExportTest, RecordsQuoteTextsForCommaQuoteAndNothingForTabs) {
  ExportOutput out = OpenExportFile("");
  EXPECT_FALSE(out.to_file);
  ExportDelimitedRecord(kDelimCommaQuote, out, {std::string(" Ada \"A\", one "), 1.5, 7});
  ExportDelimitedRecord(kDelimTab, out, {std::string("Ada, one"), 1e-5, -2});
  ExportDelimitedRecord(kDelimTab, out, {std::string("last")});
  // Lines joined by CR LF, none after the last on the clipboard.
  EXPECT_EQ(out.text, "\"Ada 'A', one\",1.5,7\r\nAda, one\t1E-05\t-2\r\nlast");
  std::string clipboard, error;
  ASSERT_TRUE(FinishExport(out, [&](const std::string& t) { clipboard = t; }, error));
  EXPECT_EQ(clipboard, out.text);
  // To a file every line ends in CR LF.
  ExportOutput file = OpenExportFile(home() + "out.txt");
  ExportDelimitedRecord(kDelimTab, file, {std::string("a")});
  ExportDelimitedRecord(kDelimTab, file, {std::string("b")});
  ASSERT_TRUE(FinishExport(file, {}, error)) << error;
  EXPECT_EQ(ReadFile(home() + "out.txt"), "a\r\nb\r\n");
  // A file that cannot be written says so.
  EXPECT_FALSE(FinishExport(OpenExportFile(home() + "no/such/folder/x.txt"), {}, error));
  // A bare name goes to Reports & Graphics, not to the folder the program was started from.
  SetFolderPath(kFolderReports, home() + "reports/");
  EXPECT_EQ(OpenExportFile(" hyexport.txt ").path, home() + "reports/hyexport.txt");
}

TEST_F(ChartExportTest, KindsWriteThePointsMidpointsAndCuspsOfTheChart) {
  ThreePointChart(1);
  const std::vector<int> items = {kItemLongitude, kItemDirectRetro, kItemSign, kItemHouse, kItemPointType,
                                  kItemChartName};
  ExportOutput out = OpenExportFile("");
  WriteKindRecords(kExportMidpoints, 1, kDelimTab, out, {kItemLongitude}, "", {});
  const std::string n1 = PointName(1), n2 = PointName(2), n3 = PointName(3);
  // Three points give (1,2), (1,3), (2,3); the midpoint of 10 and 350 lies at 0 on the short arc.
  EXPECT_EQ(out.text, n1 + "/" + n2 + "\t" + PointAbbreviation(1) + "/" + PointAbbreviation(2) + "\t0\r\n" + n1 +
                          "/" + n3 + "\t" + PointAbbreviation(1) + "/" + PointAbbreviation(3) + "\t55\r\n" + n2 +
                          "/" + n3 + "\t" + PointAbbreviation(2) + "/" + PointAbbreviation(3) + "\t45");

  ExportOutput points = OpenExportFile("");
  WriteColumnTitles(kDelimCommaQuote, points, items);
  WriteKindRecords(kExportChartPoints, 1, kDelimCommaQuote, points, items, "", {});
  EXPECT_EQ(points.text.substr(0, points.text.find("\r\n")),
            "\"Body Name\",\"Body Abbr\",\"Longitude\",\"Direct/Retro\",\"Sign\",\"House\",\"Point Type\","
            "\"Chart Name\"");
  EXPECT_NE(points.text.find("\"" + n2 + "\",\"" + PointAbbreviation(2) +
                             "\",350,\"R\",12,12,\"Chart Points\",\"Ada 'the first'\""),
            std::string::npos);
  // No item chosen: Chart Points writes nothing.
  ExportOutput none = OpenExportFile("");
  WriteKindRecords(kExportChartPoints, 1, kDelimTab, none, {}, "", {});
  EXPECT_TRUE(none.text.empty());

  ExportOutput cusps = OpenExportFile("");
  WriteKindRecords(kExportHouseCusps, 1, kDelimTab, cusps, {kItemLongitude, kItemDailyTravel, kItemDirectRetro}, "",
                   {});
  EXPECT_EQ(cusps.text.substr(0, cusps.text.find("\r\n")).substr(0, 7), "Cusp 1\t");
  EXPECT_NE(cusps.text.find("Cusp 12\t"), std::string::npos);
  EXPECT_NE(cusps.text.find("\t330\t0\tD"), std::string::npos);
}

TEST_F(ChartExportTest, AHeliocentricChartHasNoEquatorialOrHorizonPosition) {
  const ChartSlot& slot = ThreePointChart(2);
  const std::vector<int> items = {kItemRightAscension, kItemDeclination, kItemAzimuth, kItemAltitude};
  ExportOutput quoted = OpenExportFile("");
  WritePointRecord(kDelimCommaQuote, quoted, slot, "Earth", "Ea", {10.0, 0.0, 1.0}, items, "Chart Points");
  EXPECT_EQ(quoted.text, "\"Earth\",\"Ea\",\"n/a\",\"n/a\",\"n/a\",\"n/a\"");
  ExportOutput bare = OpenExportFile("");
  WritePointRecord(kDelimTab, bare, slot, "Earth", "Ea", {10.0, 0.0, 1.0}, items, "Chart Points");
  EXPECT_EQ(bare.text, "Earth\tEa\tn/a\tn/a\tn/a\tn/a");
}

TEST_F(ChartExportTest, DetailsLinesFollowTheChosenLayout) {
  const ChartSlot& slot = ThreePointChart(1);
  std::string error;
  ASSERT_TRUE(WriteChartTextLayouts({{"Short", "{Name} in {Place}"}, {"Coordinates", "{Latitude}"}}, error)) << error;
  ASSERT_EQ(ReadChartTextLayouts().size(), 2u);
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(home() + "ChartLayouts.txt")));
  EXPECT_EQ(ChartDetailsText(slot, 1, kDelimTab), "Ada \"the first\" in Boston");
  // No such layout: the built-in record of ten fields.
  const std::string built_in = ChartDetailsText(slot, 5, kDelimTab);
  EXPECT_EQ(std::count(built_in.begin(), built_in.end(), '\t'), 9);
}

TEST_F(ChartExportTest, ThePlanetariumScriptHoldsTheUniversalMomentAndEastLongitude) {
  // 23:59:59 local, ten hours west of Greenwich: 09:59:59 of the next day in universal time.
  ChartRecord chart = test::MakeChart("Late", 2020, 12, 31, 23, 59, 59, 151.2f, -33.5f, 10.0f);
  EXPECT_EQ(StellariumUtcText(chart), "2021-01-01T09:59:59");
  const std::string script = StellariumScriptText(chart);
  EXPECT_NE(script.find("core.setDate(\"2021-01-01T09:59:59\", \"utc\");"), std::string::npos);
  EXPECT_NE(script.find("core.setObserverLocation(-151.2, -33.5,"), std::string::npos);
  EXPECT_NE(script.find("core.setTimeRate(0);"), std::string::npos);
}

}  // namespace
}  // namespace hy
