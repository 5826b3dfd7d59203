// The searches, preferences, print dialog and life events as written, on the running program from
// a fresh home: Enter in the user ayanamsa box and in a life event's description commits the
// field and the window stays with what was typed; numbers typed into the Saros, century, year and
// copies boxes are read by their windows' rules; the search's Pattern Points chooser is the
// pattern points' own and leaves the displayed points alone, and its choice is remembered.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/search/ui/search_dialog.h"
#include "halcyra/search/search_dialog_logic.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "platform/ui/typed_number_box.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class AsWrittenSearchToCompanionsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    SetPreferencesModalRunner({});
    DestroySearchDialog();
    ResetSearchState();
    SetFileManagerWindow({});
    DestroyFileManager();
    if (EclFindExists()) EclFind().close();
    test::ProgramRunTest::TearDown();
  }
  static void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  static void ShowActive(QWidget& window) {
    window.show();
    window.raise();
    // A dialog shares its owner's activation in Qt's eyes: made the active window itself.
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, test::kWaitBoundMs)) << window.objectName().toStdString();
  }
  // Types over a field's text and presses Enter in it.
  static void TypeAndEnter(QWidget* field, const QString& text) {
    ASSERT_TRUE(field);
    field->setFocus(Qt::MouseFocusReason);
    if (auto* box = qobject_cast<QAbstractSpinBox*>(field)) box->selectAll();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    RunLoop(50);
  }
  static void ShowTabOf(QTabWidget* tabs, QWidget* control) {
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->widget(i)->isAncestorOf(control)) tabs->setCurrentIndex(i);
    }
  }
};

TEST_F(AsWrittenSearchToCompanionsStartTest, EnterNumbersAndPatternPointsAsWritten) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  // Preferences: Enter in the user ayanamsa box commits the value; the dialog stays. The Dates
  // tab reads 3000 in the century box as 0 (to 99) and 12345 in a year box as 9999.
  bool prefs = false;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    prefs = true;
    ShowActive(d);
    for (int i = 0; i < d.lstZodiac->count(); ++i) {
      if (d.lstZodiac->item(i)->data(Qt::UserRole).toInt() != 10) continue;
      d.lstZodiac->setCurrentRow(i);
      emit d.lstZodiac->itemClicked(d.lstZodiac->item(i));
    }
    ShowTabOf(d.tabs, d.cmbUserZodiac);
    ASSERT_TRUE(d.cmbUserZodiac->isEnabled());
    TypeAndEnter(d.cmbUserZodiac, "25.5");
    EXPECT_TRUE(d.isVisible()) << "Enter pressed OK";
    EXPECT_TRUE(d.cmbUserZodiac->currentText().startsWith("25")) << d.cmbUserZodiac->currentText().toStdString();

    ShowTabOf(d.tabs, d.txtDefCentury);
    TypeAndEnter(d.txtDefCentury, "3000");
    EXPECT_EQ(d.txtDefCentury->value(), 0);
    EXPECT_EQ(d.lblDefCenturyEnd->text(), "99");
    d.optCalendar->button(1)->click();
    TypeAndEnter(d.txtYear0, "12345");
    EXPECT_EQ(d.txtYear0->value(), 9999);
    TypeAndEnter(d.txtYear1, "-12345.5");
    EXPECT_EQ(d.txtYear1->value(), -9999);
    EXPECT_TRUE(d.isVisible());
    static_cast<QDialog&>(d).reject();
  });
  w.Action("mnuPrefs")->trigger();
  EXPECT_TRUE(prefs);

  // The life events of a new chart: Enter in the description keeps it (Now is not pressed).
  bool events = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (dialog.objectName() == "ChartEntry") {
      ShowActive(dialog);
      dialog.findChild<QPushButton*>("btnEvents")->click();
      dialog.reject();
    } else if (dialog.objectName() == "EventEntry") {
      events = true;
      ShowActive(dialog);
      dialog.findChild<QPushButton*>("btnAdd")->click();
      RunLoop(30);
      auto* name = dialog.findChild<QLineEdit*>("ChartName");
      TypeAndEnter(name, "Graduation");
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(name->text(), "Graduation");
      dialog.reject();
    }
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  EXPECT_TRUE(events);

  // The eclipse finder's Saros number, typed.
  QAction* eclipses = w.Action("DynEclipses");
  ASSERT_TRUE(eclipses && eclipses->isEnabled());
  eclipses->trigger();
  ASSERT_TRUE(EclFindExists());
  FindEclipsesWindow& ecl = EclFind();
  ShowActive(ecl);
  auto* all_saros = ecl.findChild<QCheckBox*>("chkAllSaros");
  ASSERT_TRUE(all_saros);
  if (all_saros->isChecked()) all_saros->click();
  auto* saros = ecl.findChild<QSpinBox*>("txtSaros");
  const struct {
    const char* typed;
    int value;
  } saros_cases[] = {{"13.5", 14}, {"99999", 0}, {"abc", 0}, {"145", 145}};
  for (const auto& c : saros_cases) {
    TypeAndEnter(saros, c.typed);
    EXPECT_EQ(saros->value(), c.value) << c.typed;
  }
  ecl.close();

  // The print dialog: 150 copies typed give 99; Alt+P stays the Print button's.
  PrintWait& print = ThePrintWait();
  ShowActive(print);
  TypeAndEnter(print.findChild<QSpinBox*>("txtCopies"), "150");
  EXPECT_EQ(print.Copies(), 99);
  EXPECT_TRUE(print.isVisible());
  EXPECT_FALSE(print.findChild<QLabel*>("lblCopies")->text().contains("&P", Qt::CaseInsensitive));
  print.hide();

  // Chart Search: the pattern points start as the program's selection; "..." opens the chooser of
  // the Aspect Pattern Points, whose choice leaves the displayed points alone and is remembered.
  const std::string folder = FolderPath(kFolderPointsColors);
  ASSERT_TRUE(QFile::copy(QString::fromStdString(folder + "plan&ch.pts"), QString::fromStdString(folder + "outer.pts")));
  const std::string displayed = PointSelections().PointFileName;
  w.Action("mnuChartSearch")->trigger();
  ASSERT_TRUE(SearchDialogLoaded());
  // The condition editor's preview is the condition Add would build: on Chart Details / Time it
  // reads the time the value box shows, also after the comparison changes.
  SearchDialog& search = TheSearchDialog();
  for (int i = 0; i < search.Tabs()->count(); ++i) {
    if (search.Tabs()->tabText(i) == "Chart Details") search.Tabs()->setCurrentIndex(i);
  }
  auto* item = search.findChild<QComboBox*>("cmbItem1");
  const int time_row = item->findText("Time");
  ASSERT_GE(time_row, 0);
  item->setCurrentIndex(time_row);
  emit item->activated(time_row);
  auto* value = search.findChild<QLineEdit*>("txtItem");
  value->setText("3:45 pm");
  emit value->textEdited(value->text());
  emit value->editingFinished();
  auto preview = [&search] { return search.Preview()->property("plain").toString().toStdString(); };
  EXPECT_NE(preview().find("3:45"), std::string::npos) << preview();
  auto* comparison = search.findChild<QComboBox*>("cmbItem2");
  comparison->setCurrentIndex(comparison->count() - 1);
  emit comparison->activated(comparison->count() - 1);
  EXPECT_NE(preview().find("3:45"), std::string::npos) << preview();
  EXPECT_EQ(preview().find("0:00 am"), std::string::npos) << preview();

  auto* pattern_points = TheSearchDialog().findChild<QLineEdit*>("txtPatternPoints");
  EXPECT_EQ(pattern_points->text().toStdString(), "plan&ch");
  std::string caption;
  bool chooser = false;
  test::AnswerFileManager("outer.pts", &chooser, [&caption](FileManagerDialog& d) {
    caption = d.findChild<QLabel*>("FileType")->text().toStdString();
  });
  TheSearchDialog().findChild<QPushButton*>("btnPatternPoints")->click();
  EXPECT_TRUE(chooser);
  EXPECT_EQ(caption, "Aspect Pattern Points");
  EXPECT_EQ(pattern_points->text().toStdString(), "outer");
  EXPECT_EQ(PointSelections().PointFileName, displayed);
  EXPECT_EQ(MainSettings().PointFileName, displayed);
  EXPECT_EQ(MainSettings().PatternPointsFileName, "outer");

  // Location and Settings: a typed "lmt" is the local mean time; "abc" in Latitude does not keep
  // Cancel from closing the window, and says nothing.
  int settings_shown = 0;
  SetAtlasModalRunner([&](QDialog& d) {
    if (d.objectName() != "frmSearchSettings") return 0;
    ++settings_shown;
    ShowActive(d);
    d.findChild<QAbstractButton*>("optBaseSettings1")->click();
    if (settings_shown == 1) {
      TypeAndEnter(d.findChild<QLineEdit*>("TimezoneEntry"), "lmt");
      EXPECT_TRUE(d.findChild<QLineEdit*>("TimezoneEntry")->text().startsWith("LMT "))
          << d.findChild<QLineEdit*>("TimezoneEntry")->text().toStdString();
      d.reject();
      return 0;
    }
    const std::size_t boxes_before = boxes_->shown.size();
    auto* latitude = d.findChild<QLineEdit*>("Latitude");
    latitude->setFocus(Qt::MouseFocusReason);
    latitude->selectAll();
    QTest::keyClicks(latitude, "abc");
    QPushButton* cancel = nullptr;
    for (auto* b : d.findChildren<QPushButton*>()) {
      if (b->objectName() == "btnCancel") cancel = b;
    }
    QTest::mouseClick(cancel, Qt::LeftButton);
    RunLoop(50);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(boxes_->shown.size(), boxes_before);
    return d.result();
  });
  for (int i = 0; i < 2; ++i) TheSearchDialog().findChild<QPushButton*>("btnSettings")->click();
  SetAtlasModalRunner({});
  EXPECT_EQ(settings_shown, 2);
  DestroySearchDialog();
  ResetSearchState();
  w.Action("mnuChartSearch")->trigger();
  ASSERT_TRUE(SearchDialogLoaded());
  EXPECT_EQ(TheSearchDialog().findChild<QLineEdit*>("txtPatternPoints")->text().toStdString(), "outer");
}

}  // namespace
}  // namespace hy
