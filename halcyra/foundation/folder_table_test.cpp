/*
 * Checks the folder table, the path joins and the file tests with real files below a temporary
 * home. The table is one static object for the whole process, so the fixture empties it around
 * each test and a test that reads paths first calls InitFolders. InitFolders reads the
 * installation settings during the call, which is why a test writes its settings file before it.
 */
#include "halcyra/foundation/folder_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "platform/folders.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class FolderTableTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetFolderTable();
  }
  // Undoes the setup in reverse: the table and the root overrides are cleared while the base
  // fixture is still up, so the next test inherits neither.
  void TearDown() override {
    ResetFolderTable();
    ClearFolderRootOverrides();
    TempHomeTest::TearDown();
  }
  // Stricter than FolderExists, which also accepts a plain file.
  static bool IsDir(const std::string& p) { return QFileInfo(QString::fromStdString(p)).isDir(); }
};

// Joining "/a" and "/" first builds "/a//", then drops one slash to give "/a/". An empty name
// after "/a/" leaves "/a/", which loses its slash and gives "/a".
TEST(JoinFolderPathTest, PutsExactlyOneSeparator) {
  const struct {
    const char* folder;
    const char* name;
    const char* joined;
  } cases[] = {
      {"/a", "/", "/a/"},        {"/a/", "/", "/a/"},  {"/a/", "b.txt", "/a/b.txt"}, {"/a", "b.txt", "/a/b.txt"},
      {"/a/", "", "/a"},         {"/a", "\\", "/a/"},  {"/a/b/", "c/", "/a/b/c"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinFolderPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST_F(FolderTableTest, DefaultTreeLiesInTheDocumentsFolder) {
  InitFolders(0);
  const std::string user = FolderRootPath(FolderRoot::kDocuments) + "Halcyra User Files/";
  EXPECT_EQ(FolderPath(kFolderUserFiles), user);
  // Entry 17 takes subfolder name 17 - 7 = 10, which is empty, so its path collapses to the
  // user-files folder. Its label would be empty too without the separate assignment in
  // InitFolders.
  EXPECT_EQ(FolderPath(kFolderReports), user);
  EXPECT_EQ(FolderTable().labels[kFolderReports], "Reports & Graphics");
  EXPECT_EQ(FolderPath(kFolderCharts), user + "Charts/");
  EXPECT_EQ(FolderTable().labels[kFolderCharts], "Charts");
  EXPECT_EQ(FolderPath(kFolderPointsColors), user + "Points & Colors/");
  EXPECT_EQ(FolderPath(kFolderSettings), user + "Settings/");
  EXPECT_EQ(FolderPath(kFolderDatabases), user + "Databases/");
  EXPECT_EQ(FolderPath(kFolderProgram), ProgramDataDir());
  EXPECT_EQ(FolderPath(kFolderAsteroids), ProgramDataDir() + "Asteroid/");
  EXPECT_EQ(FolderPath(kFolderAppDataLocal), FolderRootPath(FolderRoot::kLocalAppData) + "Veltrane/Halcyra/v9/");
  EXPECT_EQ(FolderPath(kFolderAppDataRoaming), FolderRootPath(FolderRoot::kRoamingAppData) + "Veltrane/Halcyra/v9/");
  for (int i = 0; i < kFolderCount; ++i) {
    EXPECT_FALSE(FolderPath(i).empty()) << i;
    EXPECT_EQ(FolderPath(i).back(), '/') << i;
    // Callers append names directly to these paths, so a root that lost or doubled its slash would
    // show here.
    EXPECT_EQ(FolderPath(i).find("//"), std::string::npos) << i;
  }
  EXPECT_EQ(FolderPath(-1), "");
  EXPECT_EQ(FolderPath(21), "");
}

TEST_F(FolderTableTest, InstallationSettingsChooseTheFolders) {
  // Both folders are stored without a trailing slash; InitFolders has to add it.
  WriteFile("config/halcyra/Halcyra9.ini", "[Halcyra]\r\nUserFolder=" + home() + "Mine\r\nSystemDataPath=" +
                                               home() + "dev/data\r\n");
  InitFolders(2);
  EXPECT_EQ(FolderPath(kFolderUserFiles), home() + "Mine/");
  EXPECT_EQ(FolderPath(kFolderTasks), home() + "Mine/Tasks/");
  EXPECT_EQ(FolderPath(kFolderProgram), home() + "dev/data/");
  // A second call overwrites every path in place, so no reset is needed between the modes.
  InitFolders(0);
  EXPECT_EQ(FolderPath(kFolderProgram), ProgramDataDir()) << "only a development run reads SystemDataPath";
}

// An empty folder must not reach JoinFolderPath: "" joined with "/" gives "/", the root folder.
// The second key holds only blanks and must count as empty as well.
TEST_F(FolderTableTest, EmptyStoredFoldersFallBackToTheDefaults) {
  WriteFile("config/halcyra/Halcyra9.ini", "[Halcyra]\r\nUserFolder=\r\nSystemDataPath=   \r\n");
  InitFolders(2);
  EXPECT_EQ(FolderPath(kFolderProgram), ProgramDataDir());
  EXPECT_EQ(FolderPath(kFolderUserFiles), FolderRootPath(FolderRoot::kDocuments) + "Halcyra User Files/");
}

TEST_F(FolderTableTest, FolderListTextHasALinePerEntry) {
  InitFolders(0);
  const std::string text = FolderListText();
  const QStringList lines = QString::fromStdString(text).split("\r\n");
  // CR LF stands between entries and not after the last, otherwise the split would give 22 parts.
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[0].toStdString(), "Program Files: " + FolderPath(0));
  EXPECT_EQ(lines[17].toStdString(), "Reports & Graphics: " + FolderPath(5));
}

TEST_F(FolderTableTest, SpecialFoldersHaveNoTrailingSlash) {
  EXPECT_EQ(GetSpecialFolder(5) + "/", FolderRootPath(FolderRoot::kDocuments));
  EXPECT_EQ(GetSpecialFolder(36) + "/", SystemSettingsDir());
  EXPECT_EQ(GetSpecialFolder(999), "");
}

TEST_F(FolderTableTest, FolderTestsAndCreation) {
  EXPECT_TRUE(MakeFolderPath(home() + "x/y/z"));
  EXPECT_TRUE(IsDir(home() + "x/y/z"));
  EXPECT_TRUE(MakeFolderPath(home() + "p/q/"));
  EXPECT_TRUE(IsDir(home() + "p/q"));
  // A path without any slash is refused before the disk is touched.
  EXPECT_FALSE(MakeFolderPath("C:"));
  EXPECT_FALSE(MakeFolderPath(""));

  EXPECT_TRUE(FolderExists(home() + "x/y/"));
  EXPECT_FALSE(FolderExists(home() + "x/none"));
  // The folder z made above lies in x/y, but subfolders do not count.
  EXPECT_FALSE(FolderHasFiles(home() + "x/y/"));
  // A file of zero length is enough, since only the kind of entry and its name are tested.
  WriteFile("x/y/seas_18.SE1", "");
  EXPECT_TRUE(FolderHasFiles(home() + "x/y/"));
  EXPECT_TRUE(FileExistsDir(home() + "x/y/se*.se1")) << "file searches ignore case";
  EXPECT_TRUE(FileExistsDir(home() + "x/y/seas_18.SE1"));
  EXPECT_FALSE(FileExistsDir(home() + "x/y/*.HYcht"));
  // Without a wildcard the path is tested directly, with no listing of the parent folder.
  EXPECT_FALSE(FileExistsDir(home() + "x/y")) << "a folder is not a normal file";

  // Only a visible regular file counts, or a link to one.
  MakeFolderPath(home() + "f/sub");
  EXPECT_FALSE(FolderHasFiles(home() + "f/")) << "a subfolder is not a file";
  WriteFile("f/.hidden", "x");
  EXPECT_FALSE(FolderHasFiles(home() + "f/")) << "a hidden file is not counted";
  // The link is followed to its target before the kind is judged, so a link to a folder and a link
  // to a file give different answers.
  ASSERT_EQ(::symlink((home() + "f/sub").c_str(), (home() + "f/to-folder").c_str()), 0);
  EXPECT_FALSE(FolderHasFiles(home() + "f/")) << "a link to a folder is not a file";
  ASSERT_EQ(::symlink((home() + "x/y/seas_18.SE1").c_str(), (home() + "f/to-file").c_str()), 0);
  EXPECT_TRUE(FolderHasFiles(home() + "f/")) << "a link to a file is";
}

TEST_F(FolderTableTest, DefaultFilesFolderMirrorsTheTree) {
  InitFolders(0);
  EXPECT_EQ(DefaultUserFilesFolder(), ProgramDataDir() + "defaults/");
  EXPECT_EQ(DefaultUserFilesFolder(kFolderSettings), ProgramDataDir() + "defaults/Settings/");
  EXPECT_EQ(DefaultUserFilesFolder(kFolderReports), ProgramDataDir() + "defaults/");
  // Entry 6 lies below the first user subfolder, 7, so it has no defaults folder.
  EXPECT_EQ(DefaultUserFilesFolder(kFolderTemporary), "");
}

}  // namespace
}  // namespace hy
