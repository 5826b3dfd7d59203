// Preferences > Places as a user meets it on a fresh home: a place added with Add..., through the
// atlas or through the place files, becomes the second favourite.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/program/main_settings.h"
#include "platform/atlas/atlas_fixture.h"

namespace hy {
namespace {

class PreferencesStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetPreferencesModalRunner({});
    SetAtlasModalRunner({});
    ResetAtlasBindingForTests();
    test::ProgramRunTest::TearDown();
  }
  void Start(bool with_atlas) {
    if (with_atlas) {
      std::string error;
      const std::string& atlas = atlas::SharedFixtureAtlas(&error);
      ASSERT_FALSE(atlas.empty()) << error;
      ResetAtlasBindingForTests(atlas);
    }
    ResetRememberedPlaces();  // a fresh home: no favourites kept from an earlier run in this process
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_->close();  // the shut-down, as closing the program does
    window_.reset();
    ResetProgramRun();
    Start(false);
  }
  // Preferences > Edit Settings..., handed to `act` while it is open; Cancel after unless `act`
  // closed it.
  void InPreferences(const std::function<void(PreferencesDialog&)>& act) {
    bool shown = false;
    SetPreferencesModalRunner([&](PreferencesDialog& d) {
      shown = true;
      act(d);
      if (d.isVisible()) d.cancel->click();
    });
    window_->Action("mnuPrefs")->trigger();
    SetPreferencesModalRunner({});
    EXPECT_TRUE(shown) << "Preferences did not open";
  }
  static std::vector<std::string> Lines(PreferencesDialog& d) {
    std::vector<std::string> lines;
    for (QLineEdit* e : d.CompText) lines.push_back(e->text().toStdString());
    return lines;
  }
  static std::vector<std::string> Favourites(PreferencesDialog& d) {
    std::vector<std::string> lines;
    for (int i = 0; i < d.lstFavPlaces->count(); ++i) lines.push_back(d.lstFavPlaces->item(i)->text().toStdString());
    return lines;
  }
};

// Places > Add..., the place looked up and Select: it stands second, after the default place, in the
// tab's list and in the favourites kept for the run.
class LastDeparturesBFavouritePlaceStartTest : public PreferencesStartTest,
                                               public ::testing::WithParamInterface<bool> {};

TEST_P(LastDeparturesBFavouritePlaceStartTest, ThePlacePickedBecomesTheSecondFavourite) {
  const bool with_atlas = GetParam();
  Start(with_atlas);
  const std::string picked = with_atlas ? "Paris, France" : "Hobart, TAS";
  bool looked_up = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (auto* atlas = dynamic_cast<AtlasLookupDialog*>(&dialog)) {
      atlas->PlaceBox()->setText("Paris, France");
      atlas->btnLookup_Click();
      looked_up = atlas->LabelText("City") == "Paris";
      atlas->findChild<QPushButton*>("ExitButton")->click();
    } else if (auto* places = dynamic_cast<PlaceDatabaseDialog*>(&dialog)) {
      places->show();  // the place file is listed as the window comes up
      QApplication::processEvents();
      QTreeWidget* list = places->Places;
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0).trimmed() != "Hobart") continue;
        list->setCurrentItem(list->topLevelItem(i), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        looked_up = true;
      }
      places->SelectClicked();
    } else {
      ADD_FAILURE() << "Add... opened " << dialog.objectName().toStdString();
    }
    return 0;
  });
  InPreferences([&](PreferencesDialog& d) {
    d.optAtlas->button(with_atlas ? 1 : 0)->click();
    const std::vector<std::string> before = Favourites(d);
    ASSERT_EQ(before.size(), 1u);
    d.btnAddFavPlace->click();
    EXPECT_TRUE(looked_up);
    const std::vector<std::string> after = Favourites(d);
    ASSERT_EQ(after.size(), 2u) << "the favourites hold only " << (after.empty() ? "" : after[0]);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], picked);
    d.ok->click();
  });
  SetAtlasModalRunner({});
  const RememberedPlaceLists& lists = RememberedPlaces();
  ASSERT_EQ(lists.Count[kFavouritePlaces], 2);
  EXPECT_EQ(TrimBlanks(lists.Places[kFavouritePlaces][1].Place), picked.substr(0, picked.find(',')));
}

INSTANTIATE_TEST_SUITE_P(Routes, LastDeparturesBFavouritePlaceStartTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ThroughTheAtlas" : "ThroughThePlaceFiles");
                         });

}  // namespace
}  // namespace hy
