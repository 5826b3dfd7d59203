// A run of the program started again in the same process (as every start test does) begins
// without the windows the last run kept: the windows made once and hidden between uses (the atlas
// window, File Management, Create New File, Preferences, the derived-chart dialog, the eclipse
// search, the report window, the dynamic selection, the calendar, ...) go with the run, so that
// what a test finds open is what its own run opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_fit_check.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/prefs/ui/points_editor.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/userfiles/ui/chart_merge_window.h"
#include "halcyra/userfiles/ui/new_file_dialog.h"

namespace hy {
namespace {

class RunWindowsStartTest : public test::ProgramRunTest {};

TEST_F(RunWindowsStartTest, ARunStartedAgainBeginsWithoutTheLastRunsWindows) {
  std::set<QWidget*> before;
  for (QWidget* top : QApplication::topLevelWidgets()) before.insert(top);

  std::vector<QPointer<QWidget>> opened;
  {
    test::FeaturesInstalled features;
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    test::CastThroughChartNew(*window_, {"Kept Windows", "1 Jan 2000", "12:00", "0:00"});
    ASSERT_EQ(window_->GetChartCount(), 1);
    ShowDynamicEntry(window_.get());
    OpenCalendarWindow(window_.get());
    for (QWidget* w : std::vector<QWidget*>{
             &AtlasLookupWindow(), &FileManagerWindow(), &NewFileWindow(), &PreferencesWindow(), &SubsidEntry(),
             &EclFind(), &PointsEditor(), &ChartMergeWindowInstance(), &TimeZonesWindow(),
             &PlaceDatabaseWindow(), &ChartPreview(), &TheReportView(nullptr), DynamicEntryInstance(),
             CalendarWindowInstance()}) {
      ASSERT_TRUE(w);
      opened.emplace_back(w);
    }
    window_.reset();
  }
  ResetProgramRun();

  for (const QPointer<QWidget>& w : opened) {
    EXPECT_TRUE(w.isNull()) << w->metaObject()->className() << " \"" << w->windowTitle().toStdString()
                            << "\" is kept for the next run";
  }
  // Nor any other window made during the run.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (before.count(top)) continue;
    ADD_FAILURE() << top->metaObject()->className() << " \"" << top->objectName().toStdString() << "\" \""
                  << top->windowTitle().toStdString() << "\" is left for the next run";
  }
}

}  // namespace
}  // namespace hy
