// The dynamic report, the calendar and the ephemeris generator on the real start-up with a fresh
// HALCYRA_HOME: local mean time typed in the dynamic selection and the calendar preferences gives
// a report; Regiomontanus primaries are chosen; the event list's sort is found again after a
// restart; the ephemeris export writes the station marks as letters.
#include <gtest/gtest.h>

#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/calendar/ui/calendar_options_dialog.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/calendar/ui/ephemeris_windows.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/primary/primary_directions.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/tasks/task_player.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class DynamicLastPartsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    CloseWindows();
    delete &EphemerisView();
    delete &EphemerisGenerator();
    SetUrlOpener({});
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = nullptr;
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
    SetPrintQueueServices({});
    SetTaskPlayerServices({});
  }
  static void CloseWindows() {
    delete TimeMapWindowInstance();
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    delete CalendarWindowInstance();
    DestroyPrintWait();
    DestroyChartView();
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_->close();
    CloseWindows();
    window_.reset();
    ResetProgramRun();
  }
  // The window lies on the screen's free area and each of its buttons is inside it, unless it
  // sits in a scrolled area.
  static void ExpectFits(QWidget& w, const char* name) {
    w.show();
    QApplication::processEvents();
    test::Screenshot(w, (std::string("fit_") + name + ".png").c_str());
    const QRect free = w.screen()->availableGeometry();
    EXPECT_LE(w.width(), free.width()) << name;
    EXPECT_LE(w.height(), free.height()) << name;
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
      if (!b->isVisibleTo(&w)) continue;
      bool scrolled = false;
      for (QWidget* p = b->parentWidget(); p && p != &w; p = p->parentWidget())
        if (qobject_cast<QScrollArea*>(p)) scrolled = true;
      if (scrolled) continue;
      const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
      EXPECT_TRUE(w.rect().contains(r)) << name << ": " << b->text().toStdString();
    }
  }
  // Leaves a field as the user does, by Enter, which runs its leaving check.
  static void Leave(QLineEdit* field, const QString& text) {
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
  }
};

TEST_F(DynamicLastPartsStartTest, LocalMeanTimeRegiomontanusSortAfterRestartAndPlainStationMarks) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Lmt Client", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);

  // Dynamic > Transits & Progressions, relocated to a place typed with "lmt" as its zone.
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* entry = DynamicEntryInstance();
  ASSERT_NE(entry, nullptr);
  entry->OptionReloc()->setChecked(true);
  Leave(entry->Latitude(), "35S55");
  Leave(entry->Longitude(), "138E34");
  boxes_->shown.clear();
  Leave(entry->TimezoneEntry(), "lmt");
  EXPECT_EQ(entry->TimezoneEntry()->text(), "LMT -9:14:16");
  // The zone follows a new longitude.
  Leave(entry->Longitude(), "0W07");
  EXPECT_EQ(entry->TimezoneEntry()->text(), "LMT +0:00:28");
  for (const auto& box : boxes_->shown) ADD_FAILURE() << box.title << ": " << box.prompt;

  // Regiomontanus primaries: the method list is offered for mundane primaries, the multiplier
  // only for the arcs.
  entry->CheckDyn(7)->setChecked(true);
  ASSERT_TRUE(entry->Dirns()->isEnabled());
  entry->Dirns()->setCurrentIndex(entry->Dirns()->findData(1));
  EXPECT_TRUE(entry->Multiplier()->isVisible());
  EXPECT_FALSE(entry->PrimaryMethod()->isEnabled());
  entry->Dirns()->setCurrentIndex(entry->Dirns()->findData(5));
  EXPECT_FALSE(entry->Multiplier()->isVisible());
  ASSERT_TRUE(entry->PrimaryMethod()->isEnabled());
  const int regio = entry->PrimaryMethod()->findText("Regiomontanus");
  ASSERT_GE(regio, 0);
  entry->PrimaryMethod()->setCurrentIndex(regio);
  Q_EMIT entry->PrimaryMethod()->activated(regio);
  EXPECT_EQ(PrimaryDirections().PrimaryDirectionMethod, 2);
  EXPECT_TRUE(entry->Dirns()->itemText(entry->Dirns()->findData(4)).endsWith("/yr"));
  test::Screenshot(*entry, "dynamic_entry_primary_method.png");
  entry->CheckDyn(7)->setChecked(false);

  // A bad start date or latitude is said as the field is left; "&View" refuses it saying so again.
  boxes_->shown.clear();
  Leave(entry->ChartDate(), "31 Feb 2025");
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown.back().title, "Error in Date");
  EXPECT_FALSE(entry->ViewReport());
  ASSERT_EQ(boxes_->shown.size(), 2u);
  EXPECT_EQ(boxes_->shown.back().title, "Error in Date");
  Leave(entry->ChartDate(), "1 Mar 2025");
  boxes_->shown.clear();
  Leave(entry->Latitude(), "99X99");
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown.back().title, "Error in Latitude");
  EXPECT_FALSE(entry->ViewReport());
  ASSERT_EQ(boxes_->shown.size(), 2u);
  EXPECT_EQ(boxes_->shown.back().title, "Error in Latitude");
  Leave(entry->Latitude(), "51N30");
  EXPECT_EQ(boxes_->shown.size(), 2u);

  // A month of transits at local mean time.
  entry->ChartDate()->setText("1 Mar 2025");
  entry->Period()->setText("1");
  entry->OptionMonth()->setChecked(true);
  ASSERT_TRUE(entry->ViewReport());
  EXPECT_EQ(DynamicRequest(0).TimeZoneMnemonic.substr(0, 3), "LMT");
  EXPECT_NEAR(DynamicRequest(0).TimeZone, 28.0 / 3600.0 + 0.0001, 0.001);
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  ASSERT_GT(DynamicReport(0).TranEvents(), 3);
  EXPECT_EQ(events->ExportButton()->text(), "Interps &Report..");

  // Sorted by the first point; the sort is kept in the settings and comes back after a restart.
  events->SortBox()->setCurrentIndex(2);
  Q_EMIT events->SortBox()->activated(2);
  EXPECT_EQ(MainSettings().DynSort, 2);
  Restart();
  MainWindow& again = Start();
  EXPECT_EQ(MainSettings().DynSort, 2);
  test::CastThroughChartNew(again, {"Lmt Client", "1 Jan 2000", "12:00", "GMT"});
  again.Action("DynTransits")->trigger();
  entry = DynamicEntryInstance();
  ASSERT_NE(entry, nullptr);
  entry->ChartDate()->setText("1 Mar 2025");
  entry->Period()->setText("1");
  entry->OptionMonth()->setChecked(true);
  ASSERT_TRUE(entry->ViewReport());
  events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->SortBox()->currentIndex(), 2);

  // The calendar's preferences take "lmt" for the own location; the month is drawn at that time.
  again.Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  bool answered = false;
  QTimer::singleShot(0, [this, &answered] {
    auto* dialog = qobject_cast<CalendarOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->LocationOption(2)->setChecked(true);
    Leave(dialog->findChild<QLineEdit*>("Latitude"), "35S55");
    Leave(dialog->findChild<QLineEdit*>("Longitude"), "138E34");
    boxes_->shown.clear();
    Leave(dialog->findChild<QLineEdit*>("TimezoneEntry"), "Lmt");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("TimezoneEntry")->text(), "LMT -9:14:16");
    // A bad latitude is reported as it is left; OK then refuses it with the parser's word again.
    Leave(dialog->findChild<QLineEdit*>("Latitude"), "99X99");
    ASSERT_EQ(boxes_->shown.size(), 1u);
    EXPECT_EQ(boxes_->shown.back().title, "Error in Latitude");
    dialog->findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(boxes_->shown.size(), 2u);
    EXPECT_EQ(boxes_->shown.back().title, "Error in Latitude");
    EXPECT_TRUE(dialog->isVisible());
    Leave(dialog->findChild<QLineEdit*>("Latitude"), "35S55");
    answered = true;
    dialog->findChild<QPushButton*>("btnOK")->click();
  });
  cal->Action("mnuOptSettings")->trigger();
  ASSERT_TRUE(answered);
  EXPECT_EQ(CalSettings().ZoneMnemonic, "LMT");
  EXPECT_NEAR(CalSettings().Zone, -(138 + 34 / 60.0) / 15.0, 0.001);
  cal->Action("mnuView2")->trigger();
  EXPECT_GT(CalendarState().CalendarRunSettings.size(), 0u);

  // The ephemeris of the outer planets around Jupiter's and Uranus' stations, exported as text:
  // the marks are the letters R and D.
  std::vector<std::string> opened;
  SetUrlOpener([&opened](const QUrl& url) {
    opened.push_back(url.toLocalFile().toStdString());
    return true;
  });
  again.Action("UtilEGen")->trigger();
  EphemerisGeneratorDialog& generator = EphemerisGenerator();
  ASSERT_TRUE(generator.isVisible());
  generator.findChild<QLineEdit*>("StartDate")->setText("1 Jan 2025");
  generator.findChild<QLineEdit*>("EndDate")->setText("10 Feb 2025");
  generator.findChild<QLineEdit*>("StartTime")->setText("0:00");
  generator.findChild<QLineEdit*>("EndTime")->setText("0:00");
  generator.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT +0:00");
  generator.findChild<QPushButton*>("btnView")->click();
  EphemerisViewer& viewer = EphemerisView();
  ASSERT_TRUE(viewer.isVisible());
  const std::string asc = home() + "Ephem.asc";
  viewer.ExportTo(asc);
  QFile file(QString::fromStdString(asc));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string text = file.readAll().toStdString();
  EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos);
  EXPECT_NE(text.find(" R\""), std::string::npos);
  EXPECT_NE(text.find(" D\""), std::string::npos);

  // Its Print asks "Send listing to printer?"; Cancel prints nothing.
  std::string prompt;
  QTimer::singleShot(0, [&prompt] {
    if (!PrintWaitExists()) return;
    prompt = ThePrintWait().Message();
    ThePrintWait().findChild<QPushButton*>("CancelButton")->click();
  });
  viewer.findChild<QPushButton*>("PrintButton")->click();
  EXPECT_EQ(prompt, "Send listing to printer?");

  // On this screen every window fits and its buttons are in view (or in a scrolled area).
  again.Action("DynTransits")->trigger();
  ExpectFits(*DynamicEntryInstance(), "Dynamic Reports Selection");
  ExpectFits(*DynamicEventsWindowInstance(), "Dynamic Events Report");
  DynamicEventsWindowInstance()->MapButton()->click();
  ASSERT_NE(TimeMapWindowInstance(), nullptr);
  ExpectFits(*TimeMapWindowInstance(), "Time Map");
  ExpectFits(*cal, "Calendar");
  ExpectFits(generator, "Ephemeris Generator");
  ExpectFits(viewer, "View Ephemeris");
}

}  // namespace
}  // namespace hy
