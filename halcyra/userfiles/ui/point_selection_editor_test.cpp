// The point-selection editor as a user meets it on a fresh start: Chart Options > Displayed Points,
// Edit on the current file, points moved by click, Enter and Quick Select, saved under a new name
// (the old file untouched), that file chosen and read as the displayed points; New makes a file from
// the displayed points; closing with changes asks to save; a failed save keeps the window and the
// old file.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/ui/selection_file_chooser.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/userfiles/ui/point_selection_editor.h"
#include "platform/file_io.h"

namespace hy::test {
namespace {

class PointEditorStartTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    InstallPointSelectionEditor();
    InstallUserFiles();
  }
  void TearDown() override {
    SetFileManagerWindow({});
    DestroyFileManager();
    SetPointEditorRunner({});
    SetSelectionChooserRunner({});
    SetPointEditorHooks({});
    ProgramRunTest::TearDown();
  }
  static std::vector<int> Texts(QListWidget* list) {
    std::vector<int> codes;
    for (int i = 0; i < list->count(); ++i) codes.push_back(list->item(i)->data(Qt::UserRole).toInt());
    return codes;
  }
  static void ClickPoint(QListWidget* list, int code) {
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->data(Qt::UserRole).toInt() == code) {
        list->scrollToItem(list->item(i));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        return;
      }
    }
    ADD_FAILURE() << "point " << code << " not in " << list->objectName().toStdString();
  }
  int a_ = 0, b_ = 0;
  static bool Has(const std::vector<int>& v, int code) { return std::find(v.begin(), v.end(), code) != v.end(); }
};

TEST_F(PointEditorStartTest, DisplayedPointsEditedSavedUnderNewNameAndChosen) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  const std::string folder = FolderPath(kFolderPointsColors);
  const std::string original = folder + PointSelections().PointFileName + ".pts";
  ASSERT_TRUE(QFile::exists(QString::fromStdString(original))) << original;
  const std::string original_bytes = ReadWholeFile(original).value_or("");

  int editor_runs = 0;
  SetPointEditorRunner([&](PointSelectionEditor& editor) -> int {
    ++editor_runs;
    editor.show();
    QApplication::processEvents();
    Screenshot(editor, "point_selection_editor.png");
    auto* on = editor.findChild<QListWidget*>("PointOn");
    auto* off = editor.findChild<QListWidget*>("PointOff");
    EXPECT_EQ(on->count() + off->count(), 50) << "only the points 1 to 50 are shown";
    const std::vector<int> start_on = Texts(on);
    EXPECT_TRUE(std::is_sorted(start_on.begin(), start_on.end()));
    EXPECT_EQ(editor.windowTitle().left(7), "Select ");
    // Quick Select: Planets off, then on — the Earth (2) and Vulcan (4) stay where they were.
    const bool earth_on = Has(start_on, 2);
    editor.findChild<QRadioButton*>("optGroup0")->setChecked(true);
    QTest::mouseClick(editor.findChild<QPushButton*>("btnOnOff1"), Qt::LeftButton);
    for (int p : {1, 3, 5, 12}) EXPECT_TRUE(Has(Texts(off), p)) << p;
    QTest::mouseClick(editor.findChild<QPushButton*>("btnOnOff0"), Qt::LeftButton);
    for (int p : {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}) EXPECT_TRUE(Has(Texts(on), p)) << p;
    EXPECT_EQ(Has(Texts(on), 2), earth_on);
    // A click moves a point to the other list, in point order; Enter moves it back.
    ClickPoint(on, 5);
    EXPECT_FALSE(Has(Texts(on), 5));
    const std::vector<int> now_off = Texts(off);
    EXPECT_TRUE(Has(now_off, 5));
    EXPECT_TRUE(std::is_sorted(now_off.begin(), now_off.end()));
    std::vector<int> others;
    for (int p : Texts(off)) {
      if (p != 5) others.push_back(p);
    }
    if (others.size() < 2) {
      ADD_FAILURE() << "too few unselected points";
      return 0;
    }
    a_ = others[0];
    b_ = others[1];
    ClickPoint(off, a_);
    ClickPoint(off, b_);
    off->setFocus();
    ClickPoint(on, b_);  // off again, and the current point of the unselected list
    EXPECT_EQ(off->currentItem()->data(Qt::UserRole).toInt(), b_);
    QTest::keyClick(off, Qt::Key_Return);
    EXPECT_TRUE(Has(Texts(on), b_)) << "Enter moves the current point";
    EXPECT_TRUE(editor.PointsChanged());
    // Saved under another name: a new file in the same folder.
    editor.findChild<QLineEdit*>("FileName")->setText("my points  ");
    QTest::mouseClick(editor.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    return editor.result();
  });
  // File Management > Edit, then the file saved under the new name is chosen with Select.
  AnswerFileManager("my points.pts", nullptr, [](FileManagerDialog& fm) {
    Screenshot(fm, "point_selection_chooser.png");
    auto* edit = fm.findChild<QPushButton*>("EditButton");
    EXPECT_TRUE(edit->isVisible() && edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    fm.Refresh();
  });
  window_->Action("SelectPoints")->trigger();
  EXPECT_EQ(editor_runs, 1);
  EXPECT_EQ(ReadWholeFile(original).value_or(""), original_bytes) << "the file it was loaded from is unchanged";
  const std::string saved = folder + "my points.pts";
  ASSERT_TRUE(QFile::exists(QString::fromStdString(saved)));
  EXPECT_EQ(ReadWholeFile(saved)->size(), static_cast<std::size_t>(NumPoints()) * kPointFileRecordSize);
  // Chosen with Select: the program now shows that selection.
  EXPECT_EQ(PointSelections().PointFileName, "my points");
  const PointSelection& shown = PointSelections().DisplayedPoints;
  for (int p : {1, 3, 6, a_, b_}) EXPECT_TRUE(shown.IsSelected(p, kGeoColumn)) << p;
  EXPECT_FALSE(shown.IsSelected(5, kGeoColumn));
}

TEST_F(PointEditorStartTest, NewFileStartsAsDisplayedPointsAndClosingAsksToSave) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  const std::string folder = FolderPath(kFolderPointsColors);
  SetPointEditorRunner([&](PointSelectionEditor& editor) {
    editor.show();
    QApplication::processEvents();
    auto* on = editor.findChild<QListWidget*>("PointOn");
    std::vector<int> expected;
    for (int p = 1; p <= 50; ++p) {
      if (PointSelections().DisplayedPoints.IsSelected(p, kGeoColumn)) expected.push_back(p);
    }
    EXPECT_EQ(Texts(on), expected) << "a new file starts as the displayed points";
    // Asteroids on, then Close: the question's default (Yes) saves.
    editor.findChild<QRadioButton*>("optGroup1")->setChecked(true);
    QTest::mouseClick(editor.findChild<QPushButton*>("btnOnOff0"), Qt::LeftButton);
    boxes_->shown.clear();
    QTest::mouseClick(editor.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    EXPECT_EQ(boxes_->shown.size(), 1u);
    if (!boxes_->shown.empty()) EXPECT_EQ(boxes_->shown[0].title, "Save Changes?");
    return editor.result();
  });
  // File Management > Create "fresh": the editor opens on the new file; then Cancel.
  AnswerFileManager("", nullptr, [](FileManagerDialog& fm) {
    QTimer::singleShot(0, [] {
      auto* create = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(create && create->objectName() == "FileCreate");
      create->findChild<QLineEdit*>("FileName")->setText("fresh");
      create->findChild<QPushButton*>("OKButton")->click();
    });
    fm.findChild<QPushButton*>("CreateButton")->click();
  });
  window_->Action("SelectPoints")->trigger();
  std::vector<int> on, off;
  ReadPointFileForEditor(folder + "fresh.pts", on, off);
  for (int p = 13; p <= 19; ++p) EXPECT_TRUE(Has(on, p)) << p;
}

TEST_F(PointEditorStartTest, FailedSaveKeepsTheWindowAndBadNamesAreRefused) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  const std::string folder = FolderPath(kFolderPointsColors);
  ASSERT_FALSE(folder.empty());
  MakeFolderPath(folder);
  ASSERT_TRUE(WriteFileAtomically(folder + "keep.pts", std::string(22 * 50, ' ')));
  PointSelections().EditedFileName = "keep";
  PointSelectionEditor editor(folder + "keep.pts", "keep", "Points");
  editor.show();
  QApplication::processEvents();
  EXPECT_EQ(editor.findChild<QListWidget*>("PointOn")->count(), 0) << "unreadable flags are unselected";
  editor.QuickSelect(0, true);
  for (const char* bad : {"../outside", "a/b", ""}) {
    editor.findChild<QLineEdit*>("FileName")->setText(bad);
    EXPECT_FALSE(editor.SavePointSelection()) << bad;
  }
  // A folder in the file's place: the write fails, the edits and the window stay.
  ASSERT_TRUE(MakeFolderPath(folder + "blocked.pts/"));
  editor.findChild<QLineEdit*>("FileName")->setText("blocked");
  EXPECT_FALSE(editor.SavePointSelection());
  EXPECT_TRUE(editor.PointsChanged());
  EXPECT_EQ(ReadWholeFile(folder + "keep.pts").value_or(""), std::string(22 * 50, ' '));
  EXPECT_EQ(PointQuickGroup(2), 3);
  EXPECT_EQ(PointQuickGroup(4), 3);
  EXPECT_EQ(PointQuickGroup(35), 2);
  EXPECT_EQ(PointQuickGroup(51), -1);
}

}  // namespace
}  // namespace hy::test
