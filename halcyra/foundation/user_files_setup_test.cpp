/*
 * Runs the user-files set-up against a temporary home folder and checks what it leaves on disk, in
 * the settings and in the wait window. The fixture points the folder roots into that home, so a
 * test plays the installer by writing shipped files under pd/defaults and the ephemeris under
 * ephe, then calls the set-up functions as a start-up would. Window calls land in a log the
 * fixture owns, whose order shows when the window came up and went. Folder table, paths, flags and
 * handlers are process-wide, so they are reset before and after each test. Many tests call
 * MigrateUserFiles twice: the first call makes the tree, the second meets what the test changed in
 * it.
 */
#include "halcyra/foundation/user_files_setup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "halcyra/foundation/settings_files.h"
#include "platform/folders.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Turns window calls into text entries that tests compare in order. Folder captions and progress
// steps leave no entry, so a test can't tell from the log whether they happened. IsShowing keeps
// its default, so the window always counts as being on screen.
class RecordingWaitWindow : public UserFilesWaitWindow {
 public:
  // The log is borrowed, not owned: it must outlive the window, which is handed over to the unit
  // under test.
  explicit RecordingWaitWindow(std::vector<std::string>* log) : log_(log) {}
  void InitForFolderCreation(const std::string& label) override { log_->push_back("init " + label); }
  void SetFolderCaption(const std::string&) override {}
  void SetFileCaption(const std::string& text) override {
    // Empty captions are dropped, so the log holds named files and not the clearing of the line.
    if (!text.empty()) log_->push_back("file " + text);
  }
  void StepProgress() override {}
  void HideProgress() override { log_->push_back("hide"); }
  void ShowMessageCentred(const std::string& text) override { log_->push_back("message " + text); }
  void Close() override { log_->push_back("close"); }

 private:
  std::vector<std::string>* log_;
};

class UserFilesSetupTest : public test::TempHomeTest {
 protected:
  // The order matters: home() is needed for the overrides, and the overrides must be in place
  // before InitFolders builds the table, or entries would point at real folders of the machine.
  void SetUp() override {
    TempHomeTest::SetUp();
    // A value inherited from the developer's shell would be an ephemeris candidate and could
    // change what the lookup finds.
    unsetenv("SE_EPHE_PATH");
    ResetUserFilesSetup();
    ResetFolderTable();
    OverrideFolderRoot(FolderRoot::kProgramData, home() + "pd/");
    OverrideFolderRoot(FolderRoot::kEphemeris, home() + "ephe/");
    InitFolders(0);
    SetMainSettingsPathFromCommandLine("");
    // With no pause, FinishUserFilesWait returns without delay; the pause test sets its own
    // length.
    MigrateFinalPauseMs() = 0;
    SetUserFilesWaitWindow(std::make_unique<RecordingWaitWindow>(&log_));
  }
  void TearDown() override {
    unsetenv("SE_EPHE_PATH");
    ResetUserFilesSetup();
    ResetFolderTable();
    MainSettingsPath().clear();
    ClearFolderRootOverrides();
    TempHomeTest::TearDown();
  }
  // Cuts the home prefix because WriteFile takes paths relative to home: with home "/tmp/h/",
  // "/tmp/h/Charts/" gives "Charts/". The prefix is not checked, so pass only paths below home.
  std::string Rel(const std::string& path) { return path.substr(home().size()); }
  static bool Exists(const std::string& p) { return QFileInfo::exists(QString::fromStdString(p)); }
  // Moves the modification time back. The tests use 48 hours, a gap far beyond clock or file
  // system resolution, so which of two files is newer is never in doubt.
  static void SetAge(const std::string& path, int hours_ago) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::hours(hours_ago));
  }
  std::vector<std::string> log_;
};

TEST_F(UserFilesSetupTest, NewTreeIsCreatedAndFilledFromTheDefaults) {
  WriteFile("pd/defaults/Settings/Halcyra9.ini", "[Halcyra]\r\nVersionMark=9008\r\n");
  WriteFile("pd/defaults/Charts/Sample.HYcht", "sample");
  WriteFile("pd/defaults/readme.txt", "top");
  WriteFile("ephe/sepl_18.se1", "eph");

  ASSERT_TRUE(MigrateUserFiles());
  for (int e : {3, 4, 6, 7, 8, 13, 18, 19, 20}) EXPECT_TRUE(FolderCreatedFlags()[e]) << e;
  EXPECT_FALSE(FolderCreatedFlags()[0]);
  EXPECT_EQ(ReadFile(FolderPath(kFolderCharts) + "Sample.HYcht"), "sample");
  // A file at the top of the defaults goes to the Reports folder, while one in a subfolder goes to
  // the user folder matching it.
  EXPECT_EQ(ReadFile(FolderPath(kFolderReports) + "readme.txt"), "top");
  EXPECT_TRUE(Exists(FolderPath(kFolderSettings) + "Halcyra9.ini"));
  EXPECT_TRUE(QDir(QString::fromStdString(FolderPath(kFolderRecovery))).entryList({"*.se1"}, QDir::Files).isEmpty())
      << "the ephemeris is read where it is, never copied";
  EXPECT_EQ(SwissEphPath(), home() + "ephe/");
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.front(), "init Charts");
  // The finished window is left up for its pause; the start-up closes it when it is done.
  EXPECT_NE(log_.back(), "hide");
  // The log must not yet end in a close here, since closing belongs to FinishUserFilesWait.
  EXPECT_NE(log_.back(), "close");
  FinishUserFilesWait();
  EXPECT_EQ(log_[log_.size() - 2], "hide");
  EXPECT_EQ(log_.back(), "close");
}

TEST_F(UserFilesSetupTest, TheClosingPauseRunsWhileTheCallerWorksAndOnlyItsRestIsWaited) {
  WriteFile("pd/defaults/Charts/Sample.HYcht", "sample");
  constexpr int kPause = 600;
  MigrateFinalPauseMs() = kPause;
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(MigrateUserFiles());
  EXPECT_LT(clock.elapsed(), kPause) << "the set-up returns at once, its pause running";
  EXPECT_GT(UserFilesPauseLeftMs(), 0);
  EXPECT_NE(log_.back(), "close");
  // The caller's own work takes most of the pause...
  while (clock.elapsed() < 400) QCoreApplication::processEvents();
  // After 400 ms of a 600 ms pause about 200 ms are left, plus the time the set-up took before the
  // pause began. The limit of 300 therefore leaves the set-up some 100 ms.
  EXPECT_LT(UserFilesPauseLeftMs(), kPause - 300);
  // ...and only the rest is waited, so that the whole is the pause, not the pause after the work.
  QElapsedTimer rest;
  rest.start();
  FinishUserFilesWait();
  EXPECT_GE(clock.elapsed(), kPause);
  // The rest should be near 200 ms; a pause started afresh here would take 600 and fail.
  EXPECT_LT(rest.elapsed(), 400);
  EXPECT_EQ(UserFilesPauseLeftMs(), 0);
  EXPECT_EQ(log_.back(), "close");
  // Finished once: a second call only closes.
  clock.restart();
  FinishUserFilesWait();
  EXPECT_LT(clock.elapsed(), 100);
}

TEST_F(UserFilesSetupTest, OlderTreeGetsNewerSettingsAndKeepsTheUsersCopies) {
  WriteFile("pd/defaults/Settings/HYSettings.ini", "[Form A]\r\nX=new\r\n");
  WriteFile("pd/defaults/Settings/Kept.ini", "shipped");
  WriteFile("pd/defaults/Aspects/std.asp", "shipped asp");
  WriteFile("pd/defaults/Aspects/Grand.asp", "shipped grand");
  // This first call also copies the shipped files, so the user's versions are written after it and
  // overwrite those copies.
  MigrateUserFiles();  // makes the tree
  const std::string settings = FolderPath(kFolderSettings);
  // The user's copy under another spelling is the same file: kept, and no second copy comes.
  QFile::rename(QString::fromStdString(FolderPath(kFolderAspects) + "Grand.asp"),
                QString::fromStdString(FolderPath(kFolderAspects) + "GRAND.ASP"));
  // The mark 8000 is below kCurrentVersionMark (9008), which makes this an older tree whose
  // settings may be replaced.
  WriteFile(Rel(settings) + "Halcyra9.ini", "[Halcyra]\r\nVersionMark=8000\r\n");
  WriteFile(Rel(settings) + "HYSettings.ini", "user's old");
  // Takes the first backup name, so the replaced file has to become 8Old_2_HYSettings.ini and this
  // earlier backup survives.
  WriteFile(Rel(settings) + "8Old_HYSettings.ini", "an earlier backup");
  SetAge(settings + "HYSettings.ini", 48);
  WriteFile(Rel(settings) + "Kept.ini", "user's newer");  // newer than the shipped one
  // Here the shipped file is the older one, so the user's copy stays although the tree is out of
  // date.
  SetAge(home() + "pd/defaults/Settings/Kept.ini", 48);
  WriteFile(Rel(FolderPath(kFolderAspects)) + "std.asp", "user's asp");
  SetAge(FolderPath(kFolderAspects) + "std.asp", 48);

  ASSERT_TRUE(MigrateUserFiles());
  EXPECT_EQ(ReadFile(settings + "HYSettings.ini"), "[Form A]\r\nX=new\r\n");
  EXPECT_EQ(ReadFile(settings + "8Old_2_HYSettings.ini"), "user's old");
  EXPECT_EQ(ReadFile(settings + "8Old_HYSettings.ini"), "an earlier backup");
  EXPECT_EQ(ReadFile(settings + "Kept.ini"), "user's newer");
  EXPECT_EQ(ReadFile(FolderPath(kFolderAspects) + "std.asp"), "user's asp") << "other folders never replace";
  // Needs a case-sensitive file system, where a second copy would show up as a file of its own.
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(FolderPath(kFolderAspects) + "GRAND.ASP")));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(FolderPath(kFolderAspects) + "Grand.asp")));
  EXPECT_DOUBLE_EQ(ReadIniNumber("Halcyra", "VersionMark", 0.0), 9008) << "the tree is marked as migrated";
}

TEST_F(UserFilesSetupTest, AnOlderVersionsSettingsFileIsLeftForTheStartUpToCarryOver) {
  WriteFile("pd/defaults/Settings/Halcyra9.ini", "[Halcyra]\r\nShipped=1\r\n");
  WriteFile("pd/defaults/Settings/HYSettings.ini", "shipped");
  // The two names differ in case as well as in number, so an older settings file must be
  // recognised whatever its spelling.
  for (const char* older : {"halcyra8.ini", "HALCYRA7.INI"}) {
    ResetFolderTable();
    InitFolders(0);
    // Wipes the previous round's tree; the shipped files go with it and are written again below.
    QDir(QString::fromStdString(home())).removeRecursively();
    WriteFile("pd/defaults/Settings/Halcyra9.ini", "[Halcyra]\r\nShipped=1\r\n");
    WriteFile("pd/defaults/Settings/HYSettings.ini", "shipped");
    const std::string settings = FolderPath(kFolderSettings);
    WriteFile(Rel(settings) + older, "[Halcyra]\r\nOlder=1\r\n");
    MainSettingsPath().clear();  // as at the start: the main settings file is chosen after this step
    ASSERT_TRUE(MigrateUserFiles());
    EXPECT_FALSE(Exists(settings + "Halcyra9.ini")) << older << ": the shipped file would hide the older one";
    // Only the main settings file is held back; the other shipped settings still arrive.
    EXPECT_EQ(ReadFile(settings + "HYSettings.ini"), "shipped") << older;
    EXPECT_EQ(ReadFile(settings + older), "[Halcyra]\r\nOlder=1\r\n") << older;
  }
}

TEST_F(UserFilesSetupTest, CurrentTreeIsLeftAlone) {
  WriteFile("pd/defaults/Settings/HYSettings.ini", "shipped");
  MigrateUserFiles();
  const std::string settings = FolderPath(kFolderSettings);
  // The mark equals the current version, so the shipped HYSettings.ini does not replace the user's
  // file even though that is 48 hours older.
  WriteFile(Rel(settings) + "Halcyra9.ini", "[Halcyra]\r\nVersionMark=9008\r\n");
  WriteFile(Rel(settings) + "HYSettings.ini", "user's");
  SetAge(settings + "HYSettings.ini", 48);
  log_.clear();
  ASSERT_TRUE(MigrateUserFiles());
  EXPECT_EQ(ReadFile(settings + "HYSettings.ini"), "user's");
  EXPECT_TRUE(log_.empty()) << "no wait window when nothing is to be done";
}

TEST_F(UserFilesSetupTest, BackupNamesAreNumberedWhenTaken) {
  const std::string f = home();
  EXPECT_EQ(UserFileBackupName(f, "a.ini"), f + "8Old_a.ini");
  // An empty file is enough to take a name, and numbering starts at 2: 8Old_, 8Old_2_, 8Old_3_.
  WriteFile("8Old_a.ini", "");
  EXPECT_EQ(UserFileBackupName(f, "a.ini"), f + "8Old_2_a.ini");
  WriteFile("8Old_2_a.ini", "");
  EXPECT_EQ(UserFileBackupName(f, "a.ini"), f + "8Old_3_a.ini");
}

TEST_F(UserFilesSetupTest, EphemerisCandidatesInOrder) {
  // No set-up runs in this test, so the Settings folder is made by hand before a setting is
  // stored.
  MakeFolderPath(FolderPath(kFolderSettings));
  // The file is empty: the lookup goes by file names, not by contents.
  WriteFile("stored/semo_18.se1", "");
  // The folder exists but holds no ephemeris file, so as a candidate it must be passed over.
  WriteFile("envdir/readme.txt", "");
  WriteIniString("Halcyra", "SwissEphemPath", home() + "stored");
  std::string told;
  // The handler refers to a local variable; TearDown clears it before another test can run a
  // lookup.
  SetSwissEphPathHandler([&](const std::string& p) { told = p; });

  setenv("SE_EPHE_PATH", (home() + "envdir").c_str(), 1);
  InitSwissEphPath();
  EXPECT_FALSE(SwissEphFilesMissing());
  // The setting was stored without a final slash; the path in use has one.
  EXPECT_EQ(SwissEphPath(), home() + "stored/");
  EXPECT_EQ(FolderPath(kFolderSwissEph), home() + "stored/");
  EXPECT_EQ(told, home() + "stored/");

  // Neither holds files: the default is tried, the stored setting replaced by it, files missing.
  SetFolderPath(kFolderSwissEph, home() + "ephe/");
  WriteIniString("Halcyra", "SwissEphemPath", home() + "empty");
  told.clear();
  InitSwissEphPath();
  EXPECT_TRUE(SwissEphFilesMissing());
  // The library is not pointed at a folder without files.
  EXPECT_EQ(told, "");
  EXPECT_EQ(ReadIniString("Halcyra", "SwissEphemPath", ""), home() + "ephe/");
  EXPECT_EQ(FolderPath(kFolderSwissEph), home() + "ephe/");

  // With files in the default folder they are found there.
  SwissEphFilesMissing() = false;
  unsetenv("SE_EPHE_PATH");
  WriteFile("ephe/sepl_18.se1", "");
  InitSwissEphPath();
  EXPECT_FALSE(SwissEphFilesMissing());
  EXPECT_EQ(told, home() + "ephe/");
}

TEST_F(UserFilesSetupTest, RepairRewritesOnlyPathsThatAreGone) {
  MigrateUserFiles();
  const std::string user = FolderPath(kFolderUserFiles);
  // File1 names this chart in a folder that is gone; the repair finds it by name in the Charts
  // folder. File2 has no such match and is emptied.
  WriteFile(Rel(FolderPath(kFolderCharts)) + "Family.HYcht", "");
  WriteFile("Kept/Mine.HYcht", "");
  // The first line holds slashes but no equals sign, and the result is still kRepairOk, so a
  // comment line does not count as a bad line.
  const std::string settings =
      "; see /usr/share for the defaults\r\n"
      "[Halcyra]\r\n"
      "ChartDataPath=/gone/charts\r\n"
      "ChartPath2=" + home() + "Kept\r\n"
      "File1=/gone/Family.HYcht\r\n"
      "File2=/gone/Nowhere.HYcht\r\n"
      "File3=" + home() + "Kept/Mine.HYcht\r\n"
      "FolderX=/gone/folder\r\n"
      "SavedImagePath=/gone/images\r\n"
      "SwissEphemPath=/gone/ephe\r\n"
      "[Other]\r\n"
      "Recent=C:\\Users\\Old\\Documents\\Halcyra User Files\\Charts\\My File.HYcht\r\n"
      "Present=" + user + "Charts/Family.HYcht\r\n"
      "Logo=/gone/Pictures/Logo.png\r\n"
      "WebsiteAddress=https://example.org/halcyra/\r\n"
      "Compliments1=Readings at 1/2 price\r\n";
  WriteFile(Rel(MainSettingsPath()), settings);
  int result = 0;
  RepairIniPaths(MainSettingsPath(), result);
  EXPECT_EQ(result, kRepairOk);
  const auto get = [](const char* s, const char* k) { return ReadIniString(s, k, "<missing>"); };
  EXPECT_EQ(get("Halcyra", "ChartDataPath"), FolderPath(kFolderCharts));
  EXPECT_EQ(get("Halcyra", "ChartPath2"), home() + "Kept") << "an existing path is never rewritten";
  EXPECT_EQ(get("Halcyra", "File1"), FolderPath(kFolderCharts) + "Family.HYcht");
  EXPECT_EQ(get("Halcyra", "File2"), "");
  EXPECT_EQ(get("Halcyra", "File3"), home() + "Kept/Mine.HYcht");
  // A folder key with no known replacement is emptied, unlike ChartDataPath and SavedImagePath,
  // which get a current folder.
  EXPECT_EQ(get("Halcyra", "FolderX"), "");
  EXPECT_EQ(get("Halcyra", "SavedImagePath"), user);
  // Left as it is although the folder is gone: replacing a failed ephemeris setting is the work of
  // InitSwissEphPath.
  EXPECT_EQ(get("Halcyra", "SwissEphemPath"), "/gone/ephe");
  // The part after "Halcyra User Files" is put behind the present user folder, with its
  // backslashes turned into slashes. No such chart exists there, so this rewrite does not depend
  // on finding the file.
  EXPECT_EQ(get("Other", "Recent"), user + "Charts/My File.HYcht") << "the name keeps its case";
  EXPECT_EQ(get("Other", "Present"), user + "Charts/Family.HYcht");
  EXPECT_EQ(get("Other", "Logo"), FolderPath(kFolderProgram) + "Logo.png");
  // A slash in other text is no path: a web address and a compliments line stay as they are.
  EXPECT_EQ(get("Other", "WebsiteAddress"), "https://example.org/halcyra/");
  EXPECT_EQ(get("Other", "Compliments1"), "Readings at 1/2 price");
  EXPECT_DOUBLE_EQ(ReadIniNumber("Halcyra", "BypassINIRepair", 0.0), 1);
}

// A settings file with lone-CR line ends is repaired line by line and keeps its line ends.
TEST_F(UserFilesSetupTest, RepairReadsEveryLineEndAndKeepsTheFilesOwn) {
  MigrateUserFiles();
  for (const std::string eol : {"\r", "\n", "\r\n"}) {
    WriteFile(Rel(MainSettingsPath()), "[Halcyra]" + eol + "FolderA=/gone/a" + eol + "Place=Perth" + eol);
    int result = 0;
    RepairIniPaths(MainSettingsPath(), result);
    EXPECT_EQ(result, kRepairOk);
    // The fallback "x" tells an emptied value from a key that was lost.
    EXPECT_EQ(ReadIniString("Halcyra", "FolderA", "x"), "");
    EXPECT_EQ(ReadIniString("Halcyra", "Place", "x"), "Perth");
    const std::string text = ReadFile(MainSettingsPath());
    EXPECT_NE(text.find("Place=Perth" + eol), std::string::npos);
    // "Place=Perth\r" is also found inside "Place=Perth\r\n", so the check above can't prove that
    // a lone CR was kept; this one rules out the pair.
    if (eol != "\r\n") EXPECT_EQ(text.find("\r\n"), std::string::npos);
  }
}

TEST_F(UserFilesSetupTest, RepairStopsAtALinePathWithoutEquals) {
  MigrateUserFiles();
  WriteFile(Rel(MainSettingsPath()), "[Halcyra]\r\nFolderA=/gone/a\r\n/stray/path\r\nFolderB=/gone/b\r\n");
  int result = 0;
  RepairIniPaths(MainSettingsPath(), result);
  EXPECT_EQ(result, kRepairBadLine);
  EXPECT_EQ(ReadIniString("Halcyra", "FolderA", "x"), "") << "lines before the stop are kept rewritten";
  EXPECT_EQ(ReadIniString("Halcyra", "FolderB", "x"), "/gone/b");
  // The mark is written only by a repair that reached the end, so a stopped one leaves it out.
  EXPECT_EQ(ReadIniString("Halcyra", "BypassINIRepair", "none"), "none");

  ResetFolderTable();
  // This folder is never made, so there is no user folder to point paths to.
  OverrideFolderRoot(FolderRoot::kDocuments, home() + "nodocs");
  InitFolders(0);
  result = 0;
  RepairIniPaths(MainSettingsPath(), result);
  EXPECT_EQ(result, kRepairNoUserFolder);
}

TEST_F(UserFilesSetupTest, RecoveryRestoresMissingFiles) {
  WriteFile("ephe/seplm06.se1", "");
  MigrateUserFiles();
  const std::string recovery = FolderPath(kFolderRecovery);
  WriteFile(Rel(recovery) + "seplm06.se1", "");  // a recovery copy an earlier version made
  WriteFile(Rel(recovery) + "Halcyra9.ini", "[Halcyra]\r\nUserFolder=/x\r\n");
  // Lies in a subfolder to check that the recovery keeps the folder structure.
  WriteFile(Rel(recovery) + "sub/seas_18.se1", "asteroids");

  RecoverEphemerisFiles(1);
  EXPECT_EQ(ReadFile(SystemSettingsDir() + "Halcyra9.ini"), "[Halcyra]\r\nUserFolder=/x\r\n");

  // Removes the folder itself, so the recovery has to make it again before copying.
  std::filesystem::remove_all(home() + "ephe");
  SetFolderPath(kFolderSwissEph, home() + "ephe/");
  InitSwissEphPath();
  EXPECT_TRUE(SwissEphFilesMissing());
  log_.clear();
  EXPECT_TRUE(RecoverEphemerisFiles(2));
  // The look after the recovery finds the files, and the start goes on rather than stopping.
  InitSwissEphPath();
  EXPECT_FALSE(SwissEphFilesMissing());
  EXPECT_TRUE(Exists(home() + "ephe/seplm06.se1"));
  EXPECT_EQ(ReadFile(home() + "ephe/sub/seas_18.se1"), "asteroids");
  // The recovery folder also holds the settings copy, which mode 2 must not bring into the
  // ephemeris folder.
  EXPECT_FALSE(Exists(home() + "ephe/Halcyra9.ini"));
  // The set-up's finished window (still up from the set-up above) has its pause and goes first.
  EXPECT_EQ(log_, (std::vector<std::string>{"hide", "close", "message Recovering missing Swiss Ephemeris files...",
                                            "close"}));
}

TEST_F(UserFilesSetupTest, UpdatedFilesListIsRetiredOnlyForABrandNewTree) {
  UpdatedFilesListName() = "Updates9008.ini";
  RetiredFilesListName() = "Updates9008.ini.ren";
  WriteFile("pd/defaults/Settings/Updates9008.ini", "list");
  MigrateUserFiles();
  RetireUpdatedFilesList();
  EXPECT_TRUE(Exists(FolderPath(kFolderSettings) + "Updates9008.ini.ren"));
  EXPECT_FALSE(Exists(FolderPath(kFolderSettings) + "Updates9008.ini"));

  WriteFile(Rel(FolderPath(kFolderSettings)) + "Updates9008.ini", "again");
  // The tree is no longer new after this call, so a list written since then stays under its own
  // name.
  MigrateUserFiles();  // the tree exists now
  RetireUpdatedFilesList();
  EXPECT_TRUE(Exists(FolderPath(kFolderSettings) + "Updates9008.ini"));
}

TEST_F(UserFilesSetupTest, ChartFileNamesAreNeverReCased) {
  WriteFile("Charts/MY CHART.HYCHT", "");
  EXPECT_EQ(NormalizeChartFileExt(home() + "Charts/MY CHART.HYCHT"), home() + "Charts/MY CHART.HYCHT");
  // The file is on disk in capitals, so its real spelling is returned and not a canonical form
  // that would name no file.
  EXPECT_EQ(NormalizeChartFileExt(home() + "Charts/my chart.hycht"), home() + "Charts/MY CHART.HYCHT");
  // No such file exists, so only the extension is changed; the mixed-case base stays.
  EXPECT_EQ(NormalizeChartFileExt(home() + "Charts/New.hycht"), home() + "Charts/New.HYcht");
  EXPECT_EQ(NormalizeChartFileExt(home() + "Charts/Find.HYCRI"), home() + "Charts/Find.HYcri");
  // An extension that is not one of the program's own leaves the whole name alone, capitals
  // included.
  EXPECT_EQ(NormalizeChartFileExt(home() + "Charts/NOTES.TXT"), home() + "Charts/NOTES.TXT");
  // The dot belongs to the folder name, so the file has no extension to change.
  EXPECT_EQ(NormalizeChartFileExt(home() + "a.b/noext"), home() + "a.b/noext");
}

}  // namespace
}  // namespace hy
