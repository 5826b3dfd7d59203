#include "halcyra/entry/ui/time_zone_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>

#include "halcyra/entry/named_zone.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class TimeZoneDialogTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    MainSettingsPath() = home() + "Halcyra9.ini";
    auto line = [](const char* m, const char* name, const char* time) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%-5s%-30s%-6s\r\n", m, name, time);
      return std::string(buf);
    };
    LoadTimeZoneFileFrom(WriteFile("TIMEZONE.FIL", line("EST", "Eastern Standard Time", "+5:00") +
                                                       line("ACST", "Australian Central Std Time", "-9:30") +
                                                       line("AEST", "Australian Eastern Std Time", "-10:00") +
                                                       line("ACST", "Central Australia (later)", "-9:30") +
                                                       line("GMT", "Greenwich Mean Time", "+0:00")));
    ResetTimeZonesWindow();
    caller_.setObjectName("ChartEntry");
    zone_ = new QLineEdit(&caller_);
    zone_->setObjectName("TimezoneEntry");
  }
  void TearDown() override {
    ResetTimeZonesWindow();
    ResetNamedZoneDetails();
    MainSettingsPath().clear();
    TempHomeTest::TearDown();
  }
  QWidget caller_;
  QLineEdit* zone_ = nullptr;
};

TEST_F(TimeZoneDialogTest, PreselectsTheLastZoneOfTheTypedMnemonic) {
  zone_->setText("acst -9:30");
  OpenTimeZoneDialog(&caller_, zone_->text().toStdString(), false);
  TimeZoneDialog& d = TimeZonesWindow();
  EXPECT_EQ(ZoneSearchText(), "ACST");
  EXPECT_EQ(d.matched_zone(), 4);
  EXPECT_EQ(d.TimeZoneList->currentItem()->data(0, Qt::UserRole).toInt(), 4);
  // No match keeps the zone matched before.
  OpenTimeZoneDialog(&caller_, "XYZ", false);
  EXPECT_EQ(d.matched_zone(), 4);
  EXPECT_FALSE(d.chkTZLookup->isVisibleTo(&d));
}

TEST_F(TimeZoneDialogTest, SelectGivesTheSameTextInEveryOrder) {
  OpenTimeZoneDialog(&caller_, "AEST", false);
  TimeZoneDialog& d = TimeZonesWindow();
  for (int order : {0, 1, 2}) {
    d.FillList(order);
    EXPECT_EQ(d.ResultText(), "AEST -10:00") << order;
  }
  d.FillList(1);
  // The zone-time order sorts by the text of the zone time; the columns follow the order.
  EXPECT_EQ(d.TimeZoneList->topLevelItem(0)->text(0).trimmed(), "+0:00");
  EXPECT_EQ(d.TimeZoneList->headerItem()->text(0), "Zone Time");
  EXPECT_EQ(d.TimeZoneList->topLevelItem(0)->text(2).trimmed(), "Greenwich Mean Time");
  d.FillList(0);
  EXPECT_EQ(d.TimeZoneList->headerItem()->text(0), "Full Name");
  EXPECT_EQ(d.TimeZoneList->columnCount(), 3);
  EXPECT_EQ(d.TimeZoneList->topLevelItem(0)->text(0).trimmed(), "Australian Central Std Time");
  d.FillList(1);
  OpenTimeZoneDialog(&caller_, "AEST", false);
  d.Select();
  EXPECT_EQ(zone_->text(), "AEST -10:00");
  // The box showed the stored value (a missing key is on) and wrote it back.
  EXPECT_TRUE(ReadAutoTimezone());
  EXPECT_DOUBLE_EQ(ReadIniNumber("Halcyra", "AutoTimezone", 99.0), -1.0);
}

TEST_F(TimeZoneDialogTest, CancelChangesNothingAndMainWindowSetsDefaultZone) {
  zone_->setText("EST +5:00");
  OpenTimeZoneDialog(&caller_, "GMT", false);
  TimeZonesWindow().reject();
  EXPECT_EQ(zone_->text(), "EST +5:00");
  EXPECT_DOUBLE_EQ(ReadIniNumber("Halcyra", "AutoTimezone", 99.0), 99.0);
  QWidget main;
  main.setObjectName("MainMenu");
  OpenTimeZoneDialog(&main, "ACST", false);
  TimeZoneDialog& d = TimeZonesWindow();
  EXPECT_TRUE(d.chkTZLookup->isVisibleTo(&d));
  d.chkTZLookup->setChecked(false);
  d.Select();
  EXPECT_EQ(DefaultPlaceZone().ZoneAbbrev, "ACST");
  EXPECT_FLOAT_EQ(DefaultPlaceZone().ZoneHours, -9.5f);
  EXPECT_TRUE(ReadAutoTimezone());
}

// Opened from the main window (its check box beside the list), the window shows every column whole:
// no name cut short, no sideways scrolling, in each order.
TEST_F(TimeZoneDialogTest, OpenedFromTheMainWindowEveryColumnShowsWhole) {
  QWidget main;
  main.setObjectName("MainMenu");
  OpenTimeZoneDialog(&main, "ACST", false);
  TimeZoneDialog& d = TimeZonesWindow();
  for (int order : {0, 1, 2}) {
    SCOPED_TRACE(order);
    d.FillList(order);
    d.show();
    QApplication::processEvents();
    QTreeWidget* list = d.TimeZoneList;
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    for (int c = 0; c < 3; ++c) {
      int widest = list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(c));
      for (int row = 0; row < list->topLevelItemCount(); ++row) {
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->topLevelItem(row)->text(c)));
      }
      EXPECT_GE(list->columnWidth(c), widest) << list->headerItem()->text(c).toStdString();
    }
    d.hide();
  }
}

TEST_F(TimeZoneDialogTest, ZoneTimeOrderSortsByTheTextNotTheOffset) {
  auto line = [](const char* m, const char* time) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-5s%-30s%-6s\r\n", m, m, time);
    return std::string(buf);
  };
  LoadTimeZoneFileFrom(WriteFile("TIMEZONE.FIL", line("A", "-1:00") + line("B", "-14:00") + line("C", "+10:00") +
                                                     line("D", "+2:00") + line("E", "-9:30") + line("F", "+0:00")));
  ResetTimeZonesWindow();
  TimeZoneDialog& d = TimeZonesWindow();
  d.FillList(1);
  QStringList order;
  for (int row = 0; row < d.TimeZoneList->topLevelItemCount(); ++row)
    order << d.TimeZoneList->topLevelItem(row)->text(0).trimmed();
  EXPECT_EQ(order, (QStringList{"+0:00", "+10:00", "+2:00", "-14:00", "-1:00", "-9:30"}));
}

// Windows kept for the whole run end with the application object, not after it: deleting a widget
// once the application is gone crashes at exit.
TEST(WindowsAtExit, TheAtlasWindowsEndWithTheApplication) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TimeZonesWindow().show();
        PlaceDatabaseWindow().show();
        qApp->processEvents();
        // What the end of main does: the application object goes first, then the static objects.
        auto* app = static_cast<QApplication*>(QCoreApplication::instance());
        app->~QApplication();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hy
