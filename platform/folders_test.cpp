#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/registry.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// A pinned root does not belong to the test object, so it would last into the next test in the
// same process; the fixture therefore drops the overrides after each test.
class FoldersTest : public test::TempHomeTest {
 protected:
  void TearDown() override {
    ClearFolderRootOverrides();
    TempHomeTest::TearDown();
  }
};

TEST_F(FoldersTest, PerUserRootsLieBelowHalcyraHome) {
  for (FolderRoot root : {FolderRoot::kDocuments, FolderRoot::kRoamingAppData, FolderRoot::kLocalAppData,
                          FolderRoot::kSystemSettings, FolderRoot::kTemporary}) {
    const std::string path = FolderRootPath(root);
    // rfind with start position 0 can match only at the very beginning, so 0 here means the path
    // starts with the home folder.
    EXPECT_EQ(path.rfind(home(), 0), 0u) << path;
    EXPECT_EQ(path.back(), '/') << path;
  }
  EXPECT_NE(FolderRootPath(FolderRoot::kRoamingAppData), FolderRootPath(FolderRoot::kLocalAppData));
}

TEST_F(FoldersTest, ProgramDataIsTheSourceTreeDataFolderInABuild) {
  EXPECT_EQ(ProgramDataDir(), test::SourceDataDir());
  OverrideFolderRoot(FolderRoot::kProgramData, home() + "pd");
  EXPECT_EQ(ProgramDataDir(), home() + "pd/");
  OverrideFolderRoot(FolderRoot::kProgramData, "");
  EXPECT_EQ(ProgramDataDir(), test::SourceDataDir());
}

TEST_F(FoldersTest, MatchFileNameNoCaseFindsTheFileAsSpelt) {
  WriteFile("Sub/Halcyra9.ini", "x");
  // Three outcomes: another spelling of a file that exists, a name with no match, and a folder
  // that does not exist; the last two give the path back as asked.
  EXPECT_EQ(MatchFileNameNoCase(home() + "Sub/HALCYRA9.INI"), home() + "Sub/Halcyra9.ini");
  EXPECT_EQ(MatchFileNameNoCase(home() + "Sub/new.ini"), home() + "Sub/new.ini");
  EXPECT_EQ(MatchFileNameNoCase(home() + "nosub/a.ini"), home() + "nosub/a.ini");

  // Hidden files, folders and links to what is there are found; a broken link, a pipe and a socket
  // are not files to be found under another spelling.
  WriteFile("Sub/.Hidden.ini", "h");
  const std::string sub = home() + "Sub/";
  ASSERT_EQ(::mkdir((sub + "Charts").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("Halcyra9.ini", (sub + "Linked.ini").c_str()), 0);
  ASSERT_EQ(::symlink("gone.ini", (sub + "Broken.ini").c_str()), 0);
  ASSERT_EQ(::mkfifo((sub + "Pipe.ini").c_str(), 0600), 0);
  const struct {
    const char* asked;
    const char* found;
  } cases[] = {{".HIDDEN.INI", ".Hidden.ini"}, {"charts", "Charts"}, {"LINKED.INI", "Linked.ini"},
               {"broken.ini", "broken.ini"},   {"pipe.ini", "pipe.ini"}};
  for (const auto& c : cases) EXPECT_EQ(MatchFileNameNoCase(sub + c.asked), sub + c.found) << c.asked;
}

TEST_F(FoldersTest, MatchFileNameNoCaseSeesFilesAddedAndRemovedAfterALookUp) {
  // A folder that has not changed for a while keeps its listing between look-ups; adding,
  // renaming or removing a file must still be seen at the next one.
  WriteFile("Old/Halcyra9.ini", "x");
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  // This look-up comes after the wait, so the folder's listing is already old enough to be kept;
  // the changes below then test that a kept listing is renewed.
  EXPECT_EQ(MatchFileNameNoCase(home() + "Old/RAYS.INI"), home() + "Old/RAYS.INI");
  WriteFile("Old/Rays.ini", "y");
  EXPECT_EQ(MatchFileNameNoCase(home() + "Old/RAYS.INI"), home() + "Old/Rays.ini");
  ASSERT_EQ(std::rename((home() + "Old/Rays.ini").c_str(), (home() + "Old/rays2.ini").c_str()), 0);
  EXPECT_EQ(MatchFileNameNoCase(home() + "Old/RAYS.INI"), home() + "Old/RAYS.INI");
  EXPECT_EQ(MatchFileNameNoCase(home() + "Old/RAYS2.INI"), home() + "Old/rays2.ini");
}

class RegistryTest : public test::TempHomeTest {};

TEST_F(RegistryTest, ValuesRoundTripThroughTheSettingsFolderFile) {
  const Registry64& reg = RegistryReader();
  EXPECT_EQ(reg.GetRegVal(kHiveLocalMachine, "SOFTWARE\\Maker\\Tool", "InstallPath"), "");
  // The key is written with a trailing backslash and the value with blanks around it; the next
  // line finds it in lower case, without the backslash, and gets it trimmed.
  ASSERT_TRUE(reg.SetRegVal(kHiveLocalMachine, "SOFTWARE\\Maker\\Tool\\", "InstallPath", "  /opt/tool  "));
  EXPECT_EQ(reg.GetRegVal(kHiveLocalMachine, "software\\maker\\tool", "installpath"), "/opt/tool");
  EXPECT_EQ(reg.GetRegVal(kHiveCurrentUser, "SOFTWARE\\Maker\\Tool", "InstallPath"), "") << "hives are separate";
  ASSERT_TRUE(reg.SetRegVal(kHiveCurrentUser, "Software/Maker", "", "default"));
  EXPECT_EQ(reg.GetRegVal(kHiveCurrentUser, "Software\\Maker", ""), "default");
  EXPECT_EQ(Registry64::FilePath(), SystemSettingsDir() + "registry.ini");
  ASSERT_TRUE(reg.DeleteRegVal(kHiveLocalMachine, "SOFTWARE\\Maker\\Tool", "InstallPath"));
  EXPECT_EQ(reg.GetRegVal(kHiveLocalMachine, "SOFTWARE\\Maker\\Tool", "InstallPath"), "");
}

TEST_F(RegistryTest, DamagedFileGivesEmptyValues) {
  // The length of 10 is needed because the text starts with a NUL byte: built without it, the
  // string would be empty and nothing damaged would be written.
  WriteFile("config/halcyra/registry.ini", std::string("\0\xFF[[[=\n=x\n", 10));
  EXPECT_EQ(RegistryReader().GetRegVal(kHiveLocalMachine, "A", "B"), "");
}

}  // namespace
}  // namespace hy
