// The program started as a user starts it, on a user-files tree that holds what damaged files and
// hostile neighbours leave: it starts, refuses what it must, and its hand-over keeps working.
#include <algorithm>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/wait_for.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/instance_handover.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/message_backend.h"
#include "platform/profile.h"
#include "tests/test_support.h"

namespace hy {
namespace {

void ResetRun() {
  ResetProgramRun();
  ResetRememberedPlaces();
}

void Spin(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class HardenedStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
  }
  void TearDown() override {
    window_.reset();
    ResetRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(HardenedStartTest, DamagedFilesAndHostileNeighboursLeaveTheProgramWhole) {
  // A first run makes the user-files tree.
  {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    window_->SkipUnsavedCheck = true;
    window_.reset();
    ResetRun();
  }
  const std::string settings = MainSettingsPath();
  const std::string settings_folder = FolderPath(kFolderSettings);
  // What damage and neighbours leave: counts and names in the settings that once hung or escaped,
  // a start-up script beside them, a remembered place without coordinates, a killed save's leftovers.
  ProfileWriteString(settings, "AspectHighlight", "NumAbsOrbs", "2000000000");
  ProfileWriteString(settings, "Halcyra", "PointFileName", "../../../tmp/x");
  const std::string marker = home() + "script-ran";
  const std::string script = settings_folder + "script_init.sh";
  {
    QFile f(QString::fromStdString(script));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("#!/bin/sh\ntouch '") + marker.c_str() + "'\n");
  }
  QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  PlaceRecord good;
  good.Place = "Perth";
  good.Country = "Australia";
  good.Longitude = -115.86f;
  good.Latitude = -31.95f;
  PlaceRecord bad = good;
  bad.Place = "Nowhere";
  bad.Latitude = std::nanf("");
  WriteFile(RememberedPlaceFile(kFavouritePlaces).substr(home().size()),
            PlaceRecordToBytes(good) + PlaceRecordToBytes(bad));
  OpenChartFileEntry file;
  for (const char* name : {"Ada", "Grace"}) {
    ChartListEntry c;
    c.Record = test::MakeChart(name, 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England");
    file.Charts.push_back(c);
  }
  const std::string chart_file = home() + "Family.HYcht";
  ASSERT_TRUE(SaveChartFile(chart_file, ChartFileFormat::kCurrent, file));
  WriteFile(chart_file.substr(home().size()) + ".hysave-Xy12Z9", "half a save");
  WriteFile(chart_file.substr(home().size()) + "~", ReadFile(chart_file));

  // The second run, as the program starts: the hand-over server first.
  InstanceHandover handover;
  handover.SetIdleTimeoutMs(300);
  ASSERT_TRUE(handover.Listen());
  messages().shown.clear();
  std::string stop;
  window_ = StartMainProgram("", &handover, &stop, false);
  ASSERT_TRUE(window_) << stop;
  window_->SkipUnsavedCheck = true;

  EXPECT_EQ(MainSettings().NumAbsOrbs, 0);
  EXPECT_EQ(MainSettings().PointFileName, "plan&ch");
  ASSERT_EQ(messages().shown.size(), 1u);  // the damaged remembered place, and nothing else
  EXPECT_NE(messages().shown[0].prompt.find("is damaged"), std::string::npos);
  // The damaged place is refused and the good one kept (the default place may join them first).
  std::vector<std::string> favourites;
  for (int i = 0; i < RememberedPlaces().Count[kFavouritePlaces]; ++i) {
    favourites.push_back(TrimBlanks(RememberedPlaces().Places[kFavouritePlaces][static_cast<std::size_t>(i)].Place));
  }
  EXPECT_NE(std::find(favourites.begin(), favourites.end(), "Perth"), favourites.end());
  EXPECT_EQ(std::find(favourites.begin(), favourites.end(), "Nowhere"), favourites.end());

  // Idle connections pile up; the server drops them and a later instance still hands over its line.
  std::vector<std::unique_ptr<QLocalSocket>> idle;
  for (int i = 0; i < 40; ++i) {
    idle.push_back(std::make_unique<QLocalSocket>());
    idle.back()->connectToServer(QString::fromStdString(HandoverSocketPath()));
    idle.back()->waitForConnected(500);
  }
  Spin(700);
  EXPECT_TRUE(handover.IsListening());
  // Sixteen more hold every slot while a second start hands over its chart file: it is still heard,
  // and it is told so (else it would start by itself).
  idle.clear();
  for (int i = 0; i < InstanceHandover::kMaxConnections; ++i) {
    idle.push_back(std::make_unique<QLocalSocket>());
    idle.back()->connectToServer(QString::fromStdString(HandoverSocketPath()));
    ASSERT_TRUE(idle.back()->waitForConnected(500));
  }
  Spin(100);
  ASSERT_TRUE(test::WhileEventsTurn([&chart_file] { return InstanceHandover::HandToRunningInstance("LOAD " + chart_file); }));
  test::WaitFor([this] { return window_->GetChartCount() >= 2; });

  EXPECT_EQ(window_->GetChartCount(), 2);

  // Opening the file removed what the killed save left; the script beside the settings never ran.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(chart_file + ".hysave-Xy12Z9")));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(chart_file + "~")));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(chart_file)));
  EXPECT_FALSE(Startup().ScriptStarted);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(marker)));
}

}  // namespace
}  // namespace hy
