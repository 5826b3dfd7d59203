// Preferences > Compliments as a user meets it on a fresh home: the maker's credit until the user
// writes lines of their own, and again when they empty all six.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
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

class LastDeparturesBComplimentsStartTest : public PreferencesStartTest {};

TEST_F(LastDeparturesBComplimentsStartTest, TheMakersCreditStandsUntilTheUserWritesALine) {
  Start(false);
  const std::vector<std::string> credit = {"Compliments of:-", "Corvanth Inc.", "Creators of Halcyra",
                                           "www.halcyra.org", "", ""};
  InPreferences([&](PreferencesDialog& d) { EXPECT_EQ(Lines(d), credit); });
  // What a chart page writes under its compliments caption.
  EXPECT_EQ(ComplimentsTextLines(),
            (std::vector<std::string>{"Compliments of:-", "Corvanth Inc.", "Creators of Halcyra", "www.halcyra.org"}));

  // The user's own line: the others stay as written (empty), across a restart.
  InPreferences([&](PreferencesDialog& d) {
    for (QLineEdit* e : d.CompText) e->clear();
    d.CompText[1]->setText("Jo Smith, Astrologer");
    d.ok->click();
  });
  Restart();
  InPreferences([&](PreferencesDialog& d) {
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"", "Jo Smith, Astrologer", "", "", "", ""}));
    // All six emptied and kept: the six keys are in the file, empty, and the credit comes back.
    for (QLineEdit* e : d.CompText) e->clear();
    d.ok->click();
  });
  Restart();
  InPreferences([&](PreferencesDialog& d) { EXPECT_EQ(Lines(d), credit); });
}

}  // namespace
}  // namespace hy
