// The life events editor on the real start-up with a fresh HALCYRA_HOME and the test atlas, driven
// as a user drives it: a place name typed over a remembered place that was picked earlier is looked
// up as typed at Save, and a look-up that finds nothing keeps the window open once.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "halcyra/app/ui/atlas_program_run_test.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/text_utils.h"
#include "tests/activate_window.h"
#include "tests/type_into.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

using test::Activate;
using test::TypeInto;

class FullLookFaultLifeEventsStartTest : public test::AtlasProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    AtlasProgramRunTest::TearDown();
  }
  // F2, then Life Events... in the entry window; `act` runs in the life events editor.
  void InLifeEvents(const std::function<void(LifeEventsEditor&)>& act) {
    bool seen = false;
    SetAtlasModalRunner([&](QDialog& dialog) {
      Activate(dialog);
      if (dialog.objectName() == "ChartEntry") {
        dialog.findChild<QPushButton*>("btnEvents")->click();
      } else if (auto* editor = qobject_cast<LifeEventsEditor*>(&dialog)) {
        seen = true;
        act(*editor);
      }
      const int result = dialog.result();
      if (dialog.isVisible()) dialog.reject();
      return result;
    });
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
    EXPECT_TRUE(seen) << "the life events editor did not open";
  }
  // A click as a hand gives it: the press, what it queued, the release.
  static void HandClick(QWidget* control) {
    ASSERT_NE(control, nullptr);
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    test::RunQueued();
    QTest::mouseRelease(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    test::RunQueued();
  }
};

// London picked from the remembered places with Auto Lookup off; then Qwzxy typed over it, Nowhere
// as its country, Auto Lookup ticked and the date changed. OK looks Qwzxy up, finds nothing and
// keeps the window with the typed place; the second OK saves what the fields show.
TEST_F(FullLookFaultLifeEventsStartTest, APlaceTypedOverAPickIsLookedUpAsTypedAtSave) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  // London kept as the default place is the first favourite, as "Keep London" leaves it.
  PlaceRecord london;
  london.Place = "London";
  london.Country = "Britain (UK)";
  london.Latitude = 51.5086f;
  london.Longitude = 0.1258f;
  london.Zone = {0.0f, "GMT"};
  london.PlaceZoneSource = kZoneSourceLookUpAgain;
  RememberPlace(london, kFavouritePlaces, 1);
  const std::vector<std::string> names = RememberedPlaceNames();
  ASSERT_NE(std::find(names.begin(), names.end(), "London"), names.end()) << "London is not remembered";
  bool open_after_first_ok = false, closed_after_second_ok = false;
  ChartDetails kept;
  InLifeEvents([&](LifeEventsEditor& d) {
    HandClick(d.findChild<QPushButton*>("btnAdd"));
    auto* automatic = d.findChild<QCheckBox*>("CheckAuto");
    auto* place = d.findChild<QComboBox*>("Placename");
    auto* country = d.findChild<QLineEdit*>("Country");
    auto* zone = d.findChild<QLineEdit*>("TimezoneEntry");
    HandClick(automatic);
    ASSERT_FALSE(automatic->isChecked());
    TypeInto(place, "London");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    test::RunQueued();
    ASSERT_GE(place->currentIndex(), 0) << "London typed was not taken from the list";
    const QString london_country = country->text();
    TypeInto(place, "Qwzxy");
    TypeInto(country, "Nowhere");
    HandClick(automatic);
    ASSERT_TRUE(automatic->isChecked());
    TypeInto(d.findChild<QLineEdit*>("ChartDate"), "17 Jul 1990");
    const QString zone_shown = zone->text();
    HandClick(d.findChild<QPushButton*>("OK_Command"));
    open_after_first_ok = d.isVisible();
    EXPECT_EQ(place->currentText(), "Qwzxy");
    EXPECT_EQ(country->text(), "Nowhere") << "was " << london_country.toStdString();
    EXPECT_EQ(zone->text(), zone_shown);
    HandClick(d.findChild<QPushButton*>("OK_Command"));
    closed_after_second_ok = test::WaitFor([&] { return !d.isVisible(); }, 10000);
    ASSERT_EQ(d.Events().size(), 1u);
    kept = d.Events()[0].Details;
  });
  EXPECT_TRUE(open_after_first_ok) << "Save did not stop on a place that no look-up finds";
  EXPECT_TRUE(closed_after_second_ok) << "the second OK did not save";
  EXPECT_EQ(TrimBlanks(kept.Place), "Qwzxy");
  EXPECT_EQ(TrimBlanks(kept.Country), "Nowhere");
}

}  // namespace
}  // namespace hy
