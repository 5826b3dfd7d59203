#include "halcyra/search/ui/find_eclipses_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/search/eclipse_files.h"
#include "halcyra/search/eclipse_search.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

void ResetRun() {
  ResetProgramRun();
  SetEclipseFolderOverride("");
  StopEclipseSearch() = false;
}

class FindEclipsesTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
  }
  void TearDown() override {
    EclFind().hide();
    MainSettingsPath().clear();
    window_.reset();
    SetEclipseSearchCommand({});
    ResetRun();
    TempHomeTest::TearDown();
  }
  template <typename T>
  T* Control(const char* name) {
    T* control = EclFind().findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void SetRange(const char* from, const char* to) {
    Control<QLineEdit>("txtDate0")->setText(from);
    Control<QLineEdit>("txtDate1")->setText(to);
  }
  std::unique_ptr<MainWindow> window_;
};

// The user's road: a fresh start, Dynamic > Eclipse Search, the eclipses of 1999, the chart of the
// total solar eclipse of 11 August (Saros 145) cast into the calculated-charts list.
TEST_F(FindEclipsesTest, StartUpOpensTheFinderFindsThe1999EclipsesAndCastsAChart) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  EXPECT_TRUE(EclipsePhaseTimes()) << "the main settings' default reaches the eclipse files";
  EXPECT_TRUE(ExtraPointServices().FindEclipseBefore) << "prior-eclipse points read the files";
  EXPECT_TRUE(EclipseAspectsAvailable()) << "the start-up lends the aspect finder to the eclipse search";

  QAction* item = window_->Action("DynEclipses");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(EclFind().isVisible());
  EXPECT_EQ(EclFind().windowTitle(), "Find Eclipses");
  auto* aspect_frame = Control<QGroupBox>("Frame4");
  EXPECT_FALSE(Control<QCheckBox>("chkUseRadix")->isEnabledTo(aspect_frame)) << "no calculated chart to aspect";
  EXPECT_FALSE(Control<QListWidget>("lstSolOptions")->isEnabled());
  EXPECT_FALSE(Control<QSpinBox>("txtSaros")->isEnabled());

  SetRange("1 Jan 1999", "1 Jan 2000");
  Control<QPushButton>("btnSearch")->click();
  auto* list = Control<QTreeWidget>("EclipseReportBox");
  ASSERT_EQ(list->topLevelItemCount(), 4);
  EXPECT_EQ(list->topLevelItem(3)->text(1).toStdString(), "Total");
  EXPECT_EQ(list->topLevelItem(3)->text(2).toStdString(), "11 Aug 1999");
  EXPECT_EQ(list->topLevelItem(3)->text(5).toStdString(), "145");
  EXPECT_EQ(list->topLevelItem(3)->text(6).toStdString(), "1 North");
  EXPECT_FALSE(Control<QPushButton>("btnChart")->isEnabled());

  // Only the total solar eclipses of Saros 145.
  Control<QCheckBox>("chkAllSaros")->setChecked(false);
  Control<QSpinBox>("txtSaros")->setValue(145);
  Control<QCheckBox>("chkAllLunar")->setChecked(false);
  SetRange("1 Jan 1900", "1 Jan 2100");
  Control<QPushButton>("btnSearch")->click();
  ASSERT_EQ(list->topLevelItemCount(), 11) << "the solar eclipses of Saros 145 from 1909 to 2089";
  EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "17 Jun 1909");
  EXPECT_EQ(list->topLevelItem(10)->text(2).toStdString(), "4 Oct 2089");
  for (int i = 0; i < list->topLevelItemCount(); ++i) EXPECT_EQ(list->topLevelItem(i)->text(5), "145");

  Control<QCheckBox>("chkAllSaros")->setChecked(true);
  Control<QCheckBox>("chkAllLunar")->setChecked(true);
  SetRange("1 Jan 1999", "1 Jan 2000");
  Control<QPushButton>("btnSearch")->click();
  list->topLevelItem(3)->setSelected(true);
  auto* chart = Control<QPushButton>("btnChart");
  EXPECT_TRUE(chart->isEnabled());
  EXPECT_EQ(chart->text(), "&View Chart");
  const std::vector<int> made_slots = EclFind().MakeCharts();
  ASSERT_EQ(made_slots.size(), 1u);
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  const ChartSlot& made = ChartTable(made_slots[0]);
  EXPECT_EQ(made.Record.Details.Name, "Total Solar Eclipse");
  EXPECT_EQ(made.Record.Details.Moment.Year, 1999);
  EXPECT_EQ(made.Record.Details.Moment.Month, 8);
  EXPECT_EQ(made.Record.Details.Moment.Day, 11);
  EXPECT_NE(SlotComments(made_slots[0]).find("Saros No (van den Bergh): 145"), std::string::npos) << SlotComments(made_slots[0]);

  // The chart now listed can be the radix of an aspect condition at the next opening.
  EclFind().hide();
  item->trigger();
  EXPECT_TRUE(Control<QCheckBox>("chkUseRadix")->isEnabledTo(aspect_frame));

  Control<QPushButton>("btnQuit")->click();
  EXPECT_FALSE(EclFind().isVisible());
}

TEST_F(FindEclipsesTest, KindListsAndStopDuringASearch) {
  MainSettingsPath() = home() + "Halcyra9.ini";
  EclFind().Open();
  Control<QCheckBox>("chkAllSolar")->setChecked(false);
  auto* solar = Control<QListWidget>("lstSolOptions");
  EXPECT_TRUE(solar->isEnabled());
  solar->item(1)->setSelected(true);  // annular only
  Control<QCheckBox>("chkAllLunar")->setChecked(false);  // no lunar kind chosen
  SetRange("1 Jan 1990", "1 Jan 2010");
  ASSERT_TRUE(EclFind().ReadSearchCriteria());
  EXPECT_EQ(EclFind().Criteria().SolarTypes, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(EclFind().Criteria().LunarTypes, (std::array<bool, 3>{false, false, false}));
  EclFind().Search();
  ASSERT_GT(EclFind().Eclipses().Count(), 5);
  for (int i = 1; i <= EclFind().Eclipses().Count(); ++i) EXPECT_EQ(EclFind().Eclipses().Eclipse(i).TextDataIn(2, false), "Annular");
  // The criteria are kept in the main settings and come back at the next opening.
  EXPECT_EQ(ReadIniNumber("Eclipse Search", "Solar1", 5.0), -1);
  EXPECT_EQ(ReadIniNumber("Eclipse Search", "Solar0", 5.0), 0);
  EXPECT_EQ(ReadIniNumber("Eclipse Search", "AllSolar", 5.0), 0);
  EXPECT_EQ(ReadIniString("Eclipse Search", "DateFrom", ""), "1 Jan 1990");
  EclFind().hide();
  solar->item(1)->setSelected(false);
  Control<QCheckBox>("chkAllSolar")->setChecked(true);
  EclFind().Open();
  EXPECT_FALSE(Control<QCheckBox>("chkAllSolar")->isChecked());
  EXPECT_TRUE(solar->item(1)->isSelected());
  EXPECT_FALSE(solar->item(0)->isSelected());

  // A bad date stops the search before it starts, with the parser's message.
  Control<QLineEdit>("txtDate0")->setText("31 Foo");
  EXPECT_FALSE(EclFind().ReadSearchCriteria());
  EXPECT_FALSE(messages().shown.empty());

  // Closing while a search runs stops it and closes afterwards, keeping what was found.
  SetRange("1 Jan 1000", "1 Jan 3000");
  int steps = 0;
  QMetaObject::Connection tick;
  Control<QCheckBox>("chkAllSolar")->setChecked(true);
  // Ask for the stop from inside the search's own event processing.
  auto* timer = new QTimer(&EclFind());
  QObject::connect(timer, &QTimer::timeout, [&] {
    if (++steps == 50) EclFind().close();
  });
  timer->start(0);
  EclFind().Search();
  timer->stop();
  EXPECT_FALSE(EclFind().Searching());
  EXPECT_FALSE(EclFind().isVisible());
  EXPECT_GT(EclFind().Eclipses().Count(), 0);
  EXPECT_LT(EclFind().Eclipses().Count(), 2000) << "the search stopped early";
  EXPECT_FALSE(StopEclipseSearch());
}

}  // namespace
}  // namespace hy
