// The dynamic selection dialog as a user meets it: the real start-up on a fresh HALCYRA_HOME, a
// chart cast through Chart > New, Dynamic > Transits & Progressions opens "Dynamic Reports
// Selection"; progressions and a ten-year period are chosen, the selection is saved under a name,
// "&View" checks and runs it and the events appear in the event window; a bad period is refused;
// the saved selection comes back in a new dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QLabel>

#include <functional>
#include <tuple>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/dynamic_setups.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamic/ui/dynamic_line_drawing.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/entry/atlas_place_record.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/prefs/ui/user_input.h"
#include "halcyra/program/dynamic_setup_list.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class DynamicEntryStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    TimeMapOpener() = nullptr;
    DynamicSelectionOpener() = nullptr;
    SetFileManagerWindow({});
    DestroyFileManager();
    SetUserInputModalRunner({});
    SetUserInputRunner({});
    ProgramRunTest::TearDown();
  }
  bool Shown(const std::string& title) const {
    for (const auto& r : boxes_->shown)
      if (r.title == title) return true;
    return false;
  }
};

// Answers the program's one-line input with `text` (OK): the name of a saved selection.
void AnswerInputWith(const QString& text) {
  InstallUserInput();
  SetUserInputModalRunner([text](UserInput& d) {
    EXPECT_EQ(d.windowTitle(), "Save Dynamic Selections");
    EXPECT_EQ(d.InputMode, kInputText);
    d.cmbUserText->setEditText(text);
    d.OkClicked();
  });
}

// Runs `act` on the file-management window once it is shown modally; false in `shown` otherwise.
void WhenFileManagerShown(std::function<void(FileManagerDialog&)> act, bool* shown = nullptr) {
  QTimer::singleShot(0, [act, shown] {
    if (!FileManagerExists() || !FileManagerWindow().isVisible()) return;
    if (shown) *shown = true;
    FileManagerDialog& d = FileManagerWindow();
    act(d);
    if (d.isVisible()) d.reject();
  });
}

int IndexOfFile(const FileManagerDialog& d, const std::string& name) {
  const std::vector<std::string> names = d.FileNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// The panel's rows open the file-management window on their own kind; the chosen file becomes the
// row's file and is what the report asks for; Cancel keeps the row; inactive rows open nothing.
TEST_F(DynamicEntryStartTest, PanelRowsChooseTheirFilesInTheFileManagementWindow) {
  InstallDynamicWindows();
  InstallUserFiles();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->CheckDyn(1)->isChecked());
  const std::string program_aspects = AspectManager().AspectFile();

  // Transits: the transiting point files.
  std::string kind;
  WhenFileManagerShown([&](FileManagerDialog& d) {
    kind = d.findChild<QLabel*>("FileType")->text().toStdString();
    const int at = IndexOfFile(d, "allpoint.trp");
    ASSERT_GE(at, 0);
    d.SetSelectedIndex(at);
    test::Screenshot(d, "dynamic_entry_row_file_manager.png");
    d.findChild<QPushButton*>("OKButton")->click();
  });
  QTest::mouseClick(dialog->SelectionFile(0), Qt::LeftButton);
  EXPECT_NE(kind.find("Transiting Points"), std::string::npos) << kind;
  EXPECT_EQ(dialog->SelectionFile(0)->currentText(), "allpoint");

  // The transiting aspect set: the aspect sets; the program's own set is back afterwards.
  WhenFileManagerShown([&](FileManagerDialog& d) {
    kind = d.findChild<QLabel*>("FileType")->text().toStdString();
    const int at = IndexOfFile(d, "stars.asp");
    ASSERT_GE(at, 0);
    d.SetSelectedIndex(at);
    d.findChild<QPushButton*>("OKButton")->click();
  });
  dialog->SelectionFile(3)->showPopup();
  EXPECT_NE(kind.find("Transiting Aspect Set"), std::string::npos) << kind;
  EXPECT_EQ(dialog->SelectionFile(3)->currentText(), "stars");
  EXPECT_EQ(AspectManager().AspectFile(), program_aspects);

  // Cancel keeps the row's file.
  WhenFileManagerShown([](FileManagerDialog& d) {
    d.SetSelectedIndex(std::max(0, IndexOfFile(d, "standard.asp")));
    d.findChild<QPushButton*>("CancelButton")->click();
  });
  dialog->SelectionFile(3)->showPopup();
  EXPECT_EQ(dialog->SelectionFile(3)->currentText(), "stars");

  // A set with its 3-D aspects on is taken, with a note that the report ignores the option.
  {
    const QString standard = QString::fromStdString(AspectSetFilePath("standard"));
    QFile in(standard);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    ASSERT_GT(bytes.size(), 88);
    bytes[86] = bytes[87] = '\xff';  // TrueBody on
    QFile out(QFileInfo(standard).absolutePath() + "/threed.asp");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  const std::size_t boxes_before = boxes_->shown.size();
  WhenFileManagerShown([](FileManagerDialog& d) {
    const int at = IndexOfFile(d, "threed.asp");
    ASSERT_GE(at, 0);
    d.SetSelectedIndex(at);
    d.findChild<QPushButton*>("OKButton")->click();
  });
  dialog->ChooseRowFile(3);
  EXPECT_EQ(dialog->SelectionFile(3)->currentText(), "threed");
  ASSERT_EQ(boxes_->shown.size(), boxes_before + 1);
  EXPECT_EQ(boxes_->shown.back().prompt,
            "This aspect set has the 3D aspects option switched on, but the dynamic report cannot use this option, so it "
            "will be ignored.");
  // The same 3-D set chosen again: the set in use is told about once more.
  WhenFileManagerShown([](FileManagerDialog& d) {
    d.SetSelectedIndex(IndexOfFile(d, "threed.asp"));
    d.findChild<QPushButton*>("OKButton")->click();
  });
  dialog->ChooseRowFile(3);
  EXPECT_EQ(dialog->SelectionFile(3)->currentText(), "threed");
  EXPECT_EQ(boxes_->shown.size(), boxes_before + 2);
  WhenFileManagerShown([](FileManagerDialog& d) {
    d.SetSelectedIndex(std::max(0, IndexOfFile(d, "stars.asp")));
    d.findChild<QPushButton*>("OKButton")->click();
  });
  dialog->ChooseRowFile(3);
  EXPECT_EQ(dialog->SelectionFile(3)->currentText(), "stars");

  // The progressed row is inactive with transits alone: nothing opens.
  ASSERT_FALSE(dialog->SelectionFile(1)->isEnabled());
  bool opened = false;
  WhenFileManagerShown([](FileManagerDialog&) {}, &opened);
  dialog->ChooseRowFile(1);
  QApplication::processEvents();
  EXPECT_FALSE(opened);
  test::Screenshot(*dialog, "dynamic_entry_row_files.png");

  // The panels answer clicks as one picture of rows: a row's label chooses its file, a click just
  // below the sixth point row counts as one on the transiting points row, and a click below the
  // aspect panel's second row, or on a caption, does nothing.
  {
    auto* points = dialog->findChild<QGroupBox*>("frmPoints");
    auto* aspects = dialog->findChild<QGroupBox*>("frmAspects");
    ASSERT_TRUE(points && aspects);
    auto centre_y = [](const QWidget* w) { return w->geometry().center().y(); };
    auto kind_of_click = [&](QGroupBox* panel, QPoint at) {
      std::string shown;
      bool opened_here = false;
      WhenFileManagerShown(
          [&](FileManagerDialog& d) {
            shown = d.findChild<QLabel*>("FileType")->text().toStdString();
            d.findChild<QPushButton*>("CancelButton")->click();
          },
          &opened_here);
      QTest::mouseClick(panel, Qt::LeftButton, {}, at);
      QApplication::processEvents();
      return opened_here ? shown : std::string("(nothing)");
    };
    QLabel* radix_label = nullptr;
    for (auto* l : points->findChildren<QLabel*>())
      if (l->text() == "Radix:") radix_label = l;
    ASSERT_NE(radix_label, nullptr);
    EXPECT_NE(kind_of_click(points, {radix_label->geometry().center().x(), centre_y(radix_label)}).find("Radix Points"),
              std::string::npos);
    const int sixth_bottom = dialog->SelectionFile(7)->parentWidget()->geometry().bottom();
    const int user_top = dialog->findChild<QLabel*>("labelUDP")->parentWidget()->geometry().top();
    ASSERT_GT(user_top, sixth_bottom + 1);
    EXPECT_NE(kind_of_click(points, {points->width() / 2, (sixth_bottom + user_top) / 2}).find("Transiting Points"),
              std::string::npos);
    const int second_bottom = dialog->SelectionFile(4)->parentWidget()->geometry().bottom();
    ASSERT_GT(aspects->height() - 2, second_bottom + 1);
    EXPECT_EQ(kind_of_click(aspects, {aspects->width() / 2, aspects->height() - 2}), "(nothing)");
    EXPECT_EQ(kind_of_click(points, {points->width() / 2, 2}), "(nothing)");
    EXPECT_EQ(dialog->SelectionFile(0)->currentText(), "allpoint");
  }

  // The saved selection and the report's request hold the chosen names.
  const DynamicSetupRecord record = dialog->SetupRecord("Rows");
  EXPECT_EQ(record.SetupFiles[0], "allpoint");
  EXPECT_EQ(record.SetupFiles[3], "stars");
  EXPECT_EQ(record.SetupFiles[1], "(built-in)");  // no file holds it: kept by its name
  dialog->Period()->setText("1");
  dialog->OptionMonth()->setChecked(true);
  ASSERT_TRUE(dialog->ViewReport());
  EXPECT_EQ(CurrentDynamicSelection().SelectionFiles[0], "allpoint");
  EXPECT_EQ(CurrentDynamicSelection().SelectionFiles[3], "stars");
}

// A row that names no file of its own shows the file the run takes instead: the point rows the file
// the program's selection was last read from (the program's first selection is built in), the
// aspect rows the aspect set in use, the extra-point rows none; and a run of those rows takes what
// they show.
TEST_F(DynamicEntryStartTest, ARowThatNamesNoFileShowsTheFileTheRunUses) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Rows Client"});
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  const QString aspects = QString::fromStdString(AspectManager().AspectFile());
  ASSERT_FALSE(aspects.isEmpty());
  const QString fresh[kDynamicSelectionFileCount] = {"(built-in)", "(built-in)", "(built-in)", aspects,
                                                     aspects,      "(none)",     "(none)",     "(none)"};
  for (int n = 0; n < kDynamicSelectionFileCount; ++n) {
    EXPECT_EQ(dialog->SelectionFile(n)->currentIndex(), 0) << n;
    EXPECT_EQ(dialog->SelectionFile(n)->currentText(), fresh[n]) << n;
  }

  // One month of transits with the "outers" transiting points and the "plan&ch" radix points.
  auto choose = [dialog](int n, const QString& name) {
    QComboBox* row = dialog->SelectionFile(n);
    for (int i = 1; i < row->count(); ++i)
      if (row->itemText(i) == name) row->setCurrentIndex(i);
    ASSERT_EQ(row->currentText(), name);
    ASSERT_GT(row->currentIndex(), 0);
  };
  choose(0, "outers");
  choose(2, "plan&ch");
  dialog->ChartDate()->setText("1 Jan 2020");
  dialog->Period()->setText("1");
  dialog->OptionMonth()->setChecked(true);
  ASSERT_TRUE(dialog->ViewReport());
  const int radix_points = DynamicReport(0).PointSet().RadixPointCount();
  const int events = DynamicReport(0).TranEvents();
  ASSERT_GT(events, 0);

  // Back to the rows' first entries: they now name those files, and the run gives the same report.
  dialog->SelectionFile(0)->setCurrentIndex(0);
  dialog->SelectionFile(2)->setCurrentIndex(0);
  dialog->Refresh();
  EXPECT_EQ(dialog->SelectionFile(0)->currentIndex(), 0);
  EXPECT_EQ(dialog->SelectionFile(0)->currentText(), "outers");
  EXPECT_EQ(dialog->SelectionFile(2)->currentText(), "plan&ch");
  EXPECT_EQ(dialog->SelectionFile(1)->currentText(), "(built-in)");
  EXPECT_EQ(dialog->SelectionFile(3)->currentText(), aspects);
  EXPECT_EQ(dialog->SelectionFile(7)->currentText(), "(none)");
  ASSERT_TRUE(dialog->ViewReport());
  EXPECT_EQ(CurrentDynamicSelection().SelectionFiles[0], "");
  EXPECT_EQ(DynamicReport(0).PointSet().RadixPointCount(), radix_points);
  EXPECT_EQ(DynamicReport(0).TranEvents(), events);

  // Saved so, the selection keeps the files those rows name: after a restart, when the program's
  // own selections are built in again, it brings the same files back.
  const DynamicSetupRecord saved = dialog->SetupRecord("Rows");
  const std::string expected[kDynamicSelectionFileCount] = {"outers", "(built-in)", "plan&ch", aspects.toStdString(),
                                                            aspects.toStdString(), "", "", ""};
  for (int n = 0; n < kDynamicSelectionFileCount; ++n)
    EXPECT_EQ(saved.SetupFiles[static_cast<std::size_t>(n)], expected[n]) << n;
  dialog->ApplySetupRecord(saved);
  EXPECT_GT(dialog->SelectionFile(0)->currentIndex(), 0);
  EXPECT_EQ(dialog->SelectionFile(0)->currentText(), "outers");
  EXPECT_EQ(dialog->SelectionFile(2)->currentText(), "plan&ch");
  EXPECT_EQ(dialog->SelectionFile(1)->currentText(), "(built-in)");
}

// A saved selection stores the period's unit as 1 days, 2 months, 3 years, and a graphic
// ephemeris selection its plot option in flags 0 to 2, the lunations in flag 3 and the coordinate
// in flag 9 (declination) or 10 (latitude); each comes back as it was saved.
TEST_F(DynamicEntryStartTest, SavedSelectionsKeepTheirUnitsAndGraphicChoicesInTheirFlags) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  DynamicEntryDialog dialog;
  struct Unit {
    QRadioButton* option;
    std::int16_t code;
  } units[] = {{dialog.OptionDay(), 1}, {dialog.OptionMonth(), 2}, {dialog.OptionYear(), 3}};
  for (const Unit& u : units) {
    u.option->setChecked(true);
    const DynamicSetupRecord r = dialog.SetupRecord("unit");
    EXPECT_EQ(r.PeriodUnit, u.code);
    (u.option == dialog.OptionDay() ? dialog.OptionYear() : dialog.OptionDay())->setChecked(true);
    dialog.ApplySetupRecord(r);
    EXPECT_TRUE(u.option->isChecked()) << u.code;
  }

  dialog.SetMode(1);
  struct Graphic {
    int plot;
    bool lunations;
    int type;  // item data: 0 longitude, 2 declination, 3 latitude
    std::vector<int> flags_on;
  } graphics[] = {{0, false, 0, {0}}, {1, true, 2, {1, 3, 9}}, {2, false, 3, {2, 10}}};
  for (const Graphic& g : graphics) {
    dialog.OptEphem(g.plot)->setChecked(true);
    dialog.ChkEph(6)->setChecked(g.lunations);
    dialog.EphemType()->setCurrentIndex(dialog.EphemType()->findData(g.type));
    const DynamicSetupRecord r = dialog.SetupRecord("graphic");
    for (int i = 0; i < 16; ++i) {
      const bool on = std::find(g.flags_on.begin(), g.flags_on.end(), i) != g.flags_on.end();
      EXPECT_EQ(r.SetupFlags[static_cast<std::size_t>(i)], on ? -1 : 0) << "plot " << g.plot << " flag " << i;
    }
    dialog.OptEphem((g.plot + 1) % 3)->setChecked(true);
    dialog.ChkEph(6)->setChecked(!g.lunations);
    dialog.EphemType()->setCurrentIndex(0);
    dialog.ApplySetupRecord(r);
    EXPECT_TRUE(dialog.OptEphem(g.plot)->isChecked()) << g.plot;
    EXPECT_EQ(dialog.ChkEph(6)->isChecked(), g.lunations) << g.plot;
    EXPECT_EQ(dialog.EphemType()->currentData().toInt(), g.type) << g.plot;
  }
}

TEST_F(DynamicEntryStartTest, ProgressionsChosenSavedAndViewed) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Selection Client"});
  ASSERT_EQ(w.GetChartCount(), 1);

  // The menu item opens the dialog, not a report.
  ASSERT_TRUE(w.Action("DynTransits")->isEnabled());
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Dynamic Reports Selection");
  EXPECT_EQ(DynamicEventsWindowInstance(), nullptr);
  // The radix is the chart just cast; today's date.
  ASSERT_EQ(dialog->ChartList()->count(), 1);
  EXPECT_TRUE(dialog->ChartList()->currentItem()->text().contains("Selection Client"));
  // Without saved selections the place is the program's default place; Natal takes the chart's.
  EXPECT_TRUE(dialog->OptionReloc()->isChecked());
  EXPECT_EQ(dialog->Placename()->currentText(), QString::fromStdString(DefaultPlace().Place).trimmed());
  dialog->OptionNatal()->setChecked(true);
  EXPECT_EQ(dialog->Placename()->currentText().toStdString(), ChartTable(CurrentChart()).Record.Details.Place);
  EXPECT_FALSE(dialog->Latitude()->text().isEmpty());
  EXPECT_FALSE(dialog->TimezoneEntry()->text().isEmpty());
  EXPECT_FALSE(dialog->ChartDate()->text().isEmpty());
  EXPECT_TRUE(dialog->CheckDyn(1)->isChecked());
  // With transits alone the progressed rows and the method lists are off.
  EXPECT_FALSE(dialog->Progs()->isEnabled());
  EXPECT_FALSE(dialog->SelectionFile(1)->isEnabled());
  EXPECT_TRUE(dialog->SelectionFile(0)->isEnabled());
  test::Screenshot(*dialog, "dynamic_entry_default.png");

  // Secondary progressions to the radix over ten years from 1 January 2020, no transits.
  dialog->CheckDyn(1)->setChecked(false);
  dialog->CheckDyn(5)->setChecked(true);
  EXPECT_TRUE(dialog->Progs()->isEnabled());
  EXPECT_TRUE(dialog->SelectionFile(1)->isEnabled());
  EXPECT_FALSE(dialog->SelectionFile(0)->isEnabled());
  dialog->Progs()->setCurrentIndex(dialog->Progs()->findText("Secondary"));
  dialog->ChartDate()->setText("1 Jan 2020");
  dialog->Period()->setText("0");
  dialog->OptionYear()->setChecked(true);
  // P&lace...: the place dialog hands the place the user picks back to this dialog.
  SetAtlasModalRunner([](QDialog&) {
    EXPECT_EQ(PlaceCallerName(), "DynamicEntry");
    PlaceRecord paris;
    paris.Place = "Paris";
    paris.Country = "France";
    paris.Latitude = 48.8667f;
    paris.Longitude = -2.3333f;
    LookedUpPlace() = paris;
    ReturnPlaceToForm();
    return 0;
  });
  dialog->PlaceButton()->click();
  SetAtlasModalRunner({});
  EXPECT_TRUE(dialog->OptionReloc()->isChecked());
  EXPECT_EQ(dialog->Placename()->currentText(), "Paris");
  EXPECT_EQ(dialog->Latitude()->text().left(5), "48°N5");
  // Relocated: a typed place is looked up in the atlas.
  dialog->OptionReloc()->setChecked(true);
  dialog->Placename()->setEditText("London");
  dialog->Country()->setText("England");
  ASSERT_TRUE(dialog->LookUpPlace());
  EXPECT_EQ(dialog->Latitude()->text().left(5), "51°N3");

  // A zero period is refused: no run, the period field gets the focus.
  dialog->OKButton()->click();
  EXPECT_TRUE(Shown("Invalid Period"));
  EXPECT_EQ(DynamicEventsWindowInstance(), nullptr);
  dialog->Period()->setText("10");

  // Saved under a name: one record in the report selections' file, listed and selected.
  AnswerInputWith("Progressed decade");
  dialog->SetupButton()->click();
  ASSERT_EQ(dialog->SetupList()->count(), 1);
  EXPECT_EQ(dialog->SetupList()->currentText(), "Progressed decade");
  EXPECT_EQ(QFileInfo(QString::fromStdString(DynamicSetupFile(0))).size(),
            static_cast<qint64>(kDynamicSetupSize));
  test::Screenshot(*dialog, "dynamic_entry_progressions.png");

  // "&View": the request holds the choices and the event window lists the progressed events.
  dialog->OKButton()->click();
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  EXPECT_TRUE(events->isVisible());
  const DynamicRequestRecord& r = DynamicRequest(0);
  EXPECT_EQ(r.Period, 10);
  EXPECT_EQ(r.OptDMY % 16, 2);
  EXPECT_EQ(r.StartDate.Year, 2020);
  EXPECT_EQ(r.ProgMethod, 1);
  EXPECT_EQ(r.EventFlags[0], 0);
  EXPECT_EQ(r.EventFlags[4], -1);
  EXPECT_EQ(r.SettingsDesc, "Progressed decade");
  EXPECT_EQ(r.OptDMY / 16, 0);  // relocated
  EXPECT_EQ(r.Placename, "London");
  EXPECT_NEAR(r.Lati, 51.5, 0.1);
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 5);
  int progressed = 0, transits = 0;
  for (int e = 1; e <= report.TranEvents(); ++e) {
    if (report.Event(e).TrType == 5) ++progressed;
    if (report.Event(e).TrType == 1) ++transits;
  }
  EXPECT_GT(progressed, 5);
  EXPECT_EQ(transits, 0);
  EXPECT_GT(events->List()->count(), 5);
  bool shows_method = false;
  for (int i = 0; i < events->List()->count(); ++i)
    if (events->List()->item(i)->text().contains("Sp")) shows_method = true;
  EXPECT_TRUE(shows_method);
  // The event list has the controls of its own window only: the choices are this dialog's.
  EXPECT_EQ(events->findChild<QPushButton*>("RecalcButton"), nullptr);
  EXPECT_EQ(events->findChild<QWidget*>("DynamicSelection"), nullptr);
  test::Screenshot(*events, "dynamic_entry_events.png");

  // Cancel hides the dialog; a new dialog (the next program run) restores the saved selection.
  dialog->CancelButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  delete dialog;
  w.Action("DynTransits")->trigger();
  dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->SetupList()->currentText(), "Progressed decade");
  EXPECT_FALSE(dialog->CheckDyn(1)->isChecked());
  EXPECT_TRUE(dialog->CheckDyn(5)->isChecked());
  EXPECT_EQ(dialog->Period()->text(), "10");
  EXPECT_TRUE(dialog->OptionYear()->isChecked());
  EXPECT_TRUE(dialog->OptionReloc()->isChecked());
  EXPECT_FALSE(dialog->Latitude()->text().isEmpty());
  EXPECT_EQ(ReadIniNumber("Halcyra", "DynSelection", 0, MainSettingsPath()), 1);
  // The place looked up before is remembered: picked from the list it fills the place again.
  const int london = dialog->Placename()->findText("London");
  ASSERT_GE(london, 0);
  dialog->Placename()->setCurrentIndex(london);
  dialog->PickRememberedPlace(london + 1);
  EXPECT_EQ(dialog->Country()->text(), "England");
  EXPECT_EQ(dialog->Latitude()->text().left(5), "51°N3");

  // Saving the same name again asks before overwriting (answered OK): still one record.
  AnswerInputWith("progressed DECADE");
  dialog->SetupButton()->click();
  EXPECT_TRUE(Shown("Confirm Overwrite"));
  EXPECT_EQ(QFileInfo(QString::fromStdString(DynamicSetupFile(0))).size(),
            static_cast<qint64>(kDynamicSetupSize));
  // A second name goes in alphabetical order; deleting the first selection loads the one left,
  // whose record moved down to number 1.
  dialog->Period()->setText("3");
  AnswerInputWith("A short look");
  dialog->SetupButton()->click();
  ASSERT_EQ(dialog->SetupList()->count(), 2);
  EXPECT_EQ(dialog->SetupList()->itemText(0), "A short look");
  EXPECT_EQ(dialog->SetupList()->itemData(0).toInt(), 2);
  dialog->SetupList()->setCurrentIndex(0);
  dialog->DeleteSelection();
  EXPECT_TRUE(Shown("Confirm Deletion"));
  ASSERT_EQ(dialog->SetupList()->count(), 1);
  EXPECT_EQ(dialog->SetupList()->currentText(), "Progressed decade");
  EXPECT_EQ(dialog->SetupList()->itemData(0).toInt(), 1);
  EXPECT_EQ(dialog->Period()->text(), "10");
  EXPECT_EQ(QFileInfo(QString::fromStdString(DynamicSetupFile(0))).size(),
            static_cast<qint64>(kDynamicSetupSize));

  // Choosing the entry already shown loads it again (once the deletion's own reload has passed).
  QCoreApplication::processEvents();
  dialog->Period()->setText("5");
  Q_EMIT dialog->SetupList()->activated(0);
  EXPECT_EQ(dialog->Period()->text(), "10");
  // Selection files replaced behind the dialog's back (an import, the calendar): the next
  // activation reads the list again and loads the remembered entry.
  dialog->Period()->setText("6");
  dialog->Refresh();
  EXPECT_EQ(dialog->Period()->text(), "6");  // an activation alone keeps the choices on screen
  DynamicSetupListStale() = true;
  dialog->Refresh();
  EXPECT_FALSE(DynamicSetupListStale());
  EXPECT_EQ(dialog->Period()->text(), "10");
}

// The unit buttons' double clicks step the start date by days, to month starts and to year starts.
TEST_F(DynamicEntryStartTest, UnitButtonsStepTheStartDate) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  DynamicEntryDialog dialog;
  struct Case {
    const char* from;
    int unit;
    bool forward;
    const char* to;
  } cases[] = {
      {"1 Mar 2020", 1, false, "1 Feb 2020"}, {"1 Mar 2020", 1, true, "1 Apr 2020"},
      {"15 Mar 2020", 1, false, "1 Mar 2020"}, {"1 Jan 2020", 1, false, "1 Dec 2019"},
      {"15 Dec 2020", 1, true, "1 Jan 2021"},  {"1 Jan 2021", 2, false, "1 Jan 2020"},
      {"15 Jun 2021", 2, false, "1 Jan 2021"}, {"15 Jun 2021", 2, true, "1 Jan 2022"},
      {"1 Mar 2020", 0, false, "29 Feb 2020"}, {"31 Dec 2020", 0, true, "1 Jan 2021"},
  };
  for (const Case& c : cases) {
    dialog.ChartDate()->setText(c.from);
    dialog.StepDate(c.unit, c.forward);
    std::int16_t d = 0, m = 0, y = 0, cal = 0, d2 = 0, m2 = 0, y2 = 0;
    bool bad = false;
    ParseDate(dialog.ChartDate()->text().toStdString(), d, m, y, bad, cal, false, 1, 0);
    EXPECT_FALSE(bad) << dialog.ChartDate()->text().toStdString();
    ParseDate(c.to, d2, m2, y2, bad, cal, false, 1, 0);
    EXPECT_FALSE(bad);
    EXPECT_EQ(std::make_tuple(d, m, y), std::make_tuple(d2, m2, y2)) << c.from << " unit " << c.unit;
  }
}

// Parallels of declination and of latitude share a place: the button shows the other one with the
// tick carried over, and a saved selection brings back the one it used.
TEST_F(DynamicEntryStartTest, ParallelsSwitchCarriesItsTick) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  DynamicEntryDialog dialog;
  EXPECT_TRUE(dialog.CheckDyn(10)->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.CheckDyn(11)->isVisibleTo(&dialog));
  dialog.CheckDyn(10)->setChecked(true);
  dialog.TogglePllsButton()->click();
  EXPECT_FALSE(dialog.CheckDyn(10)->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.CheckDyn(11)->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.CheckDyn(11)->isChecked());
  EXPECT_FALSE(dialog.CheckDyn(10)->isChecked());
  const DynamicSetupRecord latitude = dialog.SetupRecord("lat");
  EXPECT_EQ(latitude.SetupFlags[10], -1);
  dialog.TogglePllsButton()->click();
  EXPECT_TRUE(dialog.CheckDyn(10)->isChecked());
  dialog.ApplySetupRecord(latitude);
  EXPECT_TRUE(dialog.CheckDyn(11)->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.CheckDyn(11)->isChecked());
  EXPECT_FALSE(dialog.CheckDyn(10)->isChecked());
}

// "Mult" and its button stand only while directions are asked for and an arc direction is chosen;
// the primary method list is enabled only for the mundane and zodiacal primaries.
TEST_F(DynamicEntryStartTest, MultiplierShowsOnlyForAskedArcDirections) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  DynamicEntryDialog dialog;
  auto* label = dialog.findChild<QLabel*>("lblMultiplier");
  auto* primary = dialog.findChild<QComboBox*>("cmbDirMethod");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(primary, nullptr);
  struct Case {
    int switch_on;  // 0: no direction switch ticked
    int method;     // item data of the direction list
    bool mult;
    bool primary_enabled;
  };
  const Case cases[] = {{0, 1, false, false}, {0, 5, false, false}, {7, 1, true, false}, {7, 3, true, false},
                        {4, 2, true, false},  {7, 4, false, false}, {7, 5, false, true}, {7, 8, false, true},
                        {7, 7, false, false}, {7, 6, false, false}};
  for (const Case& c : cases) {
    for (int i : {1, 4, 7}) dialog.CheckDyn(i)->setChecked(c.switch_on != 0 && i == c.switch_on);
    if (c.switch_on == 0) dialog.CheckDyn(1)->setChecked(true);
    dialog.Dirns()->setCurrentIndex(dialog.Dirns()->findData(c.method));
    const std::string where = "switch " + std::to_string(c.switch_on) + ", method " + std::to_string(c.method);
    EXPECT_EQ(label->isVisibleTo(&dialog), c.mult) << where;
    EXPECT_EQ(dialog.Multiplier()->isVisibleTo(&dialog), c.mult) << where;
    EXPECT_EQ(primary->isEnabled(), c.primary_enabled) << where;
  }
}

// The method lists keep their colours while they can be used and grey like any control when the
// switches leave them off: a disabled list drawn in purple or green looked as if it would open.
TEST_F(DynamicEntryStartTest, MethodListsGreyWhileTheirSwitchesAreOff) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  DynamicEntryDialog dialog;
  struct Case {
    const char* list;
    int switch_on;  // the event switch that enables the list
    QColor colour;
  };
  const Case cases[] = {{"cmbProgs", 5, QColor(128, 0, 128)}, {"cmbDirns", 7, QColor(0, 128, 0)}};
  for (const Case& c : cases) {
    auto* list = dialog.findChild<QComboBox*>(c.list);
    ASSERT_NE(list, nullptr) << c.list;
    for (int i = 1; i <= 7; ++i) dialog.CheckDyn(i)->setChecked(i == 1);
    ASSERT_FALSE(list->isEnabled()) << c.list;
    EXPECT_NE(list->palette().color(QPalette::Disabled, QPalette::ButtonText), c.colour) << c.list;
    EXPECT_EQ(list->palette().color(QPalette::Disabled, QPalette::ButtonText),
              QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText))
        << c.list;
    dialog.CheckDyn(c.switch_on)->setChecked(true);
    ASSERT_TRUE(list->isEnabled()) << c.list;
    EXPECT_EQ(list->palette().color(QPalette::Active, QPalette::ButtonText), c.colour) << c.list;
  }
}

// The radix list holds the program's charts: a chart chosen there becomes the current chart, and
// charts cast while the dialog stands open appear when it is activated again.
TEST_F(DynamicEntryStartTest, RadixListFollowsTheProgramsCharts) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  auto cast = [&w](const char* name) {
    SetAtlasModalRunner([name](QDialog& dialog) {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      dialog.findChild<QLineEdit*>("ChartName")->setText(name);
      dialog.findChild<QPushButton*>("OK_Command")->click();
      return 0;
    });
    w.Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
  };
  cast("First Client");
  cast("Second Client");
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->ChartList()->count(), 2);
  EXPECT_TRUE(dialog->ChartList()->currentItem()->text().contains("Second Client"));
  dialog->ChartList()->setCurrentRow(0);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Name, "First Client");
  cast("Third Client");
  dialog->Refresh();
  ASSERT_EQ(dialog->ChartList()->count(), 3);
  EXPECT_TRUE(dialog->ChartList()->currentItem()->text().contains("Third Client"));
}


// The selection as its Parts draw it: the methods in their colours, "Date Options..." dark red, the
// radix chart's box with its calculation details, and a typed place looked up once, when the pair
// of place fields is left.
TEST_F(DynamicEntryStartTest, ColoursDetailsAndOnePlaceLookUp) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  test::CastThroughChartNew(*window_, {"Colour Client", "1 Jan 2000", "12:00", "GMT"});
  window_->Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  const QColor blue(0, 0, 128), purple(128, 0, 128), green(0, 128, 0), dark_red(128, 0, 0);
  const std::tuple<const char*, QPalette::ColorRole, QColor> colours[] = {
      {"cmbProgs", QPalette::Text, purple},         {"cmbDirns", QPalette::Text, green},
      {"cmbDirMethod", QPalette::Text, green},      {"CheckDyn1", QPalette::WindowText, blue},
      {"CheckDyn4", QPalette::WindowText, blue},    {"CheckDyn5", QPalette::WindowText, purple},
      {"CheckDyn6", QPalette::WindowText, purple},  {"CheckDyn7", QPalette::WindowText, green},
      {"DateOptionsButton", QPalette::ButtonText, dark_red}};
  for (const auto& [name, role, colour] : colours) {
    QWidget* w = dialog->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(w->palette().color(QPalette::Active, role), colour) << name;
  }
  EXPECT_EQ(dialog->findChild<QWidget*>("CheckDyn8")->palette().color(QPalette::WindowText),
            dialog->palette().color(QPalette::WindowText));

  // The radix chart's box: its description and the calculation details below it.
  auto* info = dialog->findChild<QLabel*>("Window1");
  ASSERT_NE(info, nullptr);
  const QString details = info->accessibleDescription();
  EXPECT_TRUE(details.contains("Colour Client")) << details.toStdString();
  EXPECT_TRUE(details.contains("Tropical")) << details.toStdString();
  EXPECT_TRUE(details.contains("Node")) << details.toStdString();

  // A place typed, Tab to Country, a country typed, Tab on: one look-up, after the country.
  dialog->show();
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, test::kWaitBoundMs));
  dialog->OptionReloc()->setChecked(true);
  // A look-up either opens the atlas's chooser or says the place was not found: both are counted.
  int atlas_windows = 0;
  SetAtlasModalRunner([&atlas_windows](QDialog&) {
    ++atlas_windows;
    return 0;
  });
  const std::size_t before = boxes_->shown.size();
  auto look_ups = [&] { return atlas_windows + static_cast<int>(boxes_->shown.size() - before); };
  QLineEdit* place = dialog->Placename()->lineEdit();
  place->setFocus();
  place->selectAll();
  QTest::keyClicks(place, "Nowhereville");
  QTest::keyClick(place, Qt::Key_Tab);
  ASSERT_TRUE(dialog->Country()->hasFocus());
  EXPECT_EQ(look_ups(), 0) << "moving to Country looks nothing up";
  dialog->Country()->selectAll();
  QTest::keyClicks(dialog->Country(), "Nowhere");
  QTest::keyClick(dialog->Country(), Qt::Key_Tab);
  EXPECT_FALSE(dialog->Country()->hasFocus());
  const int after_pair = look_ups();
  EXPECT_GE(after_pair, 1) << "leaving the pair looks the place up";
  // Once: going on through the fields asks nothing more.
  if (QWidget* next = QApplication::focusWidget()) QTest::keyClick(next, Qt::Key_Tab);
  EXPECT_EQ(look_ups(), after_pair);
  SetAtlasModalRunner({});
}

}  // namespace
}  // namespace hy
