// Files brought in from outside the user's own tree: the import from another user-files folder (a
// same-named file is never overwritten unless asked, nothing goes into the program data folder) and
// the updated shipped files (entries that would leave their folder are refused, a failed copy stays
// on the list to be offered again).
#include <gtest/gtest.h>

#include <QFileInfo>

#include <string>
#include <vector>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/userfiles/import_files.h"
#include "halcyra/userfiles/updated_files.h"
#include "platform/file_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ImportUpdatesTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // Whatever a start before this test made: no folder counts as made at this start.
    ResetUserFilesSetup();
    InitFolders(0);
    for (int entry = 5; entry < kFolderCount; ++entry) MakeFolderPath(FolderPath(entry));
  }
  void TearDown() override {
    ResetUserFilesSetup();
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  bool Exists(const std::string& path) const { return QFileInfo::exists(QString::fromStdString(path)); }
};

TEST_F(ImportUpdatesTest, AnotherUserFilesFolderIsImportedWithoutOverwritingUnlessAsked) {
  // A chosen folder without "Settings" is a folder of chart files.
  WriteFile("loose/Old.cht", "old");
  ImportSource loose = SourceFromChosenFolder(home() + "loose");
  EXPECT_EQ(loose.ChartsFolder, home() + "loose/");
  EXPECT_TRUE(loose.SettingsFolder.empty());
  EXPECT_TRUE(loose.AspectsFolder.empty());

  const std::string other = home() + "other/";
  WriteFile("other/Settings/x.HYcri", "criteria");
  WriteFile("other/Aspects/Natal.asp", "theirs");
  WriteFile("other/Aspects/New.asp", "new");
  WriteFile("other/Interpretations/Mine.int", "interps");
  WriteFile("other/Charts/Their.cht", "charts");
  WriteFile("other/Almutens.alm", "for the program folder");
  ImportSource source = SourceFromChosenFolder(other);
  EXPECT_EQ(source.AspectsFolder, other + "Aspects/");
  EXPECT_TRUE(source.PagesFolder.empty());  // a missing folder is left out
  EXPECT_TRUE(IsCurrentUserFilesFolder(FolderPath(kFolderUserFiles)));
  EXPECT_FALSE(IsCurrentUserFilesFolder(other));

  const std::string mine = FolderPath(kFolderAspects) + "Natal.asp";
  ASSERT_TRUE(WriteFileAtomically(mine, "mine"));
  // "Only import files with different names": the user's file stays.
  ImportCounts counts = RunImport(source, {kImportDesigns, kImportInterps}, 3, false);
  EXPECT_EQ(ReadFile(mine), "mine");
  EXPECT_EQ(ReadFile(FolderPath(kFolderAspects) + "New.asp"), "new");
  EXPECT_TRUE(Exists(FolderPath(kFolderSettings) + "x.HYcri"));
  EXPECT_TRUE(Exists(FolderPath(kFolderInterpretations) + "Mine.int"));
  EXPECT_FALSE(Exists(FolderPath(kFolderProgram) + "Almutens.alm"));
  ASSERT_EQ(counts.skipped.size(), 1u);
  EXPECT_NE(counts.skipped[0].find("Almutens.alm"), std::string::npos);
  EXPECT_EQ(counts.files, 3);
  // "Rename and keep existing files": the user's file is kept under a new name.
  counts = RunImport(source, {kImportDesigns}, 0, false);
  EXPECT_EQ(ReadFile(mine), "theirs");
  EXPECT_EQ(ReadFile(FolderPath(kFolderAspects) + "Natal_2.asp"), "mine");

  const std::string text = ImportFinishedText(ImportCounts{4, 0, 0, 0, {}}, false);
  EXPECT_EQ(text, "Import finished.\r\n\r\n4 files were imported.\r\n\r\n0 settings were imported.");
  EXPECT_NE(ImportFinishedText(ImportCounts{1, 0, 2, 3, {}}, true)
                .find("2 files were considered for merge, bringing in 3 merged charts."),
            std::string::npos);
}

TEST_F(ImportUpdatesTest, UpdatedFilesStayInTheirFoldersAndFailedCopiesAreOfferedAgain) {
  struct Case {
    std::string text;
    bool placed;
  } cases[] = {{"Settings\\Weights.fil", true}, {"Points & Colors\\Default.pts", true},
               {"Charts\\..\\..\\x", false},   {"Unknown\\x.ini", false},
               {"Settings\\", false},          {"NoCategory.ini", false}};
  for (const Case& c : cases) {
    const UpdatedFileEntry e = ResolveUpdatedFileEntry(c.text);
    EXPECT_EQ(!e.destination.empty(), c.placed) << c.text;
    if (c.placed) EXPECT_EQ(e.destination.rfind(FolderPath(kFolderUserFiles), 0), 0u) << c.text;
  }

  UpdatedFilesListName() = "Updates90.ini";
  RetiredFilesListName() = "Updates90.ini.ren";
  const std::string list = FolderPath(kFolderSettings) + "Updates90.ini";
  ASSERT_TRUE(WriteFileAtomically(list, "[TotalNew]\r\nFile=1\r\n[New]\r\nFile1=Charts\\Missing.HYcht\r\n"
                                        "[TotalUpdated]\r\nFile=2\r\n[Updated]\r\nFile1=Settings\\Weights.fil\r\n"
                                        "File2=Charts\\..\\x\r\n"));
  const UpdatedFilesList read = ReadUpdatedFilesList(UserUpdatedFilesListPath());
  ASSERT_EQ(read.new_files.size(), 1u);
  ASSERT_EQ(read.updated_files.size(), 2u);
  std::vector<std::string> failed;
  CopyUpdatedFiles(read.new_files, failed);
  CopyUpdatedFiles(read.updated_files, failed);
  EXPECT_EQ(ReadFile(FolderPath(kFolderSettings) + "Weights.fil"),
            ReadFile(DefaultUserFilesFolder(kFolderSettings) + "Weights.fil"));
  EXPECT_EQ(failed, (std::vector<std::string>{"Charts\\Missing.HYcht", "Charts\\..\\x"}));
  ASSERT_TRUE(AnswerUpdatedFilesList(failed));
  // The list now names only what failed, and is still there to be offered.
  EXPECT_TRUE(PrepareUpdatedFilesList());
  EXPECT_EQ(ReadUpdatedFilesList(list).updated_files, failed);
  EXPECT_TRUE(ReadUpdatedFilesList(list).new_files.empty());
  ASSERT_TRUE(AnswerUpdatedFilesList({}));
  EXPECT_FALSE(Exists(list));
  EXPECT_TRUE(Exists(list + ".ren"));
  EXPECT_FALSE(PrepareUpdatedFilesList());
}

}  // namespace
}  // namespace hy
