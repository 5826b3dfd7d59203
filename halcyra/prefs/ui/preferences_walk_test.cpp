// The preferences dialog in the running program: opened from the place panel, Edit Settings and
// the toolbar; OK hands the settings to the program, Cancel leaves them as they were (what the Places
// tab did took effect when the user acted).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "halcyra/program/main_settings.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/void_of_course.h"
#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/chartfiles/ui/email_options_dialog.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/prefs/prefs_values.h"
#include "platform/ui/typed_number_box.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include <QRadioButton>

namespace hy {
namespace {

class PreferencesWalkTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    test::ProgramRunTest::SetUp();
    InstallChartPages();  // the View menu pages are chosen in the page browser
    InstallPreferences();
  }
  void TearDown() override {
    SetPreferencesModalRunner({});
    SetPreferencesCommand({});
    test::ProgramRunTest::TearDown();
  }
  void Start() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  static std::string Stored(const std::string& key) { return ReadIniString("Halcyra", key, "<none>"); }
  static void ClickPanel(QLabel* panel) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), panel->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &release);
  }
};

TEST_F(PreferencesWalkTest, AUserChangesTheDefaultPlaceAndTheCalculationOptions) {
  Start();
  MainWindow& w = *window_;
  ASSERT_TRUE(w.Action("mnuPrefs")->isEnabled());
  ASSERT_TRUE(w.Bars()->Button(19));
  EXPECT_TRUE(w.Bars()->Button(19)->isEnabled());
  ASSERT_EQ(RememberedPlaces().Count[kFavouritePlaces], 1);  // the default place only

  // The place panel opens the Places tab. Add... picks Perth in the place files; Set as Default;
  // every tab is looked at on the way; OK.
  bool walked = false;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    EXPECT_EQ(d.CurrentTab(), PreferencesDialog::kPlaces);
    EXPECT_EQ(d.lblDefPlace->text().toStdString(), "Adelaide, Australia");
    // Places come from the program's own place files rather than the atlas.
    EXPECT_EQ(d.optAtlas->checkedId(), 1);
    EXPECT_FALSE(d.btnAtlasRefresh->isEnabled());
    d.optAtlas->button(0)->click();
    EXPECT_EQ(d.lblAtlasInfo->text().toStdString(), "Halcyra");
    EXPECT_TRUE(d.btnAtlasRefresh->isEnabled());
    SetAtlasModalRunner([](QDialog& dialog) {
      auto& places = dynamic_cast<PlaceDatabaseDialog&>(dialog);
      places.show();  // as the modal showing does: the list answers clicks from then on
      for (int i = 0; i < places.Places->topLevelItemCount(); ++i) {
        if (places.Places->topLevelItem(i)->text(0) == "Perth") {
          places.Places->setCurrentItem(places.Places->topLevelItem(i), 0,
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
      }
      places.SelectClicked();
      return 0;
    });
    d.btnAddFavPlace->click();
    SetAtlasModalRunner({});
    ASSERT_EQ(d.lstFavPlaces->count(), 2);
    EXPECT_EQ(d.lstFavPlaces->item(1)->text().toStdString(), "Perth, WA");
    // The list is rebuilt with the default place selected; the user picks the new line.
    EXPECT_EQ(d.lstFavPlaces->currentRow(), 0);
    d.lstFavPlaces->setCurrentRow(1);
    d.btnSetDefPlace->click();
    EXPECT_EQ(d.lstFavPlaces->item(0)->text().toStdString(), "Perth, WA");
    EXPECT_EQ(d.lblDefPlace->text().toStdString(), "Perth, WA");
    // The first line is the default place and cannot go.
    d.lstFavPlaces->setCurrentRow(0);
    d.btnDelPlace->click();
    ASSERT_FALSE(boxes_->shown.empty());
    EXPECT_EQ(boxes_->shown.back().title, "Halcyra");
    EXPECT_EQ(d.lstFavPlaces->count(), 2);
    d.show();  // as the modal showing does, for the pictures
    for (int i = 0; i < d.tabs->count(); ++i) {
      d.tabs->setCurrentIndex(i);
      test::Screenshot(d, ("preferences-" + d.tabs->tabText(i).replace('/', '-').replace(' ', '-').toLower().toStdString() + ".png").c_str());
    }
    d.SelectTab(PreferencesDialog::kPlaces);
    d.ok->click();
    walked = true;
  });
  ClickPanel(w.Bars()->PanelNow(6));
  ASSERT_TRUE(walked);

  // Used at once: the panels, new charts' default place, the settings file and the favourites.
  EXPECT_EQ(w.Bars()->PanelNow(6)->text().toStdString(), "Perth, WA");
  EXPECT_EQ(w.Bars()->PanelNow(5)->text().toStdString(), "AWST -8:00");
  EXPECT_EQ(DriverOptions().DefaultPlace.Place, "Perth");
  EXPECT_EQ(Stored("Place"), "Perth");
  EXPECT_EQ(Stored("TimeZone"), "AWST -8:00");
  EXPECT_EQ(RememberedPlaces().Places[kFavouritePlaces][1].Place, "Adelaide");
  EXPECT_FALSE(MainSettings().UseAtlas);
  EXPECT_FALSE(AtlasBinding().UseAtlas);

  // Edit Settings opens on the tab shown last. Mean node and Koch houses, then Cancel: nothing
  // changes, in memory or in the file.
  const int house = MainSettings().HouseSystem;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    EXPECT_EQ(d.CurrentTab(), PreferencesDialog::kPlaces);
    d.SelectTab(PreferencesDialog::kCalculations);
    d.optNode->button(1)->click();
    d.lstHouses->setCurrentRow(house == 1 ? 2 : 0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &escape);
  });
  w.Action("mnuPrefs")->trigger();
  EXPECT_TRUE(MainSettings().TrueNode);
  EXPECT_TRUE(CalcOptions().TrueNodeFlag);
  EXPECT_EQ(MainSettings().HouseSystem, house);

  // Toolbar button 19: the dialog shows what it showed when Cancel hid it (the abandoned mean node),
  // though the settings kept nothing; the changes made now reach the calculation options on OK.
  // Only the dialog's own keys are written at once.
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    EXPECT_EQ(d.CurrentTab(), PreferencesDialog::kCalculations);
    EXPECT_EQ(d.optNode->checkedId(), 1);
    d.optNode->button(1)->click();
    d.lstHouses->setCurrentRow(6);  // the seventh house system
    d.chkTZLookup->setChecked(false);
    d.optVoC->button(2)->click();  // Lilly
    d.ok->click();
  });
  VoidOfCourseType() = 0;
  w.Bars()->Button(19)->trigger();
  // The void-of-course rule is in force at once, for the chart search's condition too.
  EXPECT_EQ(MainSettings().VoidOfCourseType, 2);
  EXPECT_EQ(VoidOfCourseType(), 2);
  EXPECT_FALSE(MainSettings().TrueNode);
  EXPECT_FALSE(CalcOptions().TrueNodeFlag);
  EXPECT_EQ(MainSettings().HouseSystem, 7);
  EXPECT_EQ(DriverOptions().HouseSystem, 7);
  EXPECT_EQ(Stored("AutoTimezone"), "0");
  EXPECT_EQ(Stored("TrueNode"), "<none>");  // written by Save Settings, not by OK

  // The settings panel's Zodiac entry opens the Zodiac tab; a sidereal zodiac shows in the panel.
  EXPECT_EQ(w.Bars()->SettingValue(8)->text().toStdString(), "Tropical");
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    EXPECT_EQ(d.CurrentTab(), PreferencesDialog::kZodiac);
    d.optZodType->button(1)->click();
    for (int i = 0; i < d.lstZodiac->count(); ++i) {
      if (d.lstZodiac->item(i)->text() == "Lahiri") d.lstZodiac->setCurrentRow(i);
    }
    d.ok->click();
  });
  ClickPanel(w.Bars()->SettingValue(8));
  EXPECT_EQ(CalcOptions().Ayanamsa, 3);
  EXPECT_EQ(w.Bars()->SettingValue(8)->text().toStdString(), "Lahiri");
}

TEST_F(PreferencesWalkTest, CancelKeepsWhatThePlacesTabDidAndTheTabsKeepTheirRules) {
  Start();
  MainWindow& w = *window_;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    // Stations: a distance above 10 degrees is held at 10, a negative speed turns positive.
    d.SelectTab(PreferencesDialog::kStations);
    d.txtStationDegs->setText("12");
    Q_EMIT d.txtStationDegs->editingFinished();
    d.txtStationSpeed->setText("-3");
    Q_EMIT d.txtStationSpeed->editingFinished();
    EXPECT_EQ(d.txtStationDegs->text().toStdString(), FormatDeclination(10.0, false));
    EXPECT_EQ(d.txtStationSpeed->text().toStdString(), FormatDeclination(3.0, false));
    d.optStations->button(1)->click();
    EXPECT_TRUE(d.txtStationDegs->isEnabled());
    EXPECT_FALSE(d.txtStationSpeed->isEnabled());
    // Ctrl+Tab from the last tab selects the first.
    d.tabs->setCurrentIndex(d.tabs->count() - 1);
    QKeyEvent ctrl_tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(&d, &ctrl_tab);
    EXPECT_EQ(d.CurrentTab(), PreferencesDialog::kCalculations);
    // Zodiac: tropical and draconic are never listed; the user value is last and alone editable.
    d.SelectTab(PreferencesDialog::kZodiac);
    for (int i = 0; i < d.lstZodiac->count(); ++i) {
      const int code = d.lstZodiac->item(i)->data(Qt::UserRole).toInt();
      EXPECT_TRUE(code != 1 && code != 9) << code;
    }
    d.optZodType->button(1)->click();
    d.lstZodiac->setCurrentRow(d.lstZodiac->count() - 1);
    EXPECT_TRUE(d.cmbUserZodiac->isEnabled());
    d.lstZodiac->setCurrentRow(0);
    EXPECT_FALSE(d.cmbUserZodiac->isEnabled());
    // Charts: Edit Options... opens the chart e-mail options; closing them keeps the options.
    d.SelectTab(PreferencesDialog::kCharts);
    const EmailOptionsRecord options = EmailOptions();
    bool email_shown = false;
    QTimer::singleShot(0, [&] {
      auto* window = dynamic_cast<EmailOptionsDialog*>(QApplication::activeModalWidget());
      email_shown = window != nullptr;
      if (window) window->reject();
    });
    d.btnEmailOptions->click();
    EXPECT_TRUE(email_shown);
    EXPECT_EQ(EmailOptions().Attach, options.Attach);
    // View Menu: each line gives its page's file name; Reset to Defaults, then Cancel keeps the pages.
    d.SelectTab(PreferencesDialog::kViewMenu);
    ASSERT_EQ(d.lstViewMenu->topLevelItemCount(), 10);
    EXPECT_EQ(d.lstViewMenu->topLevelItem(5)->text(0).toStdString(), "BiWheel");
    EXPECT_EQ(d.lstViewMenu->topLevelItem(5)->text(1).toStdString(), "bi.pag");
    d.btnResetView->click();
    // Places: a favourite added and made the default place, then Cancel: both took effect at once.
    d.SelectTab(PreferencesDialog::kPlaces);
    SetAtlasModalRunner([](QDialog&) {
      PlaceRecord darwin;
      darwin.Place = "Darwin";
      darwin.Country = "NT";
      RememberPlace(darwin, kFavouritePlaces, 2);
      return 0;
    });
    d.btnAddFavPlace->click();
    SetAtlasModalRunner({});
    ASSERT_EQ(d.lstFavPlaces->currentRow(), 0);
    d.lstFavPlaces->setCurrentRow(1);
    d.btnSetDefPlace->click();
    EXPECT_EQ(DefaultPlace().Place, "Darwin");
    d.cancel->click();
  });
  w.Action("mnuPrefs")->trigger();
  EXPECT_EQ(TrimBlanks(DefaultPlace().Place), "Darwin");
  EXPECT_EQ(Stored("Place"), "Darwin");
  // The favourites' file holds the new default place first and Adelaide after it.
  const RememberedPlaceLists shown = RememberedPlaces();
  ResetRememberedPlaces();
  ASSERT_TRUE(LoadSavePlaceList(kFavouritePlaces, false));
  EXPECT_EQ(RememberedPlaces().Count[kFavouritePlaces], shown.Count[kFavouritePlaces]);
  EXPECT_EQ(TrimBlanks(RememberedPlaces().Places[kFavouritePlaces][0].Place), "Darwin");
  EXPECT_EQ(TrimBlanks(RememberedPlaces().Places[kFavouritePlaces][1].Place), "Adelaide");
  EXPECT_DOUBLE_EQ(MainSettings().StationAngleOrbDegs, 0.033334);
}

// The first century box's rule runs as the user types: 1930 shows 2029 beside it at once, and 3000
// turns into 0 with 99 beside it, before the box is left.
TEST_F(PreferencesWalkTest, TheCenturyWindowFollowsEachKey) {
  Start();
  bool walked = false;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    walked = true;
    d.SelectTab(PreferencesDialog::kDates);
    auto* typed = d.txtDefCentury->findChild<QLineEdit*>();
    ASSERT_NE(typed, nullptr);
    typed->selectAll();
    QTest::keyClicks(typed, "1930");
    EXPECT_EQ(d.lblDefCenturyEnd->text().toStdString(), "2029");
    typed->selectAll();
    QTest::keyClicks(typed, "3000");
    EXPECT_EQ(typed->text().toStdString(), "0");
    EXPECT_EQ(d.lblDefCenturyEnd->text().toStdString(), "99");
    d.cancel->click();
  });
  window_->Action("mnuPrefs")->trigger();
  EXPECT_TRUE(walked);
}

TEST(PrefsValuesTest, StationOrbsAndRecentValues) {
  struct Case {
    double orb;
    int days, hours;
  };
  for (const Case& c : {Case{1.25, 1, 6}, Case{1.0, 1, 0}, Case{0.5, 0, 12}, Case{2.9999999, 3, 0}}) {
    int days = -1, hours = -1;
    SplitStationDays(c.orb, days, hours);
    EXPECT_EQ(days, c.days) << c.orb;
    EXPECT_EQ(hours, c.hours) << c.orb;
  }
  EXPECT_EQ(StationRatioPercent(0.75), 1);
  EXPECT_EQ(StationRatioPercent(0.03), 3);
  EXPECT_EQ(StationRatioPercent(0.5), 50);
  EXPECT_EQ(StationRatioPercent(0.0), 1);
}

TEST_F(PreferencesWalkTest, RecentRatesThePointOrderAndTheEphemerisFolderReachTheProgram) {
  Start();
  // An ephemeris folder of the user's own, and one without ephemeris files.
  const std::string source = "/usr/share/libswe/ephe/";
  const std::string own = home() + "/my ephemeris";
  const std::string empty = home() + "/not ephemeris";
  const std::string damaged = home() + "/damaged ephemeris";
  QDir().mkpath(QString::fromStdString(damaged));
  for (const char* file : {"sepl_18.se1", "semo_18.se1", "seas_18.se1"}) {
    WriteFile("damaged ephemeris/" + std::string(file), "junk\n");
  }
  QDir().mkpath(QString::fromStdString(own));
  QDir().mkpath(QString::fromStdString(empty));
  for (const char* file : {"sepl_18.se1", "semo_18.se1", "seas_18.se1"}) {
    ASSERT_TRUE(QFile::copy(QString::fromStdString(source + file), QString::fromStdString(own + "/" + file))) << file;
  }
  std::string dual_page;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    d.SelectTab(PreferencesDialog::kProgsDirns);
    for (const char* rate : {"0.5", "0.25", "0.5"}) {
      d.cmbUserProgRate->setEditText(rate);
      Q_EMIT d.cmbUserProgRate->lineEdit()->editingFinished();
    }
    ASSERT_EQ(d.cmbUserProgRate->count(), 2);
    EXPECT_EQ(d.cmbUserProgRate->itemText(0).toStdString(), "0.5");
    EXPECT_EQ(d.cmbUserProgRate->itemText(1).toStdString(), "0.25");
    // Points: the first cannot go up, the last cannot go down; the second goes first.
    d.SelectTab(PreferencesDialog::kPoints);
    const int count = d.lstPoints->count();
    ASSERT_EQ(count, NumPoints());
    d.lstPoints->setCurrentRow(0);
    d.btnPointsUp->click();
    d.lstPoints->setCurrentRow(count - 1);
    d.btnPointsDown->click();
    EXPECT_EQ(d.lstPoints->item(count - 1)->data(Qt::UserRole).toInt(), count);
    d.lstPoints->setCurrentRow(1);
    d.btnPointsUp->click();
    EXPECT_EQ(d.lstPoints->currentRow(), 0);
    EXPECT_EQ(d.lstPoints->item(0)->data(Qt::UserRole).toInt(), 2);
    // Ephemerides: a folder without the files is refused after the ephemeris's own message; one
    // with them is shown.
    d.SelectTab(PreferencesDialog::kEphemerides);
    const std::size_t shown = boxes_->shown.size();
    d.ChooseEphemerisFolder(empty);
    ASSERT_EQ(boxes_->shown.size(), shown + 1);
    EXPECT_EQ(boxes_->shown[shown].title, "Halcyra");
    EXPECT_EQ(boxes_->shown[shown].prompt.rfind("Swiss Ephemeris file/s missing or incorrectly installed.", 0), 0u);
    EXPECT_EQ(d.lblSwissEph->text().toStdString(), FolderPath(kFolderSwissEph));
    // Files that are there but damaged are named in a message; the folder in force stays.
    d.ChooseEphemerisFolder(damaged);
    EXPECT_GT(boxes_->shown.size(), shown + 1);
    EXPECT_EQ(d.lblSwissEph->text().toStdString(), FolderPath(kFolderSwissEph));
    EXPECT_NE(Stored("SwissEphemPath"), damaged + "/");
    d.ChooseEphemerisFolder(own + "/");
    EXPECT_EQ(d.lblSwissEph->text().toStdString(), own);
    // View Menu: Select... opens the page browser for two-chart pages; the page picked there
    // becomes the Dual Wheels page.
    d.SelectTab(PreferencesDialog::kViewMenu);
    d.lstViewMenu->setCurrentItem(d.lstViewMenu->topLevelItem(4));
    bool browsed = false;
    QTimer::singleShot(0, [&] {
      auto* browser = dynamic_cast<PageBrowser*>(QApplication::activeModalWidget());
      browsed = browser != nullptr;
      if (!browser) return;
      browser->SelectItem(2);
      browser->Ok();
    });
    d.cmdSelPage->click();
    EXPECT_TRUE(browsed);
    dual_page = PageBrowserStatus().Result;
    EXPECT_FALSE(dual_page.empty());
    EXPECT_EQ(d.lstViewMenu->topLevelItem(4)->toolTip(1).toStdString(), dual_page);
    // Hiding the compliments greys their lines.
    d.chkCompliments->setChecked(true);
    EXPECT_FALSE(d.CompText[0]->isEnabled());
    d.ok->click();
  });
  window_->Action("mnuPrefs")->trigger();
  EXPECT_DOUBLE_EQ(MainSettings().UserProgRate, 0.5);
  const std::vector<double> stored = ReadValueHistory(ValueHistory::kProgRate);
  EXPECT_DOUBLE_EQ(stored[0], 0.5);
  EXPECT_DOUBLE_EQ(stored[1], 0.25);
  EXPECT_DOUBLE_EQ(stored[2], -999.0);
  EXPECT_EQ(MapPointIndex(1), 2);
  EXPECT_EQ(MapPointIndex(2), 1);
  EXPECT_EQ(MapPointIndex(3), 3);
  EXPECT_FALSE(MainSettings().DoCompliments);
  EXPECT_EQ(Stored("DoCompliments"), "0");
  EXPECT_EQ(Stored("SwissEphemPath"), own + "/");
  EXPECT_EQ(ViewMenuPage(5), ViewPageFiles()[5]);
  EXPECT_EQ(ViewMenuPage(4), dual_page);
  EXPECT_EQ(MainSettings().ViewMenuPages[4], dual_page);

  // Reports > Word Processor Options opens the Interps tab; a chosen program is kept.
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    EXPECT_EQ(d.CurrentTab(), PreferencesDialog::kInterps);
    EXPECT_FALSE(d.txtWP->isEnabled());
    d.optWP->button(1)->click();
    EXPECT_TRUE(d.txtWP->isEnabled());
    d.txtWP->setText("/usr/bin/My Writer");
    d.ok->click();
  });
  ASSERT_TRUE(window_->Action("InterpsWP")->isEnabled());
  window_->Action("InterpsWP")->trigger();
  EXPECT_FALSE(MainSettings().UseDefaultWP);
  EXPECT_EQ(Stored("WordProcessor"), "/usr/bin/My Writer");
  EXPECT_EQ(Stored("UseDefaultWP"), "0");
  EXPECT_EQ(CalcOptions().SwissEphemPath, own + "/");
  EXPECT_EQ(SwissEphState().Path, own);
}

TEST_F(PreferencesWalkTest, TheGlyphsTabAndTheStartUpTask) {
  Start();
  MainWindow& w = *window_;
  // A task list of the user's, saved in the Tasks folder.
  ClearTaskList();
  TaskList().Header.Title = "Morning";
  TaskList().Header.Description = "The charts of the day";
  const std::string task = FolderPath(kFolderTasks) + "morning.tsk";
  ASSERT_TRUE(WriteTaskFile(task));
  ClearTaskList();
  TaskList().Header.Title = "In use";
  const GlyphOptions& pluto = Glyphs().PlutoOptions();
  ASSERT_EQ(pluto.which(), 1);
  ASSERT_NE(pluto.Alternate(2), pluto.Alternate(1));

  SetPreferencesModalRunner([&task](PreferencesDialog& d) {
    d.SelectTab(PreferencesDialog::kGlyphs);
    EXPECT_TRUE(d.optGlyph[0]->isChecked());
    EXPECT_EQ(d.optGlyph[1]->text(), GlyphText(Glyphs().PlutoOptions().Alternate(2)));
    test::Screenshot(d, "prefs_glyphs.png");
    d.optGlyph[1]->click();
    d.SelectTab(PreferencesDialog::kAutoRun);
    EXPECT_EQ(d.lblAutoTaskDesc->text(), "None selected");
    d.ChooseAutoTask(task);
    EXPECT_EQ(d.lblAutoTask->text(), "morning.tsk");
    EXPECT_EQ(d.lblAutoTaskDesc->text(), "Morning\nThe charts of the day");
    test::Screenshot(d, "prefs_autorun.png");
    d.ok->click();
  });
  w.Action("mnuPrefs")->trigger();
  EXPECT_EQ(TaskList().Header.Title, "In use");  // the list in use is left alone
  EXPECT_EQ(ReadIniString("Assistant", "AutoFile", ""), task);
  EXPECT_EQ(Glyphs().PlutoOptions().which(), 2);
  EXPECT_NE(Stored("PlutoGlyph"), "<none>");
  EXPECT_EQ(Stored("UranusGlyph"), "<none>");  // unchanged choices write nothing
  // The wheels take the point's glyph from here.
  EXPECT_EQ(Glyphs().Point(12), Glyphs().PlutoOptions().Alternate(2));

  // Opened again: the task is shown; Clear and OK empty the setting.
  SetPreferencesModalRunner([](PreferencesDialog& d) {
    EXPECT_EQ(d.lblAutoTask->text(), "morning.tsk");
    EXPECT_TRUE(d.optGlyph[1]->isChecked());
    d.btnTaskClear->click();
    d.ok->click();
  });
  w.Action("mnuPrefs")->trigger();
  EXPECT_EQ(ReadIniString("Assistant", "AutoFile", "<none>"), "");
}

}  // namespace
}  // namespace hy
