#include "halcyra/program/main_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "halcyra/program/program_tables.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/message_backend.h"
#include "platform/profile.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class MainSettingsTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    InitTables();
    MainSettingsPath() = home() + "Halcyra9.ini";
    ResetMainSettings();
  }
  void TearDown() override {
    ResetMainSettings();
    TempHomeTest::TearDown();
  }
  void ReadFrom(const std::string& ini) {
    WriteFile("Halcyra9.ini", ini);
    ReadSettings();
  }
};

// A page the user changed is saved in his own copy (the shipped one stays as shipped); the View
// menu then opens that copy, as the saving told him.
TEST_F(MainSettingsTest, SecondLookAViewMenuPageWithTheUsersOwnCopyOpensTheCopy) {
  const std::string shipped = ViewMenuPage(1);
  ASSERT_TRUE(IsShippedFile(shipped)) << shipped;
  const std::string copy = JoinFolderPath(FolderPath(kFolderPages), "whlgrid.pag");
  ASSERT_FALSE(FileExists(copy));
  EXPECT_EQ(ViewMenuPage(1), shipped);
  ASSERT_TRUE(MakeFolderPath(FolderPath(kFolderPages)));
  ASSERT_TRUE(WriteTextFile(copy, "page"));
  EXPECT_EQ(ViewMenuPage(1), copy);
  // A page the settings name outside the program's folder is opened as named.
  MainSettings().ViewMenuPages[1] = home() + "mine.pag";
  EXPECT_EQ(ViewMenuPage(1), home() + "mine.pag");
}

// Before any point file is read (and when none can be), charts show the tables' own selection.
TEST_F(MainSettingsTest, TablesGiveTheDefaultPointSelection) {
  ResetPointSelections();
  InitTables();
  const PointSelection& shown = PointSelections().DisplayedPoints;
  EXPECT_EQ(shown.GeoCount, 36);
  EXPECT_EQ(shown.HelioCount, 33);
  struct Row {
    int point;
    bool geo, helio;
  } rows[] = {{1, true, false}, {2, false, true}, {3, true, false}, {4, false, false}, {5, true, true},
              {12, true, true}, {13, false, false}, {20, true, false}, {22, false, false}, {26, false, false},
              {27, true, true}, {50, true, true}};
  for (const Row& r : rows) {
    EXPECT_EQ(shown.IsSelected(r.point, 1), r.geo) << r.point;
    EXPECT_EQ(shown.IsSelected(r.point, 2), r.helio) << r.point;
  }
  EXPECT_EQ(PointSelections().AspectedPoints, shown);
}

TEST_F(MainSettingsTest, MissingFileReadsAsDefaults) {
  ReadSettings();
  const MainSettingsRecord& s = MainSettings();
  EXPECT_EQ(s.ChartFileName, "My Family");
  EXPECT_EQ(s.HouseSystem, 5);  // stored 4, held as code 4 + 1
  EXPECT_TRUE(s.SaveOnExit);
  EXPECT_EQ(s.PatternPointsFileName, "plan&ch");
  EXPECT_EQ(s.WheelFile[4], "quin1.wh5");
  EXPECT_EQ(s.Compliments, DefaultComplimentsLines());
  EXPECT_EQ(s.Compliments[0], "Compliments of:-");
  EXPECT_EQ(s.Compliments[1], "Corvanth Inc.");
  EXPECT_TRUE(messages().shown.empty());
}

// Each row: the product-section line, and a check of the value read.
TEST_F(MainSettingsTest, OutOfRangeValuesAreRepairedOnReading) {
  struct Case {
    const char* line;
    std::function<bool(const MainSettingsRecord&)> ok;
  };
  const Case cases[] = {
      {"JPEGQuality=0", [](auto& s) { return s.JPEGQuality == 1; }},
      {"JPEGQuality=150", [](auto& s) { return s.JPEGQuality == 1; }},
      {"JPEGQuality=100", [](auto& s) { return s.JPEGQuality == 100; }},
      {"HouseSystem=31", [](auto& s) { return s.HouseSystem == 32; }},
      {"HouseSystem=32", [](auto& s) { return s.HouseSystem == 1; }},
      {"BaseMPHouse=2", [](auto& s) { return s.BaseMPHouse == 10; }},
      {"BaseMPHouse=11", [](auto& s) { return s.BaseMPHouse == 0; }},
      {"StationTimeOrbDays=45", [](auto& s) { return s.StationTimeOrbDays == 30; }},
      {"StationTimeOrbDays=30", [](auto& s) { return s.StationTimeOrbDays == 30; }},
      {"StationRatioOfAvgSpeed=1.5", [](auto& s) { return s.StationRatioOfAvgSpeed == 1; }},
      {"LMargin=0.5", [](auto& s) { return s.LMargin == 0.4; }},
      {"LMargin=-0.1", [](auto& s) { return s.LMargin == 0; }},
      {"SidAyanamsa=1", [](auto& s) { return s.SidAyanamsa == 3; }},
      {"DynSort=9", [](auto& s) { return s.DynSort == 0; }},
      {"ForceWebEmail=2", [](auto& s) { return s.ForceWebEmail; }},
      {"ParanFlag=015", [](auto& s) { return s.ParanFlag == 15; }},
      {"SaveOnExit=5", [](auto& s) { return s.SaveOnExit; }},
      {"SaveOnExit=text", [](auto& s) { return !s.SaveOnExit; }},
      {"JPEGQuality=99999999999", [](auto& s) { return s.JPEGQuality == 1; }},
      {"WheelFile5=/home/x/mine.wh4", [](auto& s) { return s.WheelFile[4] == "quin1.wh5"; }},
      {"WheelFile2=/home/x/bi3.wh2", [](auto& s) { return s.WheelFile[1] == "bi3.wh2"; }},
      {"WordProcessor=\nUseDefaultWP=0", [](auto& s) { return s.UseDefaultWP; }},
      // One line of the user's own: the others are as written (empty); none at all: the credit.
      {"Compliments3=Mine", [](auto& s) { return s.Compliments[0].empty() && s.Compliments[2] == "Mine"; }},
      {"Compliments1=", [](auto& s) { return s.Compliments == DefaultComplimentsLines(); }},
      {"Compliments1=\nCompliments2=\nCompliments3=\nCompliments4=\nCompliments5=\nCompliments6=",
       [](auto& s) { return s.Compliments == DefaultComplimentsLines(); }},
  };
  for (const Case& c : cases) {
    ResetMainSettings();
    ReadFrom(std::string("[Halcyra]\n") + c.line + "\n");
    EXPECT_TRUE(c.ok(MainSettings())) << c.line;
  }
  ResetMainSettings();
  ReadFrom("[Email]\nFileVer2=7\n[SuperImposition]\nType=3\nPoint=5\n");
  EXPECT_EQ(MainSettings().FileVer2, -1);
  EXPECT_EQ(MainSettings().SuperType, 0);
  EXPECT_EQ(MainSettings().SuperPoint2, 5);  // defaults to the Point just read
}

// Automatic saves and charts read from files follow the settings just read.
TEST_F(MainSettingsTest, ChartFileSettingsReachChartSaving) {
  ResetChartSaving();
  ReadFrom("[Halcyra]\nChartFileName=Clients\nChartFileExt=.hycht\nOverrideZodiac=-1\nOverrideHouses=-1\n");
  EXPECT_EQ(ChartSaving().ChartFileName, "Clients");
  EXPECT_EQ(ChartSaving().ChartFileExt, ".hycht");
  EXPECT_TRUE(ChartSaving().OverrideZodiac);
  EXPECT_FALSE(ChartSaving().OverrideCoords);
  EXPECT_TRUE(ChartSaving().OverrideHouses);
  EXPECT_EQ(CurrentChartFilePath(), FolderPath(kFolderCharts) + "Clients.hycht");
  ResetChartSaving();
}

TEST_F(MainSettingsTest, HighlightStepsAreReadOnlyWhenCounted) {
  MainSettings().HighlightMaxOrb = {9.0};
  ReadFrom("[AspectHighlight]\nNumAbsOrbs=0\nMaxOrb1=3\n");
  EXPECT_EQ(MainSettings().HighlightMaxOrb, std::vector<double>{9.0});
  ReadFrom("[AspectHighlight]\nNumAbsOrbs=2\nMaxOrb1=3\nMultiplier2=4\n");
  EXPECT_EQ(MainSettings().HighlightMaxOrb, (std::vector<double>{3.0, 1.0}));
  EXPECT_EQ(MainSettings().HighlightStepMultiplier, (std::vector<int>{1, 4}));
  // A damaged count is repaired before it sizes anything (this one once asked for 16 GB).
  for (const char* count : {"2000000000", "20000", "-5", "256"}) {
    MainSettings().HighlightMaxOrb = {9.0};
    ReadFrom(std::string("[AspectHighlight]\nNumAbsOrbs=") + count + "\nMaxOrb1=3\n");
    EXPECT_EQ(MainSettings().NumAbsOrbs, 0) << count;
    EXPECT_EQ(MainSettings().HighlightMaxOrb, std::vector<double>{9.0}) << count;
  }
}

TEST_F(MainSettingsTest, FileNamesFromTheSettingsStayInTheirFolders) {
  ReadFrom("[Halcyra]\nPointFileName=../../../tmp/x\nChartFileName=/etc/passwd\nAstFileName=..\n"
           "ColPntFileName=..\\..\\x\nChartFileExt=/../../x\nInterpFile3=../../secret\nStarFileName=my stars\n"
           "PatternPointsFileName=sub/x\n");
  const MainSettingsRecord& s = MainSettings();
  EXPECT_EQ(s.PointFileName, "plan&ch");
  EXPECT_EQ(s.ChartFileName, "My Family");
  EXPECT_EQ(s.AstFileName, "standard");
  EXPECT_EQ(s.ColPntFileName, "tradit");
  EXPECT_EQ(s.ChartFileExt, ".HYcht");
  EXPECT_EQ(s.InterpFile[2], "SolReturn");
  EXPECT_EQ(s.StarFileName, "my stars");  // a plain name is kept
  EXPECT_EQ(s.PatternPointsFileName, "plan&ch");
}

TEST_F(MainSettingsTest, ARelativeChartFolderIsTakenFromTheUserFiles) {
  WriteFile(FolderPath(kFolderUserFiles).substr(home().size()) + "Clients/keep", "");
  const std::string charts_before = FolderPath(kFolderCharts);
  // A folder of that name in the working directory is never what is meant.
  ReadFrom("[Halcyra]\nChartDataPath=NoSuchFolder\n");
  EXPECT_EQ(FolderPath(kFolderCharts), charts_before);
  ReadFrom("[Halcyra]\nChartDataPath=Clients\n");
  EXPECT_EQ(FolderPath(kFolderCharts), FolderPath(kFolderUserFiles) + "Clients/");
}

TEST_F(MainSettingsTest, SignFormPutsABlankBeforeNonNegativeNumbers) {
  EXPECT_EQ(SignFormNumber(0), " 0");
  EXPECT_EQ(SignFormNumber(-1), "-1");
  EXPECT_EQ(SignFormNumber(0.5), " .5");
  EXPECT_EQ(SignFormNumber(-0.25), "-.25");
  EXPECT_EQ(SignFormNumber(100), " 100");
}

TEST_F(MainSettingsTest, WriteThenReadGivesTheSameValues) {
  ReadSettings();
  MainSettingsRecord& s = MainSettings();
  s.HouseSystem = 5;
  s.SaveOnExit = false;
  s.MFCaptions = false;
  s.UserSVP = 0.5;
  s.ChartFileName = "Clients";
  s.FileVer2 = 2;
  s.WheelFile[2] = "tri9.wh3";
  WriteSettings();
  const std::string path = MainSettingsPath();
  // The profile layer stores values without their surrounding blanks.
  EXPECT_EQ(ProfileReadString(path, "Halcyra", "HouseSystem", ""), "4");  // code 5 is stored as 4
  EXPECT_EQ(ProfileReadString(path, "Halcyra", "MFCaptions", ""), "0");
  EXPECT_EQ(ProfileReadString(path, "Halcyra", "UserSVP", ""), ".5");
  EXPECT_EQ(ProfileReadString(path, "Halcyra", "SaveOnExit", ""), "0");
  EXPECT_EQ(ProfileReadString(path, "Halcyra", "VersionMark", ""), "9008");
  // Keys that other windows own are not written.
  EXPECT_FALSE(ProfileRead(path, "Halcyra", "WordProcessor").has_value());

  const MainSettingsRecord written = s;
  ResetMainSettings();
  ReadSettings();
  EXPECT_EQ(MainSettings().HouseSystem, 5);
  EXPECT_FALSE(MainSettings().SaveOnExit);
  EXPECT_EQ(MainSettings().UserSVP, 0.5);
  EXPECT_EQ(MainSettings().ChartFileName, "Clients");
  EXPECT_EQ(MainSettings().FileVer2, 2);
  EXPECT_EQ(MainSettings().WheelFile, written.WheelFile);
}

// Values that reading hands on to the program: the point order, the paran angles and the name of
// the user-defined zodiac.
TEST_F(MainSettingsTest, ReadingAppliesPointOrderParansAndZodiacName) {
  ResetPointNames();
  std::string reversed;
  for (int p = NumPoints(); p >= 1; --p) reversed += (p < 10 ? "0" : "") + std::to_string(p);
  ReadFrom("[Halcyra]\nPlanetOrder=" + reversed + "\nParanFlag=0\nUserSVP=5\n");
  EXPECT_EQ(MapPointIndex(1), NumPoints());
  EXPECT_EQ(MainSettings().ParanFlag, 1);  // no angle at all means rising only
  EXPECT_EQ(ProgramTables().ZodiacNames[10], "SVP " + FormatZodiacPosSecs(5.00001));

  // The order written is the one in force, not the text read.
  ParsePlanetOrder("");  // wrong length: unchanged
  MainSettings().PlanetOrder = "junk";
  WriteSettings();
  EXPECT_EQ(ProfileReadString(MainSettingsPath(), "Halcyra", "PlanetOrder", ""), reversed);
  ResetPointNames();
}

// A restore of the saved settings keeps the background colour in use when the file has none.
TEST_F(MainSettingsTest, MissingBackColorKeepsTheColourInUse) {
  ReadFrom("[Halcyra]\nBackColor=255\n");
  EXPECT_EQ(MainSettings().BackColor, 255);
  ReadFrom("[Halcyra]\nPlace=Perth\n");
  EXPECT_EQ(MainSettings().BackColor, 255);
}

TEST_F(MainSettingsTest, EveryKeyOfTheTableIsUniqueInItsSection) {
  std::set<std::string> seen;
  for (const SettingDef& d : MainSettingDefs()) {
    std::string name = std::string(d.section) + "|" + d.key;
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(seen.insert(name).second) << name;
  }
}

}  // namespace
}  // namespace hy
