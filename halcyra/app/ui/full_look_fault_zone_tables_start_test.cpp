// The place files as the look-up source (the atlas option off), on the real start-up with a fresh
// HALCYRA_HOME: a place chosen in the Place Database takes the zone in force at the entered moment
// from its zone-history table, summer and winter, and the default place shows the zone in force now
// in the main window and in Chart > New.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>
#include <QTreeWidget>

#include <map>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultZoneTablesStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
  // A home whose settings turn the atlas off, then the program started on it as a user starts it.
  void StartWithPlaceFiles() {
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    WriteIniString("Halcyra", "UseAtlas", "0", FolderPath(kFolderSettings) + "Halcyra9.ini");
    ASSERT_TRUE(StartInstalled());
    ASSERT_FALSE(AtlasBinding().UseAtlas);
  }
  // Chart > New, the date and time typed, Place..., the place selected in the list and Select
  // pressed, as the user does; the zone field the entry then shows.
  std::string ZoneAfterPlaceSelect(const QString& place, const QString& date) {
    std::string zone;
    bool chosen = false;
    SetAtlasModalRunner([&](QDialog& dialog) {
      dialog.show();
      QApplication::setActiveWindow(&dialog);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs)) << dialog.objectName().toStdString();
      if (dialog.objectName() == "PlaceDB") {
        auto* places = dialog.findChild<QTreeWidget*>("Places");
        for (int i = 0; i < places->topLevelItemCount(); ++i) {
          QTreeWidgetItem* item = places->topLevelItem(i);
          if (item->text(0).trimmed() == place || item->text(1).trimmed() == place) {
            places->clearSelection();
            places->setCurrentItem(item);
            item->setSelected(true);
            chosen = true;
          }
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        return 0;
      }
      if (dialog.objectName() != "ChartEntry") return 0;
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      dialog.findChild<QLineEdit*>("ChartDate")->setText(date);
      dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00 pm");
      QTest::mouseClick(dialog.findChild<QPushButton*>("PlaceButton"), Qt::LeftButton);
      zone = dialog.findChild<QLineEdit*>("TimezoneEntry")->text().toStdString();
      dialog.findChild<QPushButton*>("CancelButton")->click();
      return 0;
    });
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
    EXPECT_TRUE(chosen) << place.toStdString() << " is not in the Place Database";
    return zone;
  }
};

// Each shipped place takes its zone from its table: Adelaide's summer time in January and standard
// time in July, Broken Hill on Adelaide's clock (not its state's), Darwin and Brisbane without
// summer time.
TEST_F(FullLookFaultZoneTablesStartTest, APlaceOfTheShippedFilesTakesTheZoneInForceAtTheMoment) {
  ASSERT_NO_FATAL_FAILURE(StartWithPlaceFiles());
  struct Case {
    const char* place;
    const char* date;
    const char* zone;
  };
  const Case cases[] = {
      {"Adelaide", "15 Jan 2020", "ACDT -10:30"}, {"Adelaide", "15 Jul 2020", "ACST -9:30"},
      {"Broken Hill", "15 Jan 2020", "ACDT -10:30"}, {"Sydney", "15 Jan 2020", "AEDT -11:00"},
      {"Sydney", "15 Jul 2020", "AEST -10:00"},     {"Darwin", "15 Jan 2020", "ACST -9:30"},
      {"Brisbane", "15 Jan 2020", "AEST -10:00"},   {"Perth", "15 Jan 2020", "AWST -8:00"},
      {"Perth", "15 Jan 2008", "AWDT -9:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + ", " + c.date);
    EXPECT_EQ(ZoneAfterPlaceSelect(c.place, c.date), c.zone);
  }
  // A table that reaches the moment leaves no doubt to warn about.
  for (const MessageRequest& box : boxes_->shown) EXPECT_NE(box.title, "Time Zone Uncertain") << box.prompt;
}

// A northern place, its table made from the system's zone data as the shipped ones are: London
// keeps Greenwich time in winter and summer time in July.
TEST_F(FullLookFaultZoneTablesStartTest, ANorthernPlaceTakesSummerAndWinterTime) {
  const QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "python3 is needed to make the table";
  ASSERT_NO_FATAL_FAILURE(StartWithPlaceFiles());
  const std::string script = test::SourceDataDir() + "../scripts/make_zone_tables.py";
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(script))) << script;
  QProcess make;
  make.start(python, {QString::fromStdString(script), "--out", QString::fromStdString(PlacesFolder()), "Europe/London"});
  ASSERT_TRUE(make.waitForFinished(120000));
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
  PlaceFileRecord london;
  london.Placename = "London";
  london.Country = "England";
  london.TimezoneEntry = "Uses Table #1";
  london.Latitude = "51N30";
  london.Longitude = "0W07";
  london.PlaceZoneTable = 1;
  ASSERT_GT(AppendPlaceRecord(PlacesFolder() + "australi.plc", london), 0);
  EXPECT_EQ(ZoneAfterPlaceSelect("London", "15 Jan 2020"), "GMT +0:00");
  EXPECT_EQ(ZoneAfterPlaceSelect("London", "15 Jul 2020"), "BST -1:00");
}

// The default place Adelaide, kept with its standard zone: once the program is up the main
// window's zone box and a new chart's zone are the zone in force now.
TEST_F(FullLookFaultZoneTablesStartTest, TheDefaultPlaceShowsTheZoneInForceNow) {
  ASSERT_NO_FATAL_FAILURE(StartWithPlaceFiles());
  const QTimeZone adelaide("Australia/Adelaide");
  ASSERT_TRUE(adelaide.isValid());
  const bool summer = adelaide.isDaylightTime(QDateTime::currentDateTimeUtc());
  const std::string expected = summer ? "ACDT -10:30" : "ACST -9:30";
  ASSERT_EQ(TrimBlanks(DefaultPlace().Place), "Adelaide");
  auto* zone_box = window_->findChild<QLabel*>("PanelNow5");
  ASSERT_NE(zone_box, nullptr);
  EXPECT_TRUE(test::WaitFor([&] { return zone_box->text().toStdString() == expected; }))
      << zone_box->text().toStdString();
  std::string entry_zone;
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (dialog.objectName() != "ChartEntry") return 0;
    entry_zone = dialog.findChild<QLineEdit*>("TimezoneEntry")->text().toStdString();
    dialog.findChild<QPushButton*>("CancelButton")->click();
    return 0;
  });
  window_->Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  EXPECT_EQ(entry_zone, expected);
}

}  // namespace
}  // namespace hy
