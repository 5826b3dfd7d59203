// Rows of the life events editor, the column chooser and the derived-chart dialog held in the
// running program with a fresh HALCYRA_HOME and the test atlas, driven as a user drives them: a
// typed zone stays when the country is left or Now is pressed, a place chosen in the atlas says
// so, Now's description is no name until the field is left; the column chooser opens with no line
// chosen; a moment typed in the derived-chart dialog is there when it is shown again.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <string>

#include "halcyra/app/ui/atlas_program_run_test.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "tests/activate_window.h"
#include "tests/type_into.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

using test::Activate;
using test::TypeInto;

class FullLookARowDepartures : public test::AtlasProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    AtlasProgramRunTest::TearDown();
  }
  // F2, Life Events..., Add New; `act` runs in the life events editor. The atlas window, when the
  // editor opens it, is answered by `atlas`.
  void InNewLifeEvent(const std::function<void(LifeEventsEditor&)>& act,
                      const std::function<void(AtlasLookupDialog&)>& atlas = {}) {
    bool seen = false;
    SetAtlasModalRunner([&](QDialog& dialog) {
      if (auto* lookup = qobject_cast<AtlasLookupDialog*>(&dialog)) {
        if (atlas) atlas(*lookup);
        if (lookup->isVisible()) lookup->hide();
        return 0;
      }
      Activate(dialog);
      if (dialog.objectName() == "ChartEntry") {
        dialog.findChild<QPushButton*>("btnEvents")->click();
      } else if (auto* editor = qobject_cast<LifeEventsEditor*>(&dialog)) {
        seen = true;
        HandClick(editor->findChild<QPushButton*>("btnAdd"));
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

// Paris typed with France as its country (a look-up on leaving the country), then a date, a zone
// typed (EST), a click into the country and one into the latitude: the zone typed stays.
TEST_F(FullLookARowDepartures, ATypedZoneStaysWhenTheCountryIsLeftAgain) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  InNewLifeEvent([](LifeEventsEditor& d) {
    auto* country = d.findChild<QLineEdit*>("Country");
    auto* zone = d.findChild<QLineEdit*>("TimezoneEntry");
    ASSERT_TRUE(d.findChild<QCheckBox*>("CheckAuto")->isChecked());
    TypeInto(d.findChild<QComboBox*>("Placename"), "Paris");
    ASSERT_TRUE(country->hasFocus());
    TypeInto(country, "France");
    ASSERT_EQ(d.findChild<QLineEdit*>("Latitude")->text().left(2), "48") << "Paris, France was not looked up";
    TypeInto(d.findChild<QLineEdit*>("ChartDate"), "2 Jul 2001");
    TypeInto(zone, "est");
    ASSERT_EQ(zone->text(), "+5:00 EST");
    HandClick(country);
    ASSERT_TRUE(country->hasFocus());
    HandClick(d.findChild<QLineEdit*>("Latitude"));
    EXPECT_EQ(zone->text(), "+5:00 EST");
    ASSERT_EQ(d.Events().size(), 1u);
    EXPECT_FLOAT_EQ(d.Events()[0].Details.Zone.ZoneHours, 5.0f);
  });
}

// A zone typed, then Now: the moment is the present and the zone stays as typed.
TEST_F(FullLookARowDepartures, NowKeepsATypedZone) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  InNewLifeEvent([](LifeEventsEditor& d) {
    auto* zone = d.findChild<QLineEdit*>("TimezoneEntry");
    TypeInto(d.findChild<QLineEdit*>("ChartDate"), "2 Jul 2001");
    TypeInto(zone, "est");
    ASSERT_EQ(zone->text(), "+5:00 EST");
    HandClick(d.findChild<QPushButton*>("NowButton"));
    EXPECT_EQ(zone->text(), "+5:00 EST");
    EXPECT_NE(d.findChild<QLineEdit*>("ChartDate")->text(), "2 Jul 2001");
    ASSERT_EQ(d.Events().size(), 1u);
    EXPECT_FLOAT_EQ(d.Events()[0].Details.Zone.ZoneHours, 5.0f);
  });
}

// A name given, then Now: the description reads "[No Description]" in the field while the event
// and its list line keep the name given, until the field is left.
TEST_F(FullLookARowDepartures, NowsDescriptionIsNoNameUntilTheFieldIsLeft) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  InNewLifeEvent([](LifeEventsEditor& d) {
    auto* name = d.findChild<QLineEdit*>("ChartName");
    auto* list = d.findChild<QListWidget*>("lstEvents");
    TypeInto(name, "Wedding");
    HandClick(d.findChild<QPushButton*>("NowButton"));
    EXPECT_EQ(name->text(), "[No Description]");
    ASSERT_EQ(d.Events().size(), 1u);
    EXPECT_EQ(TrimBlanks(d.Events()[0].Details.Name), "Wedding");
    EXPECT_TRUE(list->item(0)->text().contains("Wedding")) << list->item(0)->text().toStdString();
    // Leaving the description makes it the name.
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_Tab);
    test::RunQueued();
    EXPECT_EQ(TrimBlanks(d.Events()[0].Details.Name), "[No Description]");
    EXPECT_TRUE(list->item(0)->text().contains("[No Description]")) << list->item(0)->text().toStdString();
  });
}

// Place..., Paris, France looked up in the atlas and Select: the fields hold Paris and the window
// says "Lookup successful".
TEST_F(FullLookARowDepartures, APlaceSelectedInTheAtlasShowsLookupSuccessful) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  bool looked_up = false;
  InNewLifeEvent(
      [](LifeEventsEditor& d) {
        auto* success = d.findChild<QLabel*>("lblLookupSuccess");
        ASSERT_FALSE(success->isVisible());
        // Clicked without running the event loop after: the label shows for a second only.
        d.findChild<QPushButton*>("PlaceButton")->click();
        EXPECT_EQ(d.findChild<QComboBox*>("Placename")->currentText(), "Paris");
        EXPECT_TRUE(success->isVisible()) << "no \"Lookup successful\" after the atlas's Select";
      },
      [&](AtlasLookupDialog& atlas) {
        atlas.PlaceBox()->setText("Paris, France");
        atlas.btnLookup_Click();
        looked_up = atlas.LabelText("City") == "Paris";
        atlas.findChild<QPushButton*>("ExitButton")->click();
      });
  EXPECT_TRUE(looked_up);
}

// The chart database's column chooser opens with no line chosen: Show and Hide are disabled until a
// line is clicked, and then follow its tick.
TEST_F(FullLookARowDepartures, TheColumnChooserOpensWithNoLineChosen) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  window_->Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  bool seen = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (dialog.objectName() != "frmColumns") return 0;
    seen = true;
    Activate(dialog);
    test::RunQueued();
    auto* lines = dialog.findChild<QListWidget*>("lstColumns");
    auto* show = dialog.findChild<QPushButton*>("btnShow");
    auto* hide = dialog.findChild<QPushButton*>("btnHide");
    EXPECT_TRUE(lines->selectedItems().isEmpty());
    EXPECT_FALSE(show->isEnabled());
    EXPECT_FALSE(hide->isEnabled());
    // A click on the first line (a shown column): Hide, not Show.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier, lines->visualItemRect(lines->item(0)).center());
    test::RunQueued();
    EXPECT_EQ(lines->selectedItems().size(), 1);
    EXPECT_FALSE(show->isEnabled());
    EXPECT_TRUE(hide->isEnabled());
    dialog.reject();
    return 0;
  });
  emit list->header()->customContextMenuRequested(QPoint(5, 5));
  SetAtlasModalRunner({});
  EXPECT_TRUE(seen) << "the column chooser did not open";
  db.hide();
}

// F4, a moment typed (1 Jan 2030, 3:00 pm), Quit, F4 again: the moment typed is shown, not the
// present.
TEST_F(FullLookARowDepartures, AMomentTypedInTheDerivedChartDialogIsThereWhenShownAgain) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  test::CastThroughChartNew(*window_, {"Base", "1 Jan 2000", "12:00", "0:00"});
  window_->SelectSingleChart(1);
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  ASSERT_TRUE(derived.isVisible());
  Activate(derived);
  auto* date = derived.findChild<QLineEdit*>("ChartDate");
  auto* time = derived.findChild<QLineEdit*>("ChartTime");
  TypeInto(date, "1 Jan 2030");
  TypeInto(time, "3:00 pm");
  ASSERT_EQ(date->text(), "1 Jan 2030");
  HandClick(derived.findChild<QPushButton*>("CancelButton"));
  ASSERT_TRUE(test::WaitFor([&] { return !derived.isVisible(); }, 10000));
  window_->Action("ChartProgressed")->trigger();
  ASSERT_TRUE(derived.isVisible());
  Activate(derived);
  test::RunQueued();
  EXPECT_EQ(date->text(), "1 Jan 2030");
  EXPECT_EQ(time->text(), "3:00 pm");
  derived.close();
}

}  // namespace
}  // namespace hy
