// The user's road to points of their own: the real start-up on a fresh HALCYRA_HOME, Chart Options >
// Displayed User-Defined Points opens File Management, Create makes "mine" (a name with a folder part
// is refused first) and opens the points editor, the Moon/Sun midpoint and a fixed 10° Aries are
// added and saved, Select puts the file in force, and the next chart of Chart > New has them as
// points 51 and 52, without a restart and after one.
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/prefs/ui/points_editor.h"
#include "halcyra/prefs/ui/user_input.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/new_file_dialog.h"

namespace hy {
namespace {

class PointsEditorStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyFileManager();
    ProgramRunTest::TearDown();
  }
  void Start() {
    InstallFeatures();  // as main.cpp does
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  // Chart > New for 2000-01-01 12:00 UT at 51°30'N 0°07'W; the slot of the new chart.
  int CastLondon() {
    SetAtlasModalRunner([](QDialog& dialog) {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      dialog.findChild<QLineEdit*>("ChartName")->setText("Millennium");
      dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
      dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
      dialog.findChild<QComboBox*>("Placename")->setEditText("London");
      dialog.findChild<QLineEdit*>("Country")->setText("England");
      dialog.findChild<QLineEdit*>("Latitude")->setText("51N30");
      dialog.findChild<QLineEdit*>("Longitude")->setText("0W07");
      dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
      dialog.findChild<QPushButton*>("OK_Command")->click();
      return 0;
    });
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
    return CurrentChart();
  }
  static void ExpectMinePoints(int slot) {
    ASSERT_TRUE(IsValidSlot(slot));
    EXPECT_EQ(NumPoints(), 52);
    // Half of the Sun 280.3689187° and the Moon 223.3237512° of the ephemeris program.
    EXPECT_NEAR(ChartTable(slot).Longitude[51], 251.84633, 1e-4);
    EXPECT_NEAR(ChartTable(slot).Longitude[52], 10.0, 1e-9);
  }
};

// The points editor once it is shown: the midpoint of points 1 and 3 and a fixed 10° Aries, Save.
void AddMidpointAndFixedDegree() {
  auto* editor = dynamic_cast<PointsEditorWindow*>(QApplication::activeModalWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), "User-Defined Points Selection - mine.ptu");
  EXPECT_EQ(editor->lstSelected->count(), 0);
  // The types read down the columns in the order of their codes, Node last.
  {
    auto* grid = qobject_cast<QGridLayout*>(editor->optPType->button(0)->parentWidget()->layout());
    ASSERT_NE(grid, nullptr);
    const char* const order[] = {"Point", "Midpoint", "Fixed Position", "Fixed Star", "Arabic Part",
                                 "Asteroid", "Extra Body", "Prior Lunar Phase", "Prior Eclipse", "Node"};
    for (int position = 0; position < 10; ++position) {
      QLayoutItem* item = grid->itemAtPosition(position % 5, position / 5);
      ASSERT_TRUE(item && item->widget()) << position;
      EXPECT_EQ(qobject_cast<QAbstractButton*>(item->widget())->text().toStdString(), order[position]);
    }
  }
  test::Screenshot(*editor, "points_editor_new.png");
  editor->optPType->button(1)->click();
  QListWidget* available = editor->lstAvailable;
  ASSERT_EQ(available->count(), 1225);
  for (int row = 0; row < available->count(); ++row) {
    if (available->item(row)->data(Qt::UserRole).toInt() == 301) available->item(row)->setSelected(true);
  }
  editor->btnAdd->click();
  editor->optPType->button(2)->click();
  editor->txtFixed->setText("10Ar00");
  editor->btnAdd->click();
  ASSERT_EQ(editor->lstSelected->count(), 2);
  EXPECT_EQ(editor->lstSelected->item(1)->text().toStdString().rfind("Fixed ", 0), 0u);
  test::Screenshot(*editor, "points_editor_two.png");
  const QSize size = editor->size();
  editor->resize(1600, 1000);
  test::Screenshot(*editor, "points_editor_full.png");
  editor->resize(size);
  GlyphPicker picker(editor);
  picker.show();
  test::Screenshot(picker, "glyph_picker.png");
  picker.Choose(0);
  editor->btnSave->click();
  EXPECT_FALSE(editor->isVisible());
}

TEST_F(PointsEditorStartTest, ANewPointsFileComesIntoForceWhenSelected) {
  Start();
  MainWindow& w = *window_;
  QAction* menu = w.Action("UserDefinedPoints");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->isEnabled());
  EXPECT_EQ(NumPoints(), 50);

  bool selected = false;
  QTimer::singleShot(0, [&selected] {
    FileManagerDialog& d = FileManagerWindow();
    ASSERT_TRUE(d.isVisible());
    EXPECT_TRUE(d.findChild<QPushButton*>("CreateButton")->isEnabled());
    QTimer::singleShot(0, [] {
      NewFileDialog& n = NewFileWindow();
      // A name with a folder part is refused; the window stays for another name.
      n.NameField()->setText("../mine");
      EXPECT_FALSE(n.CreateNamed());
      EXPECT_TRUE(n.isVisible());
      n.NameField()->setText("mine");
      QTimer::singleShot(0, [] { AddMidpointAndFixedDegree(); });
      n.findChild<QPushButton*>("OKButton")->click();
    });
    d.findChild<QPushButton*>("CreateButton")->click();
    ASSERT_EQ(d.SelectedEntry(), "mine.ptu");
    // Edit opens the same file again; Cancel leaves it as saved.
    EXPECT_TRUE(d.findChild<QPushButton*>("EditButton")->isEnabled());
    QTimer::singleShot(0, [] {
      auto* editor = dynamic_cast<PointsEditorWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->lstSelected->count(), 2);
      editor->btnDel->click();
      editor->btnCancel->click();
    });
    d.findChild<QPushButton*>("EditButton")->click();
    EXPECT_EQ(NumPoints(), 50);  // neither the edited file nor a cancelled edit is in force
    d.findChild<QPushButton*>("OKButton")->click();
    selected = true;
  });
  menu->trigger();
  ASSERT_TRUE(selected);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(FolderPath(kFolderPointsColors) + "../mine.ptu")));
  EXPECT_EQ(MainSettings().UDPFileName, "mine");
  EXPECT_EQ(NumPoints(), 52);  // at once, without a restart
  ExpectMinePoints(CastLondon());

  // Saved with the settings, the points are in force after a restart too.
  w.Action("SaveDefaults")->trigger();
  window_.reset();
  ResetProgramRun();
  Start();
  EXPECT_EQ(NumPoints(), 52);
  ExpectMinePoints(CastLondon());
}

TEST_F(PointsEditorStartTest, EditingTheExtraRingAddsAStarTheWheelReads) {
  Start();
  MainWindow& w = *window_;
  ASSERT_EQ(LoadExtraRingPoints("").size(), 10u);  // the shipped "standard.pte"
  QTimer::singleShot(0, [] {
    FileManagerDialog& d = FileManagerWindow();
    ASSERT_EQ(d.SelectedEntry(), "standard.pte");
    QTimer::singleShot(0, [] {
      auto* editor = dynamic_cast<PointsEditorWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->windowTitle(), "Extra Point Selection - standard.pte");
      ASSERT_EQ(editor->lstSelected->count(), 10);
      editor->optPType->button(3)->click();
      EXPECT_EQ(editor->lblFile->text(), "brady");
      QListWidget* stars = editor->lstAvailable;
      ASSERT_EQ(stars->count(), 20);
      ASSERT_EQ(stars->item(6)->text(), "Sirius");
      stars->clearSelection();
      stars->item(6)->setSelected(true);
      editor->btnAdd->click();
      ASSERT_EQ(editor->lstSelected->count(), 11);
      EXPECT_EQ(editor->lstSelected->item(10)->text(), "Sirius; Sir");
      test::Screenshot(*editor, "points_editor_ring.png");
      editor->btnSave->click();
    });
    d.findChild<QPushButton*>("EditButton")->click();
    d.reject();
  });
  w.Action("ExtraPoints")->trigger();
  const std::vector<UserPointRecord> ring = LoadExtraRingPoints("");
  ASSERT_EQ(ring.size(), 11u);
  EXPECT_EQ(ring.back().Name, "Sirius");
  EXPECT_EQ(ring.back().PointType, UserPointType::kFixedStar);
  EXPECT_EQ(ring.back().Param1, 7);
  EXPECT_EQ(ring.back().DataFile, "brady");
  EXPECT_EQ(NumPoints(), 50);  // an extra ring is no user-defined points file
}

TEST_F(PointsEditorStartTest, ChangeOrbOfTheChartViewKeepsTheBoxOpenOnAnUnreadableAngle) {
  Start();
  CastLondon();
  window_->Action("ViewChart")->trigger();
  int bad_answers = 0;
  SetUserInputModalRunner([&bad_answers](UserInput& d) {
    EXPECT_EQ(d.windowTitle(), "Midpoint Orb");
    EXPECT_EQ(d.InputMode, kInputDialOrb);
    d.cmbUserText->setEditText("abc");
    d.OkClicked();
    // The window stays, with the box rewritten from the converter's value.
    if (d.result() != QDialog::Accepted && d.cmbUserText->currentText() != "abc") ++bad_answers;
    d.cmbUserText->setEditText("2 30");
    d.OkClicked();
  });
  EXPECT_TRUE(ChartViewWindow().ChangeDialOrb());
  SetUserInputModalRunner({});
  EXPECT_EQ(bad_answers, 1);
  EXPECT_NEAR(MainSettings().DialOrb, 2.5, 1e-9);
  bool told = false;
  for (const MessageRequest& r : boxes_->shown) told = told || r.title == "Error in Angle";
  EXPECT_TRUE(told);
  DestroyChartView();
}

}  // namespace
}  // namespace hy
