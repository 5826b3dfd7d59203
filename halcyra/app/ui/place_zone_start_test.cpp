// The default place's zone at start, as a user meets it: the atlas (and its database library) are
// opened only once the main window is up, then the zone in force now replaces the stored one, is
// saved with the first favourite's and shown in the bars. A start that casts charts at once (a
// command line, a start-up task list), or runs without showing its window, has the zone first.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QEventLoop>
#include <QLabel>
#include <QTimeZone>
#include <QTimer>
#include <QWindow>

#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/atlas_program_run_test.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/main_settings.h"
#include "platform/atlas/atlas.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace hy {
namespace {

// Notes whether the atlas was still unopened when a main window was first exposed.
class ExposureWatch : public QObject {
 public:
  int exposures = 0;
  bool atlas_waiting = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* handle = qobject_cast<QWindow*>(watched);
    if (event->type() != QEvent::Expose || !handle || !handle->isExposed() || exposures > 0) return false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->windowHandle() == handle && widget->inherits("hy::MainWindow")) {
        ++exposures;
        atlas_waiting = atlas::TheAtlas().OpenPending();
      }
    }
    return false;
  }
};

class PlaceZoneStartTest : public test::AtlasProgramRunTest {
 protected:
  // A home whose settings hold a zone left over from another season (or typed wrong).
  void StaleZone() {
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    WriteIniString("Halcyra", "TimeZone", "XYZ -3:00", FolderPath(kFolderSettings) + "Halcyra9.ini");
  }
  void Start(const std::string& command_line, bool show) {
    window_.reset();
    ResetProgramRun();
    ResetAtlasBindingForTests(atlas_);
    std::string stop;
    window_ = StartMainProgram(command_line, nullptr, &stop, show);
    ASSERT_TRUE(window_) << stop;
  }
  static void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  static float ZoneNow() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return static_cast<float>(-QTimeZone("Australia/Adelaide").offsetFromUtc(now) / 3600.0);
  }
  void ExpectZoneLookedUp(const char* what) {
    EXPECT_EQ(TrimBlanks(DefaultPlace().Place), "Adelaide") << what;
    EXPECT_NEAR(DefaultPlace().Zone.ZoneHours, ZoneNow(), 1e-6) << what;
    EXPECT_NE(ProfileReadString(MainSettingsPath(), "Halcyra", "TimeZone", ""), "XYZ -3:00") << what;
    ASSERT_GE(RememberedPlaces().Count[kFavouritePlaces], 1) << what;
    EXPECT_NEAR(RememberedPlaces().Places[kFavouritePlaces][0].Zone.ZoneHours, ZoneNow(), 1e-6) << what;
  }
};

TEST_F(PlaceZoneStartTest, TheZoneIsLookedUpOnceTheWindowIsUpAndBeforeChartsCastAtStart) {
  // A shown start: nothing of the atlas is opened before the window is first exposed; the zone in
  // force now follows at once, and the bars show it.
  StaleZone();
  ExposureWatch watch;
  qApp->installEventFilter(&watch);
  Start("", true);
  RunLoop(1100);  // the splash goes after a second
  qApp->removeEventFilter(&watch);
  EXPECT_EQ(watch.exposures, 1);
  EXPECT_TRUE(watch.atlas_waiting);
  EXPECT_FALSE(atlas::TheAtlas().OpenPending());
  ExpectZoneLookedUp("shown");
  EXPECT_EQ(window_->Bars()->PanelNow(5)->text().toStdString(), ZoneText(DefaultPlace().Zone));
  EXPECT_EQ(window_->Bars()->PanelNow(6)->text().toStdString(), DefaultPlace().Place + ", " + DefaultPlace().Country);

  // Starts that cast charts before any event is handled, or show no window: the zone is there
  // when the start returns.
  struct Case {
    const char* what;
    const char* command_line;
    bool task_list;
    bool show;
  };
  const Case cases[] = {
      {"command line", "no-such-chart-file.hcd", false, true},
      {"start-up task list", "", true, true},
      {"not shown", "", false, false},
  };
  for (const Case& c : cases) {
    window_.reset();
    StaleZone();
    WriteIniString("Assistant", "AutoFile", c.task_list ? "no-such-list.tsk" : "",
                   FolderPath(kFolderSettings) + "Halcyra9.ini");
    Start(c.command_line, c.show);
    ExpectZoneLookedUp(c.what);
    RunLoop(c.show ? 1100 : 50);
  }
}

TEST_F(PlaceZoneStartTest, WithoutTheZoneLookUpTheAtlasStaysClosed) {
  // Not a first start (a default place is stored) and no automatic zone: nothing asks the atlas.
  StaleZone();
  const std::string settings = FolderPath(kFolderSettings) + "Halcyra9.ini";
  WriteIniString("Halcyra", "AutoTimezone", "0", settings);
  WriteIniString("Halcyra", "Place", "Adelaide", settings);
  Start("", true);
  RunLoop(1200);
  EXPECT_TRUE(atlas::TheAtlas().OpenPending());
  EXPECT_EQ(ProfileReadString(MainSettingsPath(), "Halcyra", "TimeZone", ""), "XYZ -3:00");
}

}  // namespace
}  // namespace hy
