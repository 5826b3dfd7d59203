#include "platform/file_io.h"

#include "platform/file_access.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/file_permissions.h"
#include "tests/test_support.h"

namespace hy {
namespace {

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

class FileIoTest : public test::TempHomeTest {
 protected:
  void TearDown() override {
    SimulateWriteFailureAfter(-1);
    SimulateCrashBeforeRename(false);
    TempHomeTest::TearDown();
  }
};

TEST_F(FileIoTest, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNothingBehind) {
  // As on a full disk: the first bytes go out, then the disk refuses. Every size that matters:
  // nothing written, part of a block, several blocks.
  for (const long long allowed : {0LL, 100LL, 70000LL}) {
    const std::string path = WriteFile("box/chart.cht", "old contents");
    std::string error;
    SimulateWriteFailureAfter(allowed);
    EXPECT_FALSE(WriteFileAtomically(path, std::string(200000, 'n'), &error)) << allowed;
    SimulateWriteFailureAfter(-1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(path), "old contents") << allowed;
    EXPECT_EQ(FolderEntries(home() + "box"), std::vector<std::string>{"chart.cht"}) << allowed;
  }
}

// A file that is there but cannot be read is never replaced (its mode is kept, and so is what it
// holds); once it can be read again, it is saved as any other.
TEST_F(FileIoTest, AFileThatCannotBeReadIsNeverReplaced) {
  const std::string path = WriteFile("box/aspects.asp", "what the user had");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  {
    test::HeldToFilePermissions held;
    EXPECT_TRUE(FileExistsButIsUnreadable(path));
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, "new", &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
  }
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0u);
  EXPECT_EQ(ReadFile(path), "what the user had");
  EXPECT_EQ(FolderEntries(home() + "box"), std::vector<std::string>{"aspects.asp"});
  // The same for a file this run was told it may not read.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  SimulateUnreadableFile(path);
  EXPECT_FALSE(WriteFileAtomically(path, "new"));
  SimulateUnreadableFile("");
  EXPECT_FALSE(FileExistsButIsUnreadable(path));
  EXPECT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(ReadFile(path), "new");
}

TEST_F(FileIoTest, ANameThatIsNotUtf8IsSavedUnderItsOwnBytes) {
  const std::string folder = home() + "sets/";
  ::mkdir(folder.c_str(), 0700);
  const std::string path = folder + "caf\xe9.asp";
  ASSERT_TRUE(WriteFileAtomically(path, "first"));
  ASSERT_TRUE(WriteFileAtomically(path, "second"));
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"caf\xe9.asp"});
  EXPECT_EQ(ReadWholeFile(path).value_or(""), "second");
}

TEST_F(FileIoTest, ASaveOfTheBytesTheFileHoldsLeavesItAlone) {
  // Settings and lists are saved again at every start: an unchanged file is not replaced (its
  // inode stays), a changed one is, and a file of the same size with other bytes is too.
  const std::string path = WriteFile("Settings/main.ini", "[A]\nx=1\n");
  struct stat before{}, after{};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "[A]\nx=1\n"));
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  ASSERT_TRUE(WriteFileAtomically(path, "[A]\nx=2\n"));
  EXPECT_EQ(ReadFile(path), "[A]\nx=2\n");
  ASSERT_TRUE(WriteFileAtomically(path, ""));
  EXPECT_EQ(ReadFile(path), "");
  ASSERT_TRUE(WriteFileAtomically(path, ""));
  EXPECT_EQ(FolderEntries(home() + "Settings"), std::vector<std::string>{"main.ini"});
}

TEST_F(FileIoTest, LeftoversOfKilledSavesAreRemovedFromTheUserFolders) {
  const std::string charts = WriteFile("Charts/mine.cht", "chart");
  SimulateCrashBeforeRename(true);
  EXPECT_FALSE(WriteFileAtomically(charts, "half"));
  SimulateCrashBeforeRename(false);
  WriteFile("Charts/Old/a.cht.hysave-abc123", "leftover one level down");
  WriteFile("Charts/notes.hysave-long-name.txt", "a user's own file");
  EXPECT_EQ(FolderEntries(home() + "Charts").size(), 4u);
  RemoveSaveLeftoversIn(home() + "Charts");
  auto entries = FolderEntries(home() + "Charts");
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Old", "mine.cht", "notes.hysave-long-name.txt"}));
  EXPECT_TRUE(FolderEntries(home() + "Charts/Old").empty());
  EXPECT_EQ(ReadFile(charts), "chart");
}

TEST_F(FileIoTest, ACopyToANewFileNeverReplacesOneAndLeavesNothingHalfWay) {
  const std::string big(300000, 'x');
  const std::string source = WriteFile("from/shipped.ini", big + "end");
  ASSERT_EQ(::chmod(source.c_str(), 0444), 0);
  WriteFile("to/kept.ini", "the user's");
  const std::string to = home() + "to/";
  std::string error;

  // A new file: the bytes whole, and the owner may write it though the source is read-only.
  ASSERT_TRUE(CopyToNewFile(source, to + "shipped.ini", &error)) << error;
  EXPECT_EQ(ReadFile(to + "shipped.ini"), big + "end");
  struct stat st {};
  ASSERT_EQ(::stat((to + "shipped.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // A file that is there is left as it is; a source that is missing copies nothing.
  EXPECT_FALSE(CopyToNewFile(source, to + "kept.ini", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadFile(to + "kept.ini"), "the user's");
  EXPECT_FALSE(CopyToNewFile(home() + "from/missing.ini", to + "missing.ini"));
  EXPECT_FALSE(CopyToNewFile(home() + "from", to + "folder.ini"));
  // No temporaries stay behind.
  auto names = FolderEntries(to);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kept.ini", "shipped.ini"}));
  FlushFilesToDisk({to + "shipped.ini", to + "kept.ini", to + "gone.ini"});
  EXPECT_EQ(ReadFile(to + "kept.ini"), "the user's");
}

}  // namespace
}  // namespace hy
