// The three editors driven through their controls: what is typed is what is saved, the rules of
// each control, and a failed save that keeps the window and its edits.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QLabel>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/aspects/asteroid_selection_files.h"
#include "halcyra/aspects/aspects_test_fixture.h"
#include "halcyra/aspects/extra_point_files.h"
#include "halcyra/aspects/ui/aspect_set_editor.h"
#include "halcyra/aspects/ui/asteroid_selection_editor.h"
#include "halcyra/aspects/ui/extra_point_editor.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/foundation/message_box.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

template <typename T>
T* Child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(name);
  EXPECT_TRUE(c) << name;
  return c;
}

void Type(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->setText(text);
  emit box->editingFinished();
}

void Shot(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("HY_SHOT_DIR")) w.grab().save(QString(dir) + "/" + name);
}

class EditorTest : public test::AspectTest {
 protected:
  void SetUp() override {
    AspectTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderAspects));
    MakeFolderPath(FolderPath(kFolderPointsColors));
    ResetAsteroids();
    AspectSet set;
    LoadStandardAspectSet(set);
    set.Header.Description = "Mine";
    set.Ratios.fill(1.0f);
    WriteAspectSetFile(FolderPath(kFolderAspects) + "mine.asp", set);
  }
  void TearDown() override {
    ResetAsteroids();
    AspectTest::TearDown();
  }
  AspectSet ReadBack(const std::string& name) {
    AspectSet set;
    bool failed = true;
    ReadAspectSetFile(AspectSetFilePath(name), false, false, set, failed);
    EXPECT_FALSE(failed);
    return set;
  }
  // A Swiss Ephemeris folder whose name list names four asteroids and which holds the file of one,
  // Eros, made the asteroid location.
  void UseSwissFolderWithEros() {
    WriteFile("ephe/seasnam.txt", "000001  Ceres\n000007  Iris\n000433  Eros\n001221  Amor\n");
    WriteFile("ephe/ast0/se00433.se1", "x");
    SetFolderPath(kFolderSwissEph, home() + "ephe/");
    Asteroids().AsteroidSource = AsteroidSourceCode::kSwissEph;
    SetFolderPath(kFolderAsteroids, FolderPath(kFolderSwissEph));
  }
};

TEST_F(EditorTest, AspectSetEditsAreSavedAsTypedAndReloadEqual) {
  AspectManager().SetEditFile("mine");
  AspectSetEditor editor;
  editor.show();
  ASSERT_TRUE(editor.HasSet());
  EXPECT_EQ(editor.windowTitle(), "Edit Aspect Set");
  EXPECT_EQ(Child<QLineEdit>(editor, "FileName")->text(), "mine");
  auto* aspects = Child<QListWidget>(editor, "Aspects");
  ASSERT_EQ(aspects->count(), 26);
  EXPECT_TRUE(aspects->item(0)->text().startsWith("+ "));
  EXPECT_FALSE(Child<QPushButton>(editor, "btnColor")->isVisible());  // a standard aspect
  EXPECT_TRUE(Child<QLineEdit>(editor, "AspectNam")->isReadOnly());

  Type(Child<QLineEdit>(editor, "FileDesc"), QString(90, 'x'));  // cut at 80
  // Square (position 4): natal luminary applying 45 -> 30; transit other applying 5 sets its partner.
  aspects->setCurrentRow(3);
  emit aspects->itemClicked(aspects->item(3));
  Type(Child<QLineEdit>(editor, "AspOrb0"), "45");
  EXPECT_EQ(Child<QLineEdit>(editor, "AspOrb0")->text().toStdString().substr(0, 2), "30");
  Type(Child<QLineEdit>(editor, "AspOrb2"), "-3");
  Type(Child<QLineEdit>(editor, "AspOrb10"), "5");
  // Disable the quincunx (position 6) with a double click.
  aspects->setCurrentRow(5);
  emit aspects->itemClicked(aspects->item(5));
  emit aspects->itemDoubleClicked(aspects->item(5));
  EXPECT_TRUE(aspects->item(5)->text().startsWith("   "));

  // Two user aspects: "A" at 25 and "B" at 26, before the parallels; the first gets its name and angle.
  editor.findChild<QPushButton*>("btnAdvanced")->click();
  Child<QPushButton>(editor, "btnAdd")->click();
  EXPECT_EQ(editor.CurrentAspect(), 25);
  EXPECT_TRUE(Child<QPushButton>(editor, "btnDel")->isEnabled());
  Type(Child<QLineEdit>(editor, "AspectNam"), "Novile");
  Type(Child<QLineEdit>(editor, "AspectAbb"), "Nov");
  Type(Child<QLineEdit>(editor, "AspectAng"), "40");
  // Line style: 0 down gives -2; -2 up gives 0; 4 up gives -5; -5 down gives 4.
  editor.StepLineStyle(-1);
  EXPECT_EQ(editor.EditedSet().At(25)->LineStyle, -2);
  editor.StepLineStyle(+1);
  EXPECT_EQ(editor.EditedSet().At(25)->LineStyle, 0);
  for (int i = 0; i < 4; ++i) editor.StepLineStyle(+1);
  editor.StepLineStyle(+1);
  EXPECT_EQ(editor.EditedSet().At(25)->LineStyle, -5);
  editor.StepLineStyle(-1);
  EXPECT_EQ(editor.EditedSet().At(25)->LineStyle, 4);
  QWidget* sample = editor.findChild<QWidget*>("Window1");
  sample->setFocus();
  QTest::keyClick(sample, Qt::Key_N);
  Child<QPushButton>(editor, "btnAdd")->click();
  EXPECT_EQ(editor.CurrentAspect(), 26);
  EXPECT_EQ(editor.EditedSet().At(26)->Glyph, 'B');
  // A ratio of 7 for the Moon is held to 5 (planet ratios, orb type 1).
  Child<QRadioButton>(editor, "optOrbType1")->click();
  auto* points = editor.findChild<QTreeWidget*>("Points");
  points->setCurrentItem(points->topLevelItem(1));
  Type(Child<QLineEdit>(editor, "txtRatio"), "7");
  EXPECT_EQ(Child<QLineEdit>(editor, "txtRatio")->text(), "5.00000");
  Child<QCheckBox>(editor, "chkSignAlso")->setChecked(true);
  Shot(editor, "aspect_set_editor_unit.png");
  Child<QPushButton>(editor, "OKButton")->click();
  EXPECT_TRUE(editor.Saved());

  const AspectSet back = ReadBack("mine");
  EXPECT_EQ(back.Header.Description, std::string(80, 'x'));
  EXPECT_EQ(back.Header.OrbType, 5);  // ratios + the sign rule
  ASSERT_EQ(back.Count(), 28);
  EXPECT_DOUBLE_EQ(back.At(4)->Orbs[0], 30.0);                // natal luminary applying
  EXPECT_DOUBLE_EQ(back.At(4)->Orbs[3], 3.0);                 // natal other applying
  EXPECT_DOUBLE_EQ(back.At(4)->Orbs[2 + 3], 5.0);             // transit other applying
  EXPECT_DOUBLE_EQ(back.At(4)->Orbs[2 + 3 + 6], 5.0);         // ... and its separating partner
  EXPECT_FALSE(back.At(6)->Enabled);
  EXPECT_TRUE(back.At(4)->Enabled);
  EXPECT_EQ(back.At(25)->Name, "Novile");
  EXPECT_EQ(back.At(25)->Abbrev, "Nov");
  EXPECT_DOUBLE_EQ(back.At(25)->Angle, 40.0);
  EXPECT_EQ(back.At(25)->Glyph, 'n');
  EXPECT_EQ(back.At(25)->LineStyle, 4);
  EXPECT_EQ(back.At(26)->Glyph, 'B');
  EXPECT_EQ(back.At(27)->ID, kParallelId);
  EXPECT_EQ(back.At(28)->ID, kContraParallelId);
  EXPECT_FLOAT_EQ(back.Ratios[2], 5.0f);
  EXPECT_EQ(ReadFile(AspectSetFilePath("mine")).size(), 92u + 28u * 145u + 400u);

  // Reopened: type 1 with the sign box ticked, the advanced area shown.
  AspectSetEditor again;
  EXPECT_TRUE(Child<QRadioButton>(again, "optOrbType1")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(again, "chkSignAlso")->isChecked());
  EXPECT_TRUE(again.AdvancedShown());
}

TEST_F(EditorTest, AspectSetFlagsSignOnlyAndAFailedSaveThatKeepsTheEdits) {
  AspectSet set = ReadBack("mine");
  set.Header.Moieties = true;
  set.Header.Unidirectional = true;
  set.Ratios[70] = 2.5f;  // a user-defined point not in use now
  WriteAspectSetFile(FolderPath(kFolderAspects) + "mine.asp", set);
  AspectManager().SetEditFile("mine");
  AspectSetEditor editor;
  EXPECT_TRUE(Child<QCheckBox>(editor, "chkUniDirect")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(editor, "chkUseMoeity")->isChecked());

  Child<QRadioButton>(editor, "optOrbType2")->click();
  EXPECT_TRUE(Child<QLineEdit>(editor, "AspOrb0")->isHidden());
  EXPECT_FALSE(Child<QCheckBox>(editor, "chkSignAlso")->isEnabled());
  Child<QLineEdit>(editor, "FileDesc")->setText("By sign");

  // The folder turns into a file: the save fails, is reported, and the window keeps the edits.
  const std::string folder = FolderPath(kFolderAspects);
  std::filesystem::rename(folder, home() + "moved");
  WriteFileAtomically(home() + "Documents/Halcyra User Files/Aspects", "x");
  messages().shown.clear();
  Child<QPushButton>(editor, "OKButton")->click();
  EXPECT_FALSE(editor.Saved());
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("could not be saved"), std::string::npos);
  EXPECT_EQ(editor.EditedSet().Header.Description, "By sign");
  std::filesystem::remove(home() + "Documents/Halcyra User Files/Aspects");
  std::filesystem::rename(home() + "moved", folder);
  Child<QPushButton>(editor, "OKButton")->click();
  EXPECT_TRUE(editor.Saved());
  const AspectSet back = ReadBack("mine");
  EXPECT_EQ(back.Header.OrbType, 2);
  EXPECT_EQ(back.Header.Description, "By sign");
  EXPECT_FALSE(back.Header.Moieties);
  const std::string bytes = ReadFile(AspectSetFilePath("mine"));
  float ratio70 = 0;
  std::memcpy(&ratio70, bytes.data() + 92 + 26 * 145 + 69 * 4, 4);
  EXPECT_EQ(ratio70, 2.5f);
}

TEST_F(EditorTest, AnAspectSetThatCannotBeReadOpensEmptyAndCanOnlyBeCancelled) {
  AspectManager().SetEditFile("nosuch");
  AspectSetEditor editor;
  EXPECT_FALSE(editor.HasSet());
  EXPECT_EQ(Child<QListWidget>(editor, "Aspects")->count(), 0);
  EXPECT_FALSE(Child<QPushButton>(editor, "OKButton")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(editor, "CancelButton")->isEnabled());
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_NE(messages().shown.back().prompt.find("nosuch"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(FolderPath(kFolderAspects) + "nosuch.asp"));
}

TEST_F(EditorTest, AsteroidSelectionOfCeresChironAnd433ListsEachOnce) {
  UseSwissFolderWithEros();
  const std::string path = FileKindFolder(kFileKindAsteroids) + "mine.ast";
  WriteFileAtomically(path, "New Asteroid Selection\r\n");
  AsteroidSelectionEditor editor("mine");
  editor.show();
  EXPECT_EQ(editor.windowTitle(), "Asteroid Selection");
  EXPECT_EQ(editor.AvailableCount(), 8);  // Eros and the seven built in; Iris and Amor have no file
  EXPECT_TRUE(Child<QRadioButton>(editor, "optLocation2")->isChecked());
  Child<QRadioButton>(editor, "optOrder0")->click();  // by number
  for (const char* number : {"1", "2060", "433", "000433", "1", "433"}) {
    const int row = editor.AvailableRowOf(number);
    ASSERT_GE(row, 0) << number;
    editor.ClickAvailable(row);
  }
  EXPECT_EQ(Child<QLabel>(editor, "lblSelected")->text(), "3 Selected Asteroids");
  Child<QLineEdit>(editor, "txtDesc")->setText(" My asteroids ");
  Shot(editor, "asteroid_selection_editor_unit.png");
  Child<QPushButton>(editor, "btnSave")->click();
  ASSERT_TRUE(editor.Saved());
  EXPECT_EQ(ReadFile(path), "My asteroids\r\nSWISSEPH\r\n1 Ceres\r\n433 Eros\r\n2060 Chiron\r\n");

  AsteroidSelectionEditor again("mine");
  // Listed by name, as the window opens.
  EXPECT_EQ(again.SelectedInListOrder(),
            (std::vector<AsteroidEntry>{{"1", "Ceres"}, {"2060", "Chiron"}, {"433", "Eros"}}));
  // Removing leaves a hole that Save skips.
  again.ClickSelected(1);
  Child<QPushButton>(again, "btnSave")->click();
  EXPECT_EQ(ReadFile(path), "My asteroids\r\nSWISSEPH\r\n1 Ceres\r\n433 Eros\r\n");
}

TEST_F(EditorTest, AsteroidEditorKeepsItsEditsWhenSavingFailsAndOpensOnlyExistingFolders) {
  UseSwissFolderWithEros();
  const std::string path = FileKindFolder(kFileKindAsteroids) + "mine.ast";
  WriteFileAtomically(path, "Mine\r\nSWISSEPH\r\n");
  std::vector<std::string> opened;
  SetUrlOpener([&](const QUrl& url) {
    opened.push_back(url.toLocalFile().toStdString());
    return true;
  });
  AsteroidSelectionEditor editor("mine");
  editor.ClickAvailable(editor.AvailableRowOf("433"));

  // The file's name is taken by a folder meanwhile: the save fails, is reported, and the window
  // keeps its selection.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  messages().shown.clear();
  Child<QPushButton>(editor, "btnSave")->click();
  EXPECT_FALSE(editor.Saved());
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("could not be saved"), std::string::npos);
  EXPECT_EQ(editor.SelectedInListOrder().size(), 1u);
  std::filesystem::remove(path);
  Child<QPushButton>(editor, "btnSave")->click();
  EXPECT_TRUE(editor.Saved());
  EXPECT_EQ(ReadFile(path), "Mine\r\nSWISSEPH\r\n433 Eros\r\n");

  auto* box = Child<QLineEdit>(editor, "txtPath");
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(opened, std::vector<std::string>{FolderPath(kFolderSwissEph)});
  box->setText("/no/such/folder/");
  messages().shown.clear();
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(messages().shown.size(), 1u);
  SetUrlOpener({});
}

TEST_F(EditorTest, AsteroidQuickSelectRangesAndTheOtherFolderCancelled) {
  // Another installation's folder among the user's documents, with its catalogue.
  const std::string folder = home() + "Documents/Pottenger/";
  MakeFolderPath(folder);
  // Its catalogue, as built before, in the user's own folder.
  MakeFolderPath(FolderPath(kFolderAppDataLocal));
  WriteFileAtomically(FolderPath(kFolderAppDataLocal) + "ast_po.all", "All Available Asteroids - Do Not Edit\r\n" + folder +
                                                  "\r\n1 Ceres\r\n433 Eros\r\n40000 Big\r\n0 Zero\r\n1992QB1 Albion\r\n");
  WriteFileAtomically(FileKindFolder(kFileKindAsteroids) + "q.ast", "Q\r\n" + folder + "\r\n");
  AsteroidSelectionEditor editor("q");
  EXPECT_TRUE(Child<QRadioButton>(editor, "optLocation1")->isChecked());
  ASSERT_EQ(editor.AvailableCount(), 5);
  Child<QRadioButton>(editor, "optOrder0")->click();  // by number: 1 to 999999 (held to 32000)
  Child<QPushButton>(editor, "btnOnOff0")->click();
  auto numbers = [&] {
    std::vector<std::string> out;
    for (const AsteroidEntry& e : editor.SelectedInListOrder()) out.push_back(e.Number);
    return out;
  };
  EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "433", "1992QB1"}));
  editor.QuickSelect(true);  // again: nothing twice
  EXPECT_EQ(numbers().size(), 3u);
  Child<QLineEdit>(editor, "txtRange0")->setText("400");
  Child<QLineEdit>(editor, "txtRange1")->setText("500");
  Child<QPushButton>(editor, "btnOnOff1")->click();
  EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "1992QB1"}));
  // By name A to Z: every name, numbers 0 to 32000.
  Child<QRadioButton>(editor, "optOrder1")->click();
  editor.QuickSelect(true);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"1992QB1", "1", "433", "0"}));

  // The other folder, then Cancel: back to the program's own folder.
  messages().QueueAnswer(kIdCancel);
  editor.ChooseLocation(1);
  EXPECT_TRUE(Child<QRadioButton>(editor, "optLocation0")->isChecked());
  EXPECT_EQ(FolderPath(kFolderAsteroids), OwnAsteroidFolder());
  EXPECT_EQ(Asteroids().AsteroidSource, AsteroidSourceCode::kProgramElements);
}

TEST_F(EditorTest, ExtraPointEditorSwitchesMidpointsAndKeepsPositionsOfRadixFilesOnly) {
  const std::string path = FolderPath(kFolderPointsColors) + "mine.erp";
  WriteFileAtomically(path, "");
  ExtraPointEditor editor("mine", kExtraRadix);
  editor.show();
  EXPECT_EQ(editor.windowTitle(), "Select Extra Radix Points");
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Child<QLineEdit>(editor, ("txtExtra_" + std::to_string(k)).c_str())->text(), " None ");
  EXPECT_FALSE(Child<QCheckBox>(editor, "chkCusps")->isChecked());
  // Point 1 in the first list, points 1 and 3 in the second: only 1/3.
  editor.SwitchMidpoints({1}, {1, 3}, true);
  editor.SwitchMidpoints({49}, {50}, true);
  EXPECT_EQ(Child<QListWidget>(editor, "MPSel")->count(), 2);
  editor.AddPosition("15Ar30");
  editor.AddPosition("15Ar30");
  EXPECT_EQ(Child<QListWidget>(editor, "lstFixed")->count(), 1);
  Child<QLineEdit>(editor, "txtExtra_3")->setText("mine");
  Child<QCheckBox>(editor, "chkCusps")->setChecked(true);
  Shot(editor, "extra_point_editor_unit.png");
  Child<QPushButton>(editor, "OKButton")->click();
  ASSERT_TRUE(editor.Saved());
  ExtraPointFile f;
  ASSERT_TRUE(ReadExtraPointFile(path, true, f));
  EXPECT_EQ(f.Pairs, (std::vector<std::pair<int, int>>{{1, 3}, {49, 50}}));
  {
    // A save that cannot replace the file is reported and keeps the window open.
    ExtraPointEditor blocked("blocked", kExtraRadix);
    std::filesystem::create_directory(blocked.FilePath());
    blocked.SwitchMidpoints({1}, {3}, true);
    messages().shown.clear();
    Child<QPushButton>(blocked, "OKButton")->click();
    EXPECT_FALSE(blocked.Saved());
    EXPECT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(Child<QListWidget>(blocked, "MPSel")->count(), 1);
  }
  ASSERT_EQ(f.Positions.size(), 1u);
  EXPECT_NEAR(f.Positions[0], 15.5, 1e-9);
  EXPECT_EQ(f.Header.AsteroidFile, "mine");
  EXPECT_EQ(f.Header.FixedStarFile, "");
  EXPECT_EQ(f.Header.CuspFlags[11], -1);

  // A transiting file that holds positions: they are neither shown nor written back.
  const std::string etp = FolderPath(kFolderPointsColors) + "mine.etp";
  WriteExtraPointFile(etp, f);
  ExtraPointEditor transiting("mine", kExtraTransiting);
  EXPECT_FALSE(Child<QLineEdit>(transiting, "txtFixed")->isEnabled());
  EXPECT_EQ(Child<QListWidget>(transiting, "lstFixed")->count(), 0);
  Child<QPushButton>(transiting, "OKButton")->click();
  ASSERT_TRUE(ReadExtraPointFile(etp, true, f));
  EXPECT_TRUE(f.Positions.empty());
  EXPECT_EQ(f.Pairs.size(), 2u);
  EXPECT_EQ(ReadFile(etp).size(), 1130u + 2u * 4u);
}

}  // namespace
}  // namespace hy
