// Zones of later years, on the real start-up with a fresh HALCYRA_HOME and the atlas: a chart cast
// through Chart > New for London in the summer of 2040 takes British Summer Time, one for Sydney in
// January 2045 Australian Eastern Daylight Time; an electional search at London over a summer after
// 2037 lists its moments in BST. The zone files list their changes only up to 2037; the years after
// follow each zone's standing rule.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <string>

#include "halcyra/app/ui/electional_search_steps.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/atlas_program_run_test.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/search/ui/search_dialog.h"
#include "platform/atlas/atlas_fixture.h"
#include "tests/type_into.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultZoneStartTest : public test::AtlasProgramRunTest {
 protected:
  void TearDown() override {
    DestroyElectionalResults();
    DestroySearchDialog();
    ResetSearchState();
    AtlasProgramRunTest::TearDown();
  }
  void Start() {
    ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
    ASSERT_TRUE(AtlasBinding().UseAtlas);
  }
};

using test::TypeInto;

// Chart > New: the date, the time and the place typed, the atlas looking the place up as the place
// field is left, and the chart cast with OK: the chart takes the zone in force then.
TEST_F(FullLookFaultZoneStartTest, AChartCastForALaterSummerTakesTheSummerZone) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    const char* place;
    const char* date;
    float hours_west;
    const char* abbreviation;
  };
  const Case cases[] = {
      {"London", "1 Jul 2040", -1.0f, "BST"},
      {"London", "1 Jan 2040", 0.0f, "GMT"},
      {"London", "15 Aug 2061", -1.0f, "BST"},
      {"Sydney", "15 Jan 2045", -11.0f, "AEDT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.date);
    bool entered = false;
    SetAtlasModalRunner([&](QDialog& dialog) {
      if (dialog.objectName() != "ChartEntry") {
        // More than one place of the name: the first offered (the most peopled) is taken.
        if (auto* ok = dialog.findChild<QPushButton*>("btnOK")) {
          ok->click();
          return dialog.result();
        }
        dialog.reject();
        return 0;
      }
      entered = true;
      dialog.show();
      QApplication::setActiveWindow(&dialog);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs));
      auto field = [&dialog](const char* name) { return dialog.findChild<QLineEdit*>(name); };
      TypeInto(field("ChartName"), QString("Later summer ") + c.date);
      TypeInto(field("ChartDate"), c.date);
      TypeInto(field("ChartTime"), "12:00");
      TypeInto(dialog.findChild<QComboBox*>("Placename"), c.place);
      QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
      dialog.hide();
      return 0;
    });
    const int before = window_->GetChartCount();
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
    ASSERT_TRUE(entered);
    ASSERT_EQ(window_->GetChartCount(), before + 1);
    const ChartDetails& cast = ChartTable(CurrentChart()).Record.Details;
    EXPECT_EQ(TrimBlanks(cast.Place), c.place);
    EXPECT_FLOAT_EQ(cast.Zone.ZoneHours, c.hours_west);
    EXPECT_EQ(TrimBlanks(cast.Zone.ZoneAbbrev), c.abbreviation);
  }
}

// Dynamic > Electional Search at London with Auto DST, the Sun in Cancer over June to August 2040:
// the Sun's entry and its leaving are listed at BST, and the charts opened from them are cast in it.
TEST_F(FullLookFaultZoneStartTest, AnElectionalSearchAfter2037ListsItsMomentsInSummerTime) {
  ASSERT_NO_FATAL_FAILURE(Start());
  MainWindow& w = *window_;
  w.Action("mnuElectionalSearch")->trigger();
  ASSERT_TRUE(SearchDialogLoaded());
  SearchDialog& d = TheSearchDialog();
  ASSERT_EQ(d.windowTitle().toStdString(), "Electional Search");

  // Own settings: London, England, with Auto DST (the zone in force at each moment).
  test::ChooseOwnSettingsAtLondon(d, true);
  ASSERT_FALSE(TheElectionalRequest().Settings.UseFixedTimeZone);

  // The Sun (3) in Cancer (4).
  QTabBar* tabs = d.Tabs();
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == "In Sign") tabs->setCurrentIndex(i);
  for (const auto& [combo, code] : {std::pair{"cmbItem1", 3}, std::pair{"cmbItem2", 4}}) {
    auto* box = d.findChild<QComboBox*>(combo);
    ASSERT_TRUE(box);
    const int i = box->findData(code);
    ASSERT_GE(i, 0) << combo;
    box->setCurrentIndex(i);
    emit box->activated(i);
  }
  d.findChild<QPushButton*>("btnAdd")->click();
  test::SearchPeriod(d, "1 Jun 2040", "1 Aug 2040");

  ASSERT_TRUE(ElectionalResultsLoaded());
  ElectionalResultsWindow& results = ElectionalResults();
  ASSERT_TRUE(test::WaitFor([&] { return results.CancelButton()->text() == "&Quit"; }));
  QAbstractItemModel* model = results.List()->model();
  ASSERT_EQ(model->rowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    const std::string shown = model->index(row, 3).data().toString().toStdString();
    EXPECT_EQ(shown.rfind("BST", 0), 0u) << "row " << row << ": " << shown;
  }
  ASSERT_EQ(ElectionalEvents().size(), 2u);
  for (const ElectionalEvent& e : ElectionalEvents()) {
    EXPECT_FLOAT_EQ(e.Zone.ZoneHours, -1.0f) << DateText(e.Moment, 0);
    EXPECT_EQ(TrimBlanks(e.Zone.ZoneAbbrev), "BST");
  }
  // The Sun enters Cancer on 20 June 2040 at 17:46 UT (swetest): 18:46 by the clock in London.
  const ElectionalEvent& enters = ElectionalEvents()[0];
  EXPECT_EQ(enters.Moment.Day, 20);
  EXPECT_EQ(enters.Moment.Month, 6);
  EXPECT_EQ(enters.Moment.Hour, 18);
  EXPECT_EQ(enters.Moment.Minute, 46);
}

}  // namespace
}  // namespace hy
