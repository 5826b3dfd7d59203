// The search's Location and Settings place list, the Preferences' station boxes and an empty
// ephemeris folder, on the real start-up with a fresh HALCYRA_HOME, driven as a user drives them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/search_dialog.h"
#include "platform/atlas/atlas_fixture.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookBPlacesStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetPreferencesModalRunner({});
    DestroySearchDialog();
    ResetSearchState();
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
  void Start(bool with_atlas) {
    if (with_atlas) {
      std::string error;
      const std::string& atlas = atlas::SharedFixtureAtlas(&error);
      ASSERT_FALSE(atlas.empty()) << error;
      ResetAtlasBindingForTests(atlas);
    }
    ASSERT_TRUE(StartInstalled());
  }
  static void ShowActive(QWidget& w) {
    w.show();
    w.raise();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, test::kWaitBoundMs));
  }
};

// Places looked up in Paris and in Springfield, Illinois, as the entry windows look them up; then
// Shift+F6, "..." beside Location and Settings, Specify my own: the Place list holds the remembered
// places, and choosing Paris fills the country, coordinates and zone; OK keeps them for the search.
TEST_F(FullLookBPlacesStartTest, TheSearchPlaceListHoldsTheRememberedPlacesAndAChoiceFillsTheFields) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  for (const auto& [place, country] : {std::pair{"Paris", "France"}, std::pair{"Springfield", "Illinois"}}) {
    EntryPlaceFields looked;
    looked.Placename = place;
    looked.Country = country;
    looked.ChartDate = "1 Jan 2026";
    looked.ChartTime = "12:00";
    bool found = false;
    LookupPlaceOnEntryFields(looked, found);
    ASSERT_TRUE(found) << place;
  }
  const std::vector<std::string> remembered = RememberedPlaceNames();

  window_->Action("mnuElectionalSearch")->trigger();
  ASSERT_TRUE(SearchDialogLoaded());
  int shown = 0;
  SetAtlasModalRunner([&](QDialog& d) {
    if (d.objectName() != "frmSearchSettings") return 0;
    ++shown;
    ShowActive(d);
    d.findChild<QAbstractButton*>("optBaseSettings1")->click();
    auto* list = d.findChild<QComboBox*>("Placename");
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i) names.push_back(list->itemText(i).toStdString());
    EXPECT_EQ(names, remembered);
    const int paris = list->findText("Paris");
    EXPECT_GE(paris, 0);
    if (paris < 0) return 0;
    list->setCurrentIndex(paris);
    emit list->activated(paris);
    EXPECT_EQ(list->currentText().toStdString(), "Paris");
    EXPECT_EQ(d.findChild<QLineEdit*>("Country")->text().toStdString(), "France");
    // The atlas's Paris, to the second.
    EXPECT_TRUE(d.findChild<QLineEdit*>("Latitude")->text().startsWith(QString::fromUtf8("48°N51'")))
        << d.findChild<QLineEdit*>("Latitude")->text().toStdString();
    EXPECT_TRUE(d.findChild<QLineEdit*>("Longitude")->text().startsWith(QString::fromUtf8("002°E20'")))
        << d.findChild<QLineEdit*>("Longitude")->text().toStdString();
    // Today's zone at Paris: Central European time or its summer time.
    EXPECT_TRUE(d.findChild<QLineEdit*>("TimezoneEntry")->text().startsWith("CE"))
        << d.findChild<QLineEdit*>("TimezoneEntry")->text().toStdString();
    for (auto* b : d.findChildren<QPushButton*>())
      if (b->objectName() == "btnOK") b->click();
    return d.result();
  });
  TheSearchDialog().findChild<QPushButton*>("btnSettings")->click();
  SetAtlasModalRunner({});
  EXPECT_EQ(shown, 1);
  const SearchSettings& kept = TheElectionalRequest().Settings;
  EXPECT_EQ(TrimBlanks(kept.Placename), "Paris");
  EXPECT_EQ(TrimBlanks(kept.Country), "France");
  EXPECT_NEAR(kept.Lati, 48.85, 0.01);
  EXPECT_NEAR(kept.Longi, -2.35, 0.01);
}

// Preferences, Stations: a click into either orb box selects its whole text, so that typing
// replaces it.
TEST_F(FullLookBPlacesStartTest, AClickIntoAStationBoxSelectsItsWholeText) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  bool walked = false;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    walked = true;
    d.SelectTab(PreferencesDialog::kStations);
    ShowActive(d);
    for (int option : {1, 2}) {
      SCOPED_TRACE(option);
      d.optStations->button(option)->click();
      QLineEdit* box = option == 1 ? d.txtStationDegs : d.txtStationSpeed;
      ASSERT_TRUE(box->isEnabled());
      ASSERT_FALSE(box->text().trimmed().isEmpty());
      QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 4, box->height() / 2));
      QTest::qWait(20);
      EXPECT_TRUE(box->hasFocus());
      EXPECT_EQ(box->selectedText().trimmed(), box->text().trimmed());
    }
    d.CancelClicked();
  });
  window_->Action("mnuPrefs")->trigger();
  EXPECT_TRUE(walked);
}

// Preferences, Ephemerides, Browse..., an empty folder: the ephemeris's own message for missing
// files (title "Halcyra"), no box of the window's own words; the folder is refused and the one in
// force before stays, with nothing more said.
TEST_F(FullLookBPlacesStartTest, AnEmptyEphemerisFolderBringsTheEphemerisMessageAndIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  const std::string empty = home() + "empty ephemeris";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(empty)));
  const std::string before = SwissEphState().Path;
  bool walked = false;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    walked = true;
    d.SelectTab(PreferencesDialog::kEphemerides);
    boxes_->shown.clear();
    d.ChooseEphemerisFolder(empty);
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_EQ(boxes_->shown[0].title, "Halcyra");
    EXPECT_EQ(boxes_->shown[0].prompt.rfind("Swiss Ephemeris file/s missing or incorrectly installed.\n\n", 0), 0u)
        << boxes_->shown[0].prompt;
    EXPECT_EQ(d.lblSwissEph->text().toStdString(), FolderPath(kFolderSwissEph));
    d.CancelClicked();
  });
  window_->Action("mnuPrefs")->trigger();
  EXPECT_TRUE(walked);
  EXPECT_EQ(SwissEphState().Path, before);
  EXPECT_NE(ReadIniString("Halcyra", "SwissEphemPath", ""), empty + "/");
}

}  // namespace
}  // namespace hy
