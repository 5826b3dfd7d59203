#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/chart_destination.h"

#include <gtest/gtest.h>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "tests/test_support.h"

namespace hy {
namespace {

TEST(FileKinds, DescriptionsAndExtensions) {
  struct Case {
    int kind, sub_kind;
    const char* description;
    const char* extension;
  } cases[] = {
      {0, -3, "Current Chart's Displayed Points", ".pts"},
      {0, 1, "Aspected Points", ".adp"},
      {0, 7, "Extra Radix Points", ".erp"},
      {0, 9, "Aspect Pattern Points", ".pts"},
      {1, 6, "Eclipse Aspect Set", ".asp"},
      {15, 2, "Arabic Part Aspect Set", ".asp"},
      {2, 3, "Aspect Colors", ".cas"},
      {2, 5, "Nakshatra Fill Colors", ".cnk"},
      {3, 7, "Wheel Design", ".wh1"},
      {3, 5, "Wheel Design", ".wh5"},
      {3, 0, "Wheel Design", ".wh1"},
      {4, 2, "Dial Design", ".di2"},
      {5, 99, "Page Layout", ".pag"},
      {7, 0, "Charts", ".cht"},
      {14, 3, "Export Events To...", ".cht"},
      {16, 0, "User-Defined Points", ".ptu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.sub_kind));
    std::string description = "old", extension = "old";
    GetFileTypeInfo(c.kind, c.sub_kind, description, extension);
    EXPECT_EQ(description, c.description);
    EXPECT_EQ(extension, c.extension);
  }
  // Unknown kinds and sub-kinds leave what they do not know unchanged.
  struct Unchanged {
    int kind, sub_kind;
    const char* extension;
  } unchanged[] = {{2, 6, "old"}, {0, 10, "old"}, {1, 7, ".asp"}, {15, -1, ".asp"}, {14, 4, ".cht"}, {17, 0, "old"}};
  for (const Unchanged& c : unchanged) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.sub_kind));
    std::string description = "old", extension = "old";
    GetFileTypeInfo(c.kind, c.sub_kind, description, extension);
    EXPECT_EQ(description, "old");
    EXPECT_EQ(extension, c.extension);
  }
}

// A file list that records what the services did to it.
class FakeFileList : public FileListWindow {
 public:
  std::string caption, folder, pattern;
  std::vector<std::string> names;
  int selected = -1;
  int shown = 0;
  void SetFileTypeCaption(const std::string& d) override { caption = d; }
  void SetFolder(const std::string& f) override { folder = f; }
  void SetPattern(const std::string& p) override { pattern = p; }
  std::vector<std::string> FileNames() const override { return names; }
  int SelectedIndex() const override { return selected; }
  void SetSelectedIndex(int i) override { selected = i; }
  void ShowModal() override { ++shown; }
};

class FileListTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    test::TempHomeTest::SetUp();
    for (int entry = 0; entry < kFolderCount; ++entry) SetFolderPath(entry, home() + "f" + std::to_string(entry) + "/");
    MainSettingsPath() = home() + "main.ini";
  }
  void TearDown() override {
    ResetCurrentFile();
    ResetFolderTable();
    MainSettingsPath().clear();
    test::TempHomeTest::TearDown();
  }
};

TEST_F(FileListTest, FoldersOfKinds) {
  EXPECT_EQ(FileKindFolder(7), home() + "f7/");
  EXPECT_EQ(FileKindFolder(14), home() + "f7/");
  EXPECT_EQ(FileKindFolder(13), home() + "f9/");
  EXPECT_EQ(FileKindFolder(15), home() + "f8/");
  EXPECT_EQ(FileKindFolder(4), home() + "f11/");
  EXPECT_EQ(FileKindFolder(5), home() + "f10/");
  EXPECT_EQ(FileKindFolder(8), home() + "f15/");
  EXPECT_EQ(FileKindFolder(6), home() + "f14/");
  EXPECT_EQ(FileKindFolder(42), "");
  WriteIniString("Halcyra", "InterpPath", home() + "interp");
  EXPECT_EQ(FileKindFolder(6), home() + "interp/");
}

TEST_F(FileListTest, SetupFileListFillsTheWindowAndSelectsTheFile) {
  FakeFileList window;
  window.names = {"a.cht", "Natal.CHT  ", "b.zvx"};
  SetFileManagerWindow([&] { return &window; });

  SetupFileList(7, "natal", 3, "");
  EXPECT_EQ(window.caption, "Charts");
  EXPECT_EQ(window.folder, home() + "f7/");
  EXPECT_EQ(window.pattern, "*.cht;*.HYcht;*.zvx");
  EXPECT_EQ(window.selected, 1);
  EXPECT_EQ(window.shown, 1);
  EXPECT_EQ(CurrentFileWindow(), &window);
  EXPECT_EQ(CurrentFile().kind, 7);
  EXPECT_EQ(CurrentFile().sub_kind, 3);
  EXPECT_EQ(CurrentFile().name, "natal");
  EXPECT_EQ(CurrentFile().extension, ".cht");

  // Another extension to select; the pattern stays the kind's.
  SetupFileList(7, "b", 0, ".zvx");
  EXPECT_EQ(window.selected, 2);

  // No match: the selection stays, or the first entry when there was none.
  SetupFileList(0, "absent", 0, "");
  EXPECT_EQ(window.pattern, "*.pts");
  EXPECT_EQ(window.selected, 2);
  window.selected = -1;
  SelectFileInList(window, "absent", ".pts");
  EXPECT_EQ(window.selected, 0);
  window.names.clear();
  window.selected = -1;
  SelectFileInList(window, "absent", ".pts");
  EXPECT_EQ(window.selected, -1);
}

TEST_F(FileListTest, AChartDestinationHandsBackThePathSelectedOrNothing) {
  // A window whose Select hands back the selected entry's path, as the file-management window does.
  struct SelectingList : FakeFileList {
    bool cancel = false;
    void ShowModal() override {
      ++shown;
      if (!cancel && selected >= 0) ReturnedText() = folder + names[static_cast<std::size_t>(selected)];
    }
  } window;
  window.names = {"a.HYcht", "family.HYcht"};
  SetFileManagerWindow([&] { return &window; });
  ReturnedText() = "left over from before";
  const char* captions[] = {"Save Chart/s To...", "Copy Chart/s To...", "Import Events From...", "Export Events To..."};
  for (int sub_kind = 0; sub_kind < 4; ++sub_kind) {
    EXPECT_EQ(ChooseChartDestination(sub_kind, "family.HYcht"), home() + "f7/family.HYcht");
    EXPECT_EQ(window.caption, captions[sub_kind]);
    EXPECT_EQ(CurrentFile().kind, kFileKindChartDialogs);
    EXPECT_EQ(CurrentFile().sub_kind, sub_kind);
  }
  window.cancel = true;
  ReturnedText() = "left over from before";
  EXPECT_EQ(ChooseChartDestination(1, "family.HYcht"), "");
  SetFileManagerWindow({});
}

TEST_F(FileListTest, SetupFromFormLeavesTheSubKind) {
  SetupFileList(1, "x", 4, "");  // no window registered: only the current file is recorded
  EXPECT_EQ(CurrentFile().sub_kind, 4);
  EXPECT_EQ(CurrentFileWindow(), nullptr);

  FakeFileList form;
  form.names = {"one.ptu", "two.ptu"};
  SetupFileListFromForm(form, 16, "TWO", 0);
  EXPECT_EQ(form.caption, "User-Defined Points");
  EXPECT_EQ(form.folder, home() + "f9/");
  EXPECT_EQ(form.pattern, "*.ptu");
  EXPECT_EQ(form.selected, 1);
  EXPECT_EQ(form.shown, 1);
  EXPECT_EQ(CurrentFile().kind, 16);
  EXPECT_EQ(CurrentFile().sub_kind, 4);
  EXPECT_EQ(CurrentFile().extension, ".ptu");
}

}  // namespace
}  // namespace hy
