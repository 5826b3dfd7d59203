// The dynamic report as a user meets it: the real start-up on a fresh HALCYRA_HOME, a chart cast
// through Chart > New, then Dynamic > Transits & Progressions: the run's progress with Cancel and
// the found events listed in time order.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

#include "halcyra/app/chart_commands.h"
#include "halcyra/app/main_settings.h"
#include "halcyra/app/program_tables.h"
#include "halcyra/app/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "tests/test_support.h"

namespace hy {
namespace {

void ResetRun() {
  ResetProgramRun();
}

class DynamicStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
  }
  void TearDown() override {
    delete DynamicEventsWindowInstance();
    window_.reset();
    SetAtlasModalRunner({});
    ResetRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(DynamicStartTest, TransitsOfTheCurrentChartFromTheDynamicMenu) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  QAction* transits = w.Action("DynTransits");
  ASSERT_NE(transits, nullptr);
  EXPECT_FALSE(transits->isEnabled());  // no chart yet

  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QLineEdit*>("ChartName")->setText("Transit Client");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_TRUE(transits->isEnabled());

  transits->trigger();
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 100);
  EXPECT_EQ(view->List()->count(), report.TranLines());
  EXPECT_FALSE(view->CancelButton()->isEnabled());
  EXPECT_NE(view->Header()->toPlainText().indexOf("Transits to Radix"), -1);
  EXPECT_NE(view->Header()->toPlainText().indexOf("Transit Client"), -1);
  // A year of transits holds sign ingresses and stations, and the lines run in time order.
  bool ingress = false, station = false, eclipse = false;
  for (int i = 1; i <= report.TranEvents(); ++i) {
    eclipse |= report.Event(i).TrEventSym == 'O';  // from the shipped eclipse files
    ingress |= report.Event(i).TrEventSym == 'S';
    station |= report.Event(i).TrEventSym == 'R' || report.Event(i).TrEventSym == 'D';
  }
  EXPECT_TRUE(ingress);
  EXPECT_TRUE(station);
  EXPECT_TRUE(eclipse);
  for (int line = 2; line <= report.TranLines(); ++line)
    ASSERT_LE(report.Event(report.TrIndex(line - 1)).TrJulDay, report.Event(report.TrIndex(line)).TrJulDay);
  const int full = report.TranEvents();
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) view->grab().save(QString(dir) + "/dynamic_events.png");

  // Cancel during a second run keeps what was found and says the report was stopped.
  QTimer::singleShot(30, view->CancelButton(), [view] { view->CancelButton()->click(); });
  transits->trigger();
  EXPECT_TRUE(DynamicRunStopped());
  EXPECT_LT(report.TranEvents(), full);
  EXPECT_NE(view->Status()->text().indexOf("stopped"), -1);
  EXPECT_NE(view->Header()->toPlainText().indexOf("Report was stopped at"), -1);
}

}  // namespace
}  // namespace hy
