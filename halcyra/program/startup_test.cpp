/*
 * Exercises the start-up sequence against a temporary home folder: choosing, carrying over and
 * merging the settings file, the start-up script, the user-files tree, the return of earlier
 * charts, and the default place with its zone. Small steps are called directly on files written
 * under home(), while the larger tests call RunStartupSteps first, because later calls need the
 * folders, tables and settings it sets up. Several tests imitate a second run inside one process
 * by resetting program-wide state and leaving the files on disk. Message boxes go to a recorder:
 * an answer is queued before the call that asks, and the shown prompts are read afterwards.
 */
#include "halcyra/program/startup.h"
#include "halcyra/program/first_start.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QThread>
#include <QTimeZone>

#include <swephexp.h>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/personal_atlas.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/atlas/atlas.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/system_zone.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/wheel/font_manager.h"
#include "platform/folders.h"
#include "platform/message_backend.h"
#include "platform/profile.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

// The chart table, chart list, menu state, settings and start-up values are program-wide and
// outlive a test. TearDown resets them, or the next test in the same process would begin with this
// one's charts and settings.
class StartupTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // Without the closing pause of the user-files set-up, tests that build the tree need not wait
    // for it.
    MigrateFinalPauseMs() = 0;
  }
  void TearDown() override {
    ResetChartTable();
    ResetChartList();
    ResetMenuState();
    ResetMainSettings();
    ResetStartup();
    RetainedCount() = 0;
    TempHomeTest::TearDown();
  }
};

TEST_F(StartupTest, SettingsFileNameComesOnlyFromAnIniCommandLine) {
  EXPECT_EQ(SettingsFileNameForCommandLine(""), "Halcyra9.ini");
  EXPECT_EQ(SettingsFileNameForCommandLine("Course.ini"), "Course.ini");
  // The ending is matched in any case, but the name comes back as typed, since a case-sensitive
  // file system treats the spellings as different files.
  EXPECT_EQ(SettingsFileNameForCommandLine("Course.INI"), "Course.INI");
  // Dropping "../../etc/" keeps the chosen file inside the Settings folder whatever path the
  // command line gives.
  EXPECT_EQ(SettingsFileNameForCommandLine("../../etc/Course.ini"), "Course.ini");
  EXPECT_EQ(SettingsFileNameForCommandLine("LOAD family.HYcht"), "Halcyra9.ini");
}

TEST_F(StartupTest, OlderSettingsAreFoundWhateverTheirCaseAndNeverCopiedOverTheCurrentFile) {
  const std::string folder = home() + "s/";
  // Both older versions are present, so the value 8 read back shows that the newer one wins; its
  // upper-case name shows that the search ignores case.
  WriteFile("s/HALCYRA8.INI", "[Halcyra]\nFrom=8\n");
  WriteFile("s/halcyra7.ini", "[Halcyra]\nFrom=7\n");
  ASSERT_TRUE(CopyOlderSettingsFile(folder));
  EXPECT_EQ(ProfileReadString(folder + "Halcyra9.ini", "Halcyra", "From", ""), "8");

  // A current file in another letter case is the current file: nothing is copied over it.
  const std::string other = home() + "t/";
  WriteFile("t/HALCYRA9.INI", "[Halcyra]\nFrom=9\n");
  WriteFile("t/halcyra8.ini", "[Halcyra]\nFrom=8\n");
  EXPECT_FALSE(CopyOlderSettingsFile(other));
  // Where case matters, "Halcyra9.ini" would be a second file beside "HALCYRA9.INI", so its
  // absence shows that no copy was made.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(other + "Halcyra9.ini")));
  EXPECT_EQ(ProfileReadString(other + "HALCYRA9.INI", "Halcyra", "From", ""), "9");
}

TEST_F(StartupTest, FirstRunMergeKeepsTheUsersValues) {
  const std::string user = WriteFile("u/Halcyra9.ini", "[Halcyra]\nChartFileName=Mine\n");
  // The file is written as "halcyra9.INI" but asked for below as "Halcyra9.ini", so the merge must
  // find the installation copy despite the different case.
  const std::string install =
      WriteFile("i/halcyra9.INI", "[Halcyra]\nChartFileName=Theirs\nPlace=Perth\nSystemDataPath=/opt/x\n");
  MergeInstallationSettings(user, home() + "i/Halcyra9.ini");
  EXPECT_EQ(ProfileReadString(user, "Halcyra", "ChartFileName", ""), "Mine");
  EXPECT_EQ(ProfileReadString(user, "Halcyra", "Place", ""), "Perth");
  // ProfileRead returns an optional, which tells a removed key from one that is present but empty;
  // ProfileReadString with an empty default could not.
  EXPECT_FALSE(ProfileRead(user, "Halcyra", "SystemDataPath").has_value());

  // After the first run nothing more is merged.
  WriteFile("u/Halcyra9.ini", "[Halcyra]\nFirstRun=0\n");
  // The path is the exact one just written, so "FirstRun=0" is what stops the merge and not a file
  // that was not found.
  MergeInstallationSettings(user, install);
  EXPECT_FALSE(ProfileRead(user, "Halcyra", "Place").has_value());
}

TEST_F(StartupTest, OnlyAnExecutableScriptInTheProgramFolderIsStarted) {
  // The script's only effect is to create this file, so its existence is the evidence that the
  // script ran.
  const std::string marker = home() + "ran";
  const std::string body = "#!/bin/sh\ntouch '" + marker + "'\n";
  // What a user-writable folder or another spelling holds, or a file nobody made executable, never runs.
  WriteFile("Settings/script_init.sh", body);
  // This copy is executable, so only its folder can keep it from being started; the two files
  // below are in the right folder under wrong names.
  QFile::setPermissions(QString::fromStdString(home() + "Settings/script_init.sh"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  WriteFile("prog/Script_Init.SH", body);
  WriteFile("prog/script_init.bat", body);
  EXPECT_FALSE(StartUserStartupScript(home() + "prog/"));
  const std::string script = WriteFile("prog/script_init.sh", body);
  // Name and folder are now right and only the execute permission is missing.
  EXPECT_FALSE(StartUserStartupScript(home() + "prog/"));
  // Scripts are started without waiting for them, so one started by mistake needs a moment to
  // create the marker; an immediate check could pass too early.
  QThread::msleep(200);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(marker)));

  QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(StartUserStartupScript(home() + "prog/"));
  test::WaitFor([&marker] { return QFileInfo::exists(QString::fromStdString(marker)); });
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(marker)));
}

// The user-defined points file sets how many points are in use and how wheels draw them.
TEST_F(StartupTest, UserDefinedPointsFileGivesTheCountAndTheLookOfEachPoint) {
  ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
  UserPointRecord vertex;
  vertex.Name = "Vertex";
  vertex.Abbreviation = "Vx";
  vertex.Symbol = "Vx";
  vertex.SymbolColour = 0x00FF00;
  ASSERT_TRUE(WriteUserPointFile(FolderPath(kFolderPointsColors) + "mine.ptu", {vertex}));
  // The name is given without its ".ptu" ending.
  LoadUserDefinedPointCount("mine");
  // User-defined points are numbered from 51, so the single record in the file is point 51 and
  // point 52 stays undefined.
  EXPECT_EQ(FontManager().GetPointColor(51), 0x00FF00u);
  EXPECT_EQ(FontManager().GetPointColor(52), 0u) << "only one point is defined";
  // An empty name means no points in use, so the colour set by the previous load must go too.
  LoadUserDefinedPointCount("");
  EXPECT_EQ(FontManager().GetPointColor(51), 0u);
}

TEST_F(StartupTest, AFreshMachineStartsWithoutAMessage) {
  const StartupResult result = RunStartupSteps("");
  ASSERT_EQ(result.outcome, StartupOutcome::kRun) << result.message;
  // The streamed prompt is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().prompt;
  EXPECT_TRUE(QFileInfo(QString::fromStdString(MainSettingsPath())).isFile());
  EXPECT_TRUE(FolderExists(FolderPath(kFolderCharts)));
  // The shipped place file is installed and the named zones are loaded.
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(PlacesFolder() + "australi.plc")));
  EXPECT_GT(NamedZoneTable().Count(), 0);
  // The folder the start-up found reaches the ephemeris library before the first chart.
  EXPECT_FALSE(SwissEphPath().empty());
  EXPECT_EQ(CalcOptions().SwissEphemPath, SwissEphPath());
  EXPECT_TRUE(SwissEphState().PathSet);
  RetrievePreviousCharts();
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_EQ(ChartList().NumListCharts(), 0);
  EXPECT_FALSE(LastMenuState());
  double xx[6];
  // Swiss Ephemeris falls back to its built-in Moshier formulas when it cannot read its data
  // files, and reports that in the returned flags. A clear SEFLG_MOSEPH bit therefore shows the
  // files were used; an error result of -1 has all bits set and would fail here too.
  EXPECT_EQ(SwissCalc(2451545.0, SE_MARS, 0, xx, true) & SEFLG_MOSEPH, 0);  // read from the files
  // The state keeps the folder without a closing slash, while SwissEphPath ends with one.
  EXPECT_EQ(SwissEphState().Path + "/", SwissEphPath());
}

TEST_F(StartupTest, AnOlderUserFilesTreeGetsTheShippedSelectionsAndRulershipsWithoutAMessage) {
  ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
  // A tree made before these files were shipped: its folders hold other files, not these.
  for (const std::string& file : {FolderPath(kFolderPointsColors) + "plan&ch.pts",
                                  FolderPath(kFolderPointsColors) + "all.adp",
                                  FolderPath(kFolderSettings) + "rulers2.fil"}) {
    ASSERT_TRUE(QFile::remove(QString::fromStdString(file))) << file;
  }
  // Only values in memory are forgotten. The tree stays on disk, so the second start meets
  // existing folders with three files missing and not an empty home.
  ResetStartup();
  ResetMainSettings();
  ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
  EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().prompt;
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(FolderPath(kFolderPointsColors) + "plan&ch.pts")));
  EXPECT_TRUE(PointSelections().DisplayedPoints.IsSelected(3, 1));
  EXPECT_GT(PointSelections().AspectedPoints.GeoCount, 30);
}

TEST_F(StartupTest, AnOlderVersionsSettingsAreCarriedOverWithTheStandardFontsAndPages) {
  // The folder table must be filled before FolderPath can say where the Settings folder is, and
  // the older files must be there before the start-up looks for them.
  InitFolders(0);
  const std::string settings = FolderPath(kFolderSettings);
  // WriteFile takes a path relative to the home folder, so the home prefix is cut off the full
  // path.
  WriteFile(settings.substr(home().size()) + "halcyra7.ini", "[Halcyra]\r\nOlder=7\r\n");
  WriteFile(settings.substr(home().size()) + "halcyra8.ini",
            "[Halcyra]\r\nOlder=8\r\nScreenFont=Old Screen\r\nPrinterFont=Old Printer\r\n"
            "ViewMenu0=old.pge\r\n");
  ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
  const std::string current = settings + "Halcyra9.ini";
  EXPECT_EQ(ReadIniStringFile("Halcyra", "Older", "", current), "8");
  // Ordinary keys such as "Older" come across unchanged, but fonts and view pages from the older
  // version are replaced with the current standard ones, both in the file and in the font manager.
  EXPECT_EQ(ReadIniStringFile("Halcyra", "ScreenFont", "", current), FontManagerClass::StdScreenFont());
  EXPECT_EQ(ReadIniStringFile("Halcyra", "PrinterFont", "", current), FontManagerClass::StdTTFont());
  EXPECT_EQ(FontManager().ScreenFont(), FontManagerClass::StdScreenFont());
  EXPECT_EQ(FontManager().PrinterFont(), FontManagerClass::StdTTFont());
  EXPECT_EQ(ReadIniStringFile("Halcyra", "ViewMenu0", "", current), ViewPageFiles()[0]);
}

ChartRecord TestRecord(const std::string& name) {
  return test::MakeChart(name, 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England");
}

TEST_F(StartupTest, ChartsRecoveredAfterACrashStayUnsavedUnlessTheyWereRetained) {
  ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
  // CastChart returns the new chart's slot, or 0 when it fails.
  ASSERT_NE(CastChart(TestRecord("First")), 0);
  const int second = CastChart(TestRecord("Second"));
  ASSERT_NE(second, 0);
  // RetainCharts takes chart ids and not slots, hence the lookup through the table.
  RetainCharts(false, {ChartTable(second).ChartId});
  // The run ends without its shut-down: the slot files stay.
  ResetChartTable();
  ResetChartList();
  RetainedCount() = 0;

  messages().shown.clear();
  // The answer has to be queued before the call, because RetrievePreviousCharts asks its question
  // while it runs.
  messages().QueueAnswer(kIdYes);
  RetrievePreviousCharts();
  ASSERT_EQ(messages().shown.size(), 1u);
  // With a start position of 0, rfind can match only at the beginning, so this checks the prompt's
  // opening words and leaves the rest free.
  EXPECT_EQ(messages().shown[0].prompt.rfind("Calculated charts exist from the previous session.", 0), 0u);
  ASSERT_EQ(ChartList().NumListCharts(), 2);
  EXPECT_EQ(LastChartId(), 2);
  EXPECT_FALSE(ChartTable(SlotOfRow(1)).Retained);
  EXPECT_TRUE(ChartTable(SlotOfRow(2)).Retained);
  // So the shut-down asks about the one that is neither saved nor retained.
  EXPECT_EQ(UnsavedChartIds(), std::vector<int>{1});
  EXPECT_TRUE(LastMenuState());
}

TEST_F(StartupTest, AfterANormalEndTheRetainedChartsAreReloadedAsOneToN) {
  ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
  // The comment is stored apart from the chart record, so it is checked separately after the
  // reload.
  const int first = CastChart(TestRecord("Kept one"), "kept comment");
  ASSERT_NE(CastChart(TestRecord("Not kept")), 0);
  const int third = CastChart(TestRecord("Kept two"));
  ASSERT_NE(first, 0);
  ASSERT_NE(third, 0);
  RetainCharts(false, {ChartTable(first).ChartId, ChartTable(third).ChartId});
  // A normal end deletes the run's own files and keeps the retained ones.
  DeleteChartSlotFiles();
  ResetChartTable();
  ResetChartList();
  RetainedCount() = 0;

  messages().shown.clear();
  RetrievePreviousCharts();
  // With the run's own files deleted there is nothing to recover, so the retained charts come back
  // without a question.
  EXPECT_TRUE(messages().shown.empty());
  ASSERT_EQ(ChartList().NumListCharts(), 2);
  EXPECT_EQ(LastChartId(), 2);
  EXPECT_EQ(RetainedCount(), 2);
  // "Kept two" was the third chart cast but returns as number 2: ids are given afresh from 1,
  // leaving no gap for the chart that was dropped.
  const int kept_two = SlotOfRow(2);
  EXPECT_EQ(ChartTable(kept_two).Record.Details.Name, "Kept two");
  EXPECT_EQ(ChartTable(kept_two).ChartId, 2);
  EXPECT_TRUE(ChartTable(kept_two).Retained);
  EXPECT_EQ(SlotComments(SlotOfRow(1)), "kept comment");
}

TEST_F(StartupTest, APersonalAtlasPlaceAddedInOneRunIsFoundInTheNextAndKeptByTheNextAdd) {
  // A failing ASSERT inside the lambda returns only from the lambda; the failure is still recorded
  // against the test.
  auto add = [](const std::string& place) {
    // What the personal atlas window's Add does.
    PersonalAtlasEntry e;
    e.place.Place = place;
    e.place.Country = "Iceland";
    e.place.Latitude = 64.1f;
    e.place.Longitude = 21.9f;
    e.place.FirstAtlasCode = e.place.SecondAtlasCode = kNoAtlasZoneCode;
    e.fixed_zone = true;
    ASSERT_TRUE(AddToPersonalAtlas(e));
    ASSERT_TRUE(WritePersonalAtlas());
  };
  ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
  add("Hut One");
  // The next run.
  PersonalAtlasTable().clear();
  // Table and flag are reset together, so the second start begins with nothing loaded, as a new
  // process would.
  PersonalAtlasLoaded() = false;
  ResetStartup();
  ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
  PersonalAtlasEntry found;
  EXPECT_TRUE(FindPersonalAtlasPlace("Hut One", "Iceland", found));
  // This add follows the restart, so it shows that writing the atlas keeps the earlier run's place
  // beside the new one.
  add("Hut Two");
  // Both are in the file.
  PersonalAtlasTable().clear();
  // Reading straight into the emptied table proves that both places are in the file and not merely
  // left in memory.
  ASSERT_TRUE(ReadPersonalAtlas());
  EXPECT_TRUE(FindPersonalAtlasPlace("Hut One", "Iceland", found));
  EXPECT_TRUE(FindPersonalAtlasPlace("Hut Two", "Iceland", found));
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(StartupTest, WithAutoTimezoneTheDefaultPlaceTakesTheZoneInForceNow) {
  std::string error;
  const std::string& atlas = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas.empty()) << error;
  ResetAtlasBindingForTests(atlas);
  // A zone left over from another season, or typed wrong.
  InitFolders(0);
  MakeFolderPath(FolderPath(kFolderSettings));
  WriteIniString("Halcyra", "TimeZone", "XYZ -3:00", FolderPath(kFolderSettings) + "Halcyra9.ini");
  ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
  // The start-up itself neither opens the atlas nor looks the zone up: that waits for the window.
  EXPECT_TRUE(atlas::TheAtlas().OpenPending());
  // The outdated zone is still in force here, read as typed: "-3:00" gives -3.0.
  EXPECT_NEAR(DefaultPlace().Zone.ZoneHours, -3.0, 1e-6);
  EXPECT_TRUE(FinishStartupPlaceZone());
  EXPECT_FALSE(FinishStartupPlaceZone());  // once per start
  ResetAtlasBindingForTests();

  const QDateTime now = QDateTime::currentDateTimeUtc();
  // Qt counts seconds east of Greenwich, while ZoneHours is positive to the west, hence the minus
  // sign. Adelaide at UTC+9:30 gives 34200 seconds and so -9.5; in summer time, at UTC+10:30, it
  // gives -10.5. The current offset is taken because the expected value changes with the season.
  const double expected = -QTimeZone("Australia/Adelaide").offsetFromUtc(now) / 3600.0;
  EXPECT_EQ(TrimBlanks(DefaultPlace().Place), "Adelaide");
  EXPECT_NEAR(DefaultPlace().Zone.ZoneHours, expected, 1e-6);
  // The corrected zone must reach the settings file as well, or the next start would read the
  // outdated one again.
  EXPECT_NE(ProfileReadString(MainSettingsPath(), "Halcyra", "TimeZone", ""), "XYZ -3:00");
  ASSERT_GE(RememberedPlaces().Count[kFavouritePlaces], 1);
  EXPECT_NEAR(RememberedPlaces().Places[kFavouritePlaces][0].Zone.ZoneHours, expected, 1e-6);
}

// A first start takes its default place from the computer's zone; the favourites, which reading the
// lists seeded with the shipped default, then hold that place alone: no place list offers the
// shipped default that the user never chose.
TEST_F(StartupTest, AFirstStartsPlaceFromTheZoneReplacesTheShippedDefaultAmongTheFavourites) {
  std::string error;
  const std::string& atlas = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas.empty()) << error;
  // Two zones are tried so that the place has to follow the computer's zone. Each pass clears the
  // state and deletes the settings and place files, otherwise the second would not count as a
  // first start.
  for (const char* zone : {"Europe/London", "Europe/Paris"}) {
    SCOPED_TRACE(zone);
    ResetStartup();
    ResetMainSettings();
    ResetRememberedPlaces();
    InitFolders(0);
    QFile::remove(QString::fromStdString(FolderPath(kFolderSettings) + "Halcyra9.ini"));
    for (int list : {kFavouritePlaces, kRecentPlaces})
      QFile::remove(QString::fromStdString(RememberedPlaceFile(list)));
    ResetAtlasBindingForTests(atlas);
    // The zone must be set before the start-up runs, since the default place is derived from it.
    SetSystemTimeZoneId(zone);
    ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
    EXPECT_TRUE(FinishStartupPlaceZone());
    ResetAtlasBindingForTests();
    SetSystemTimeZoneId("");
    const std::string place = TrimBlanks(DefaultPlace().Place);
    EXPECT_NE(place, "Adelaide");
    // Exactly one favourite shows that the new place replaced the seeded default and was not added
    // next to it.
    ASSERT_EQ(RememberedPlaces().Count[kFavouritePlaces], 1);
    EXPECT_EQ(TrimBlanks(RememberedPlaces().Places[kFavouritePlaces][0].Place), place);
    EXPECT_EQ(RememberedPlaces().Count[kRecentPlaces], 0);
  }
}

TEST_F(StartupTest, ChartsOfAnInterruptedRunAreLeftWhenTheUserSaysNo) {
  ASSERT_EQ(RunStartupSteps("").outcome, StartupOutcome::kRun);
  ASSERT_NE(CastChart(TestRecord("First")), 0);
  ResetChartTable();
  ResetChartList();

  messages().shown.clear();
  // Answering no still shows the one question, but leaves the chart list empty.
  messages().QueueAnswer(kIdNo);
  RetrievePreviousCharts();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(ChartList().NumListCharts(), 0);
}

}  // namespace
}  // namespace hy
