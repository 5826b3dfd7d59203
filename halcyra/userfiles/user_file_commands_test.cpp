// The user's files under the window's commands: names stay plain names in the folder, a failed copy
// or rename loses nothing, a chart's comments file goes along, and each kind's description.
#include "halcyra/userfiles/user_file_commands.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/file_kinds.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class UserFileCommandsTest : public test::TempHomeTest {};

TEST_F(UserFileCommandsTest, CopyTargetsMayLieInAnyFolderAndGetTheKindsExtension) {
  const std::string other = home() + "other folder/";
  struct Case {
    std::string chosen;
    bool own_filter;
    TargetName result;
    std::string path;
  } cases[] = {
      {home() + "copy", true, TargetName::kOk, home() + "copy.pts"},        // the kind's extension added
      {home() + "copy", false, TargetName::kOk, home() + "copy"},           // "*.*": kept as typed
      {home() + "copy.old", true, TargetName::kOk, home() + "copy.old"},    // a typed extension kept
      {other + "  spaced  ", true, TargetName::kOk, other + "spaced.pts"},  // another folder
      {other + "   ", true, TargetName::kBlank, ""},
      {other + std::string(80, 'a'), true, TargetName::kOk, other + std::string(80, 'a') + ".pts"},
      {other + std::string(81, 'a'), true, TargetName::kTooLong, ""},
      {other + std::string(81, 'a') + ".pts", false, TargetName::kTooLong, ""},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_EQ(CheckTargetPath(c.chosen, ".pts", c.own_filter, 80, path), c.result) << c.chosen;
    EXPECT_EQ(path, c.path) << c.chosen;
  }
}

TEST_F(UserFileCommandsTest, NewFileNamesStayPlainNamesInTheFolder) {
  WriteFile("taken.cht", "x");
  std::string path;
  EXPECT_EQ(CheckNewFileName(home(), "taken", ".cht", path), NewFileName::kDuplicate);
  EXPECT_EQ(CheckNewFileName(home(), "taken", ".HYcht", path), NewFileName::kOk);  // only the old form exists
  EXPECT_EQ(CheckNewFileName(home(), "a/b", ".pts", path), NewFileName::kNotPlain);
  EXPECT_EQ(CheckNewFileName(home(), "", ".pts", path), NewFileName::kBlank);
  const std::size_t room = 256 - home().size() - 4;
  EXPECT_EQ(CheckNewFileName(home(), std::string(room, 'n'), ".pts", path), NewFileName::kOk);
  EXPECT_EQ(CheckNewFileName(home(), std::string(room + 1, 'n'), ".pts", path), NewFileName::kTooLong);
  EXPECT_EQ(NewFileExtension(kFileKindCharts, ".cht"), ".HYcht");
}

TEST_F(UserFileCommandsTest, AFailedCopyOrRenameLeavesEveryFileAsItWas) {
  const std::string source = WriteFile("a.pts", "source");
  const std::string target = WriteFile("b.pts", "target");
  std::string error;
  // The source is gone: the existing target keeps its bytes.
  EXPECT_FALSE(CopyUserFile(home() + "missing.pts", target, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadFile(target), "target");
  EXPECT_FALSE(RenameUserFile(home() + "missing.pts", target, error));
  EXPECT_EQ(ReadFile(target), "target");
  // A folder that cannot be written: nothing appears, the source stays.
  EXPECT_FALSE(CopyUserFile(source, home() + "no/such/folder/c.pts", error));
  EXPECT_EQ(ReadFile(source), "source");
  // Success replaces the target whole.
  EXPECT_TRUE(CopyUserFile(source, target, error)) << error;
  EXPECT_EQ(ReadFile(target), "source");
  EXPECT_TRUE(RenameUserFile(source, home() + "c.pts", error)) << error;
  EXPECT_FALSE(QFile::exists(QString::fromStdString(source)));
  EXPECT_EQ(ReadFile(home() + "c.pts"), "source");
}

TEST_F(UserFileCommandsTest, ChartFilesTakeTheirCommentsAlong) {
  const std::string chart = WriteFile("fam.cht", "charts");
  WriteFile("fam.chm", "comments");
  const std::string plain = WriteFile("pts.pts", "p");
  WriteFile("pts.chm", "not a chart's");
  std::string error;
  ASSERT_TRUE(CopyOrRenameWithComments(true, kFileKindCharts, chart, home() + "copy.cht", error)) << error;
  EXPECT_EQ(ReadFile(home() + "copy.chm"), "comments");
  ASSERT_TRUE(CopyOrRenameWithComments(false, kFileKindCharts, home() + "copy.cht", home() + "moved.cht", error));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(home() + "copy.chm")));
  EXPECT_EQ(ReadFile(home() + "moved.chm"), "comments");
  ASSERT_TRUE(CopyOrRenameWithComments(true, kFileKindPoints, plain, home() + "p2.pts", error));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(home() + "p2.chm")));  // only charts have comments
  ASSERT_TRUE(DeleteUserFile(kFileKindCharts, home() + "moved.cht", error)) << error;
  EXPECT_FALSE(QFile::exists(QString::fromStdString(home() + "moved.chm")));
  EXPECT_FALSE(DeleteUserFile(kFileKindCharts, home() + "moved.cht", error));  // already gone: reported
  ASSERT_TRUE(DeleteUserFile(kFileKindPoints, plain, error));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(home() + "pts.chm")));
}

// A chart file without comments put in place of one with comments: the old comments go, or they
// would be read as the comments of the charts that now stand there.
TEST_F(UserFileCommandsTest, AChartFileWithoutCommentsRemovesTheTargetsOldComments) {
  for (bool copy : {true, false}) {
    const std::string bare = WriteFile("bare.cht", "charts");
    WriteFile("target.cht", "old charts");
    WriteFile("target.chm", "old comments");
    std::string error;
    ASSERT_TRUE(CopyOrRenameWithComments(copy, kFileKindCharts, bare, home() + "target.cht", error)) << error;
    EXPECT_EQ(ReadFile(home() + "target.cht"), "charts");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(home() + "target.chm"))) << copy;
  }
  // Other kinds never touch a ".chm".
  const std::string plain = WriteFile("a.pts", "p");
  WriteFile("b.chm", "kept");
  std::string error;
  ASSERT_TRUE(CopyOrRenameWithComments(true, kFileKindPoints, plain, home() + "b.pts", error));
  EXPECT_EQ(ReadFile(home() + "b.chm"), "kept");
}

TEST_F(UserFileCommandsTest, DescriptionsComeFromTheKindsHeaderOrFirstLine) {
  std::string header("\x02\x00", 2);
  header += "My design" + std::string(71, ' ');
  const std::string design = WriteFile("d.wh1", header + std::string(10, '\0'));
  EXPECT_EQ(UserFileDescription(kFileKindWheel, design), "My design");
  EXPECT_EQ(UserFileDescription(kFileKindWheel, WriteFile("short.wh1", header.substr(0, 60))), "(No description found)");
  std::string oldest("\x30\x00", 2);  // a record, not a header
  EXPECT_EQ(UserFileDescription(kFileKindCharts, WriteFile("o.cht", oldest + std::string(100, 'x'))),
            "(No description found)");
  EXPECT_EQ(UserFileDescription(kFileKindAsteroids, WriteFile("a.ast", "Close ones\r\n1\r\n")), "Close ones");
  EXPECT_EQ(UserFileDescription(kFileKindPoints, design), "(No description found)");
  EXPECT_EQ(UserFileDescription(kFileKindWheel, home() + "none.wh1"), "(No description found)");

  // An interpretation file: its description topic, found through the index after the header.
  auto le = [](std::int64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
  };
  const std::string text = "Texts for natal charts ";
  std::string interp = le(300, 2) + le(6, 4);          // version; the description's entry 6 bytes in
  interp += std::string(166 - interp.size(), '\0');   // the rest of the header: no aspects
  interp += std::string(52, '\0');                    // the aspect map
  interp += std::string(6, '\0');                     // the index's first entry
  interp += le(static_cast<std::int64_t>(interp.size()) + 6 + 1, 4) + le(static_cast<std::int64_t>(text.size()), 2);
  interp += text;
  EXPECT_EQ(UserFileDescription(kFileKindInterpretations, WriteFile("n.int", interp)), "Texts for natal charts");
  std::string none = interp;
  none.replace(2, 4, le(0, 4));  // no description entry
  EXPECT_EQ(UserFileDescription(kFileKindInterpretations, WriteFile("x.int", none)), "(No description found)");
}

TEST_F(UserFileCommandsTest, RecentFoldersKeepTenMostRecentFirstWhateverTheCase) {
  ResetMainSettings();
  for (int i = 1; i <= 11; ++i) AddRecentFolder("/f" + std::to_string(i));
  std::vector<std::string>& list = MainSettings().RecentFolders;
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list.front(), "/f11/");
  EXPECT_EQ(list.back(), "/f2/");
  AddRecentFolder("/F5/");
  EXPECT_EQ(list.size(), 10u);
  EXPECT_EQ(list.front(), "/F5/");
  ResetMainSettings();
}

}  // namespace
}  // namespace hy
