// The dynamic report, its selection and graphic ephemeris, the calendar's preferences and the
// ephemeris export on the real start-up with a fresh HALCYRA_HOME, driven as a user drives them:
// Item Info's count lines, the radix chart the selection follows, the event list's least size,
// a new sort from the top, converse transits and the method line of the graphic ephemeris, the
// calendar's own place looked up as it is typed, and the export's header cells on one line each.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/wait_for.h"
#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/calendar/ui/calendar_options_dialog.h"
#include "halcyra/calendar/ui/calendar_window.h"
#include "halcyra/calendar/ui/ephemeris_windows.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/graphic_ephemeris.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"
#include "platform/ui/screen_fit.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class LastDeparturesB : public test::ProgramRunTest {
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
    SetGraphicEphemerisTaskHooks({});
  }
  static void CloseWindows() {
    delete GraphicEphemerisWindowInstance();
    delete TimeMapWindowInstance();
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    delete CalendarWindowInstance();
    DestroyPrintWait();
    DestroyChartView();
  }
  // The program started as main.cpp starts it, with one chart cast through Chart > New at
  // Greenwich time.
  MainWindow& StartWithChart(const QString& name) {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    test::CastThroughChartNew(*window_, {name, "1 Jan 2000", "12:00", "GMT"});
    EXPECT_EQ(window_->GetChartCount(), 1);
    return *window_;
  }
  // Dynamic > Transits & Progressions, then "&View" on a year of transits from `start`.
  static DynamicEventsWindow* ViewYearOfTransits(MainWindow& w, const char* start) {
    w.Action("DynTransits")->trigger();
    DynamicEntryDialog* entry = DynamicEntryInstance();
    if (!entry) return nullptr;
    entry->ChartDate()->setText(start);
    entry->Period()->setText("1");
    entry->OptionYear()->setChecked(true);
    entry->OKButton()->click();
    return DynamicEventsWindowInstance();
  }
  // The window laid out as a user meets it before the next click.
  static void Settle(QWidget& w) {
    for (int steady = 0, i = 0; steady < 3 && i < 150; ++i) {
      const QSize before = w.size();
      QTest::qWait(20);
      steady = w.size() == before ? steady + 1 : 0;
    }
  }
};

// Item Info on an exact hit: under the line that counts the hits after the period nothing is
// printed (their moments are not listed).
class LastDeparturesBItemInfoStartTest : public LastDeparturesB {};

TEST_F(LastDeparturesBItemInfoStartTest, NothingStandsUnderTheHitsAfterThePeriod) {
  MainWindow& w = StartWithChart("Natal 1");
  DynamicEventsWindow* view = ViewYearOfTransits(w, "1 Jan 2020");
  ASSERT_NE(view, nullptr);
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 100);
  int with_later_hits = 0;
  for (int line = 1; line <= report.TranLines(); ++line) {
    const int e = report.TrIndex(line);
    if (e <= 0 || report.Event(e).TrEventSym != 'X') continue;
    view->List()->setCurrentRow(line - 1);
    const QStringList info = view->ItemInfoText().split('\n');
    const qsizetype after = info.indexOf(QRegularExpression(".* exact hit\\(s\\) occur\\(s\\) after .*"));
    if (after < 0) continue;
    ++with_later_hits;
    EXPECT_EQ(after, info.size() - 1) << view->ItemInfoText().toStdString();
  }
  ASSERT_GT(with_later_hits, 0) << "no transit of 2020 goes on after the year";
  // The box itself, for a look.
  for (int line = 1; line <= report.TranLines(); ++line) {
    view->List()->setCurrentRow(line - 1);
    if (!view->ItemInfoText().contains("occur(s) after")) continue;
    Settle(*view);
    test::WhenReady([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr; }, [] {
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        test::Screenshot(*box, "last_departures_item_info.png");
        box->accept();
      }
    });
    view->InfoButton()->click();
    break;
  }
}

// The selection's radix chart is the main window's current list entry at every activation, even
// when the chart view has made the page's radix chart the program's current chart.
class LastDeparturesBRadixFollowsStartTest : public LastDeparturesB {};

TEST_F(LastDeparturesBRadixFollowsStartTest, TheDialogSelectsTheMainWindowsCurrentEntry) {
  MainWindow& w = StartWithChart("Natal 1");
  DynamicEventsWindow* view = ViewYearOfTransits(w, "1 Jan 2020");
  ASSERT_NE(view, nullptr);
  DynamicReportClass& report = DynamicReport(0);
  int exact_line = 0;
  for (int line = 1; line <= report.TranLines() && !exact_line; ++line)
    if (report.TrIndex(line) > 0 && report.Event(report.TrIndex(line)).TrEventSym == 'X') exact_line = line;
  ASSERT_GT(exact_line, 0);
  view->List()->setCurrentRow(exact_line - 1);
  view->ViewButton()->click();
  ASSERT_GE(w.GetChartCount(), 2);
  auto main_entry_slot = [&w] {
    int id = 0;
    return w.GetChartIndex(id) ? GetChartSlot(id) : 0;
  };
  const int transit_slot = main_entry_slot();
  ASSERT_GT(transit_slot, 0);
  ASSERT_NE(ChartTable(transit_slot).Record.Details.Name, "Natal 1");
  // The chart view is closed, the selection dialog clicked.
  ASSERT_TRUE(ChartViewExists());
  ChartViewWindow().close();
  QApplication::processEvents();
  DynamicEntryDialog* entry = DynamicEntryInstance();
  ASSERT_NE(entry, nullptr);
  auto selected_slot = [entry] {
    QListWidgetItem* item = entry->ChartList()->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
  };
  // Another window had the focus (the chart view's); then the click on the dialog.
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere, test::kWaitBoundMs));
  entry->show();
  entry->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(entry, test::kWaitBoundMs));
  EXPECT_EQ(selected_slot(), main_entry_slot()) << ChartTable(selected_slot()).Record.Details.Name;
  // Quit, then Dynamic > Transits & Progressions again.
  view->QuitButton()->click();
  QApplication::processEvents();
  w.activateWindow();
  w.Action("DynTransits")->trigger();
  entry = DynamicEntryInstance();
  ASSERT_NE(entry, nullptr);
  entry->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(entry, test::kWaitBoundMs));
  EXPECT_EQ(selected_slot(), main_entry_slot()) << ChartTable(selected_slot()).Record.Details.Name;
}

// The event list cannot be made narrower than 640 pixels (at 96 dots an inch) nor lower than 600,
// as far as the screen holds them.
class LastDeparturesBEventListSizeStartTest : public LastDeparturesB {};

TEST_F(LastDeparturesBEventListSizeStartTest, DraggedTo200By200ItKeepsItsLeastSize) {
  MainWindow& w = StartWithChart("Natal 1");
  DynamicEventsWindow* view = ViewYearOfTransits(w, "1 Jan 2020");
  ASSERT_NE(view, nullptr);
  view->showNormal();
  Settle(*view);
  view->resize(200, 200);
  QApplication::processEvents();
  test::Screenshot(*view, "last_departures_event_list_least.png");
  const QRect free = view->screen()->availableGeometry();
  const QSize room = free.size() - WindowFrameAllowance();
  const int least_width = std::min(static_cast<int>(std::lround(640 * view->logicalDpiX() / 96.0)), room.width());
  EXPECT_GE(view->width(), least_width);
  EXPECT_GE(view->height(), std::min(600, room.height()));
}

// Choosing a sort key (in Sort By or by a column title) draws the list from the top, with no line
// selected.
class LastDeparturesBSortFromTopStartTest : public LastDeparturesB {};

TEST_F(LastDeparturesBSortFromTopStartTest, SortByAndAColumnTitleStartAtTheTop) {
  MainWindow& w = StartWithChart("Natal 1");
  DynamicEventsWindow* view = ViewYearOfTransits(w, "1 Jan 2020");
  ASSERT_NE(view, nullptr);
  Settle(*view);
  QListWidget* list = view->List();
  ASSERT_GT(list->count(), 100);
  auto to_the_end = [list] {
    list->setCurrentRow(list->count() - 1);
    list->scrollToBottom();
    QApplication::processEvents();
    ASSERT_GT(list->verticalScrollBar()->value(), 0);
  };
  auto at_the_top = [list](const char* how) {
    QApplication::processEvents();
    EXPECT_EQ(list->verticalScrollBar()->value(), 0) << how;
    EXPECT_TRUE(list->selectedItems().isEmpty()) << how;
    EXPECT_EQ(list->currentRow(), -1) << how;
  };
  to_the_end();
  const int by_date = view->SortBox()->findText("Date/Time");
  ASSERT_GE(by_date, 0);
  view->SortBox()->setCurrentIndex(by_date);
  Q_EMIT view->SortBox()->activated(by_date);
  at_the_top("Sort By");
  to_the_end();
  QWidget* titles = view->findChild<QWidget*>("picHeader");
  ASSERT_NE(titles, nullptr);
  QTest::mouseClick(titles, Qt::LeftButton, {}, QPoint(titles->width() / 3, titles->height() / 2));
  at_the_top("column title");
}

// The graphic ephemeris: converse transits run backwards from the radix moment; the method line
// names the progression or direction method.
class LastDeparturesBGraphicEphemerisStartTest : public LastDeparturesB {};

TEST_F(LastDeparturesBGraphicEphemerisStartTest, ConverseTransitsAndTheMethodLines) {
  MainWindow& w = StartWithChart("Natal 1");
  w.Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->Mode(), 1);
  d->ChartDate()->setText("1 Jul 2025");
  d->Period()->setText("7");
  d->OptionDay()->setChecked(true);
  d->OptionNatal()->setChecked(true);  // the chart's own place and zone (GMT)
  d->AutoDST()->setChecked(false);
  d->OptEphem(0)->setChecked(true);
  d->CheckDyn(16)->setChecked(true);  // Converse
  d->OKButton()->click();
  GraphicEphemerisWindow* g = GraphicEphemerisWindowInstance();
  ASSERT_NE(g, nullptr);
  auto* type = g->findChild<QLabel*>("lblType");
  ASSERT_NE(type, nullptr);
  EXPECT_TRUE(type->text().startsWith("Geocentric Conv. Transits (Long.)")) << type->text().toStdString();
  const GraphicEphemerisState& s = GraphicEphemeris();
  int sun = 0;
  for (int j = 0; j < s.PlotPointCount() && !sun; ++j)
    if (s.PlotPoints[static_cast<std::size_t>(j)].PType == 0 && s.PlotPoints[static_cast<std::size_t>(j)].P1 == 3)
      sun = j + 1;
  ASSERT_GT(sun, 0);
  // The first step, 1 Jul 2025 0:00 UT, mirrored about the radix moment (1 Jan 2000 12:00 UT):
  // 4 Jul 1974 0:02:08 UT; swetest gives the Sun at 101.6583730 degrees (99.43 on 1 Jul 2025).
  EXPECT_NEAR(s.PositionTable[static_cast<std::size_t>(sun - 1)], 101.658373, 0.005);
  test::Screenshot(*g, "last_departures_converse_transits.png");

  // Secondary progressions and solar arc directions (at twice the arc): the method's name on the
  // second line.
  g->hide();
  d->CheckDyn(16)->setChecked(false);
  d->Period()->setText("1");
  d->OptionYear()->setChecked(true);
  struct Method {
    int option;
    const char* multiplier;  // the Mult menu's item
    const char* detail;
  };
  for (const Method& m : {Method{1, "mnuMult0", "Secondary Q2 SA in Long"},
                          Method{2, "mnuMult0", "Solar Arc"}, Method{2, "mnuMult1", "Solar Arc x2"}}) {
    w.Action("DynEphemeris")->trigger();
    d = DynamicEntryInstance();
    d->OptEphem(m.option)->setChecked(true);
    if (m.option == 1) d->Progs()->setCurrentIndex(d->Progs()->findData(1));
    if (m.option == 2) {
      d->Dirns()->setCurrentIndex(d->Dirns()->findData(1));
      d->findChild<QAction*>(m.multiplier)->trigger();
    }
    d->OKButton()->click();
    g = GraphicEphemerisWindowInstance();
    ASSERT_NE(g, nullptr);
    const QStringList lines = g->findChild<QLabel*>("lblType")->text().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].toStdString(), m.detail) << lines[0].toStdString();
    g->hide();
  }
}

// Calendar > Preferences > Edit Settings..., own location: the place name is a list of the
// remembered places; leaving the place name or the country after a change looks the place up.
class LastDeparturesBCalendarPlaceStartTest : public LastDeparturesB {
 protected:
  // A check that fails half-way still closes the modal dialog, so that the test goes on.
  static double Latitude(const QLineEdit* field) {
    double value = 0;
    bool failed = false;
    ParseLatitude(field->text().toStdString(), value, failed);
    return failed ? 99 : value;
  }
  static double Longitude(const QLineEdit* field) {
    double value = 0;
    bool failed = false;
    ParseLongitude(field->text().toStdString(), value, failed);
    return failed ? 999 : value;
  }
  struct CloseOnReturn {
    QDialog* dialog;
    ~CloseOnReturn() {
      if (dialog->isVisible()) dialog->reject();
    }
  };
};

TEST_F(LastDeparturesBCalendarPlaceStartTest, TypedPlaceIsLookedUpAndRememberedOnesAreOffered) {
  MainWindow& w = StartWithChart("Natal 1");
  w.Action("mnuCalendar")->trigger();
  CalendarWindow* cal = CalendarWindowInstance();
  ASSERT_NE(cal, nullptr);
  bool answered = false;
  QTimer::singleShot(0, [this, &answered] {
    auto* dialog = qobject_cast<CalendarOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    CloseOnReturn guard{dialog};
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, test::kWaitBoundMs));
    dialog->LocationOption(2)->setChecked(true);
    auto* place = dialog->findChild<QComboBox*>("Placename");
    ASSERT_NE(place, nullptr) << "the place name is a list of the remembered places";
    ASSERT_TRUE(place->isEditable());
    auto* country = dialog->findChild<QLineEdit*>("Country");
    auto* latitude = dialog->findChild<QLineEdit*>("Latitude");
    auto* longitude = dialog->findChild<QLineEdit*>("Longitude");
    auto* zone = dialog->findChild<QLineEdit*>("TimezoneEntry");
    auto type_into = [](QLineEdit* e, const char* text) {
      e->setFocus(Qt::TabFocusReason);
      e->selectAll();
      QTest::keyClicks(e, text);
    };
    // Darwin, Tab to Country (nothing looked up yet), NT, Tab on: the place file's Darwin.
    type_into(place->lineEdit(), "Darwin");
    QTest::keyClick(place->lineEdit(), Qt::Key_Tab);
    ASSERT_TRUE(country->hasFocus());
    EXPECT_GT(std::fabs(Latitude(latitude) + 12.46), 0.5) << "moving to Country looks nothing up";
    type_into(country, "NT");
    QTest::keyClick(country, Qt::Key_Tab);
    EXPECT_NEAR(Latitude(latitude), -12.46, 0.02) << latitude->text().toStdString();
    EXPECT_NEAR(Longitude(longitude), -130.84, 0.02) << longitude->text().toStdString();
    EXPECT_TRUE(zone->text().startsWith("ACST")) << zone->text().toStdString();
    // A place no source holds: the place services say so (a message, or the atlas's own window);
    // what was typed stays.
    int atlas_windows = 0;
    SetAtlasModalRunner([&atlas_windows](QDialog&) {
      ++atlas_windows;
      return 0;
    });
    boxes_->shown.clear();
    type_into(place->lineEdit(), "Nowhereville");
    QTest::keyClick(place->lineEdit(), Qt::Key_Return);
    SetAtlasModalRunner({});
    EXPECT_EQ(atlas_windows + static_cast<int>(boxes_->shown.size()), 1);
    EXPECT_EQ(place->currentText(), "Nowhereville");
    answered = true;
    dialog->findChild<QPushButton*>("btnCancel")->click();
  });
  cal->Action("mnuOptSettings")->trigger();
  ASSERT_TRUE(answered);

  // The place found is remembered: the list offers it, and choosing it fills its fields.
  answered = false;
  QTimer::singleShot(0, [&answered] {
    auto* dialog = qobject_cast<CalendarOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    CloseOnReturn guard{dialog};
    dialog->LocationOption(2)->setChecked(true);
    auto* place = dialog->findChild<QComboBox*>("Placename");
    ASSERT_NE(place, nullptr);
    const int darwin = place->findText("Darwin");
    ASSERT_GE(darwin, 0);
    dialog->findChild<QLineEdit*>("Latitude")->setText("0N00");
    place->setCurrentIndex(darwin);
    Q_EMIT place->activated(darwin);
    EXPECT_NEAR(Latitude(dialog->findChild<QLineEdit*>("Latitude")), -12.46, 0.02);
    EXPECT_FALSE(dialog->findChild<QLineEdit*>("Country")->text().isEmpty());
    test::Screenshot(*dialog, "last_departures_calendar_place.png");
    answered = true;
    dialog->findChild<QPushButton*>("btnOK")->click();
  });
  cal->Action("mnuOptSettings")->trigger();
  ASSERT_TRUE(answered);
  EXPECT_EQ(CalSettings().Placename, "Darwin");
  EXPECT_NEAR(CalSettings().Lati, -12.46, 0.02);
}

// The ephemeris generator's export: each header cell is one line of plain text.
class LastDeparturesBEphemerisCsvStartTest : public LastDeparturesB {};

TEST_F(LastDeparturesBEphemerisCsvStartTest, HeaderCellsHoldNoLineFeeds) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  SetUrlOpener([](const QUrl&) { return true; });
  window_->Action("UtilEGen")->trigger();
  EphemerisGeneratorDialog& dialog = EphemerisGenerator();
  ASSERT_TRUE(dialog.isVisible());
  dialog.findChild<QLineEdit*>("StartDate")->setText("1 Jan 2025");
  dialog.findChild<QLineEdit*>("EndDate")->setText("10 Jan 2025");
  dialog.findChild<QLineEdit*>("StartTime")->setText("0:00");
  dialog.findChild<QLineEdit*>("EndTime")->setText("0:00");
  dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT +0:00");
  dialog.findChild<QCheckBox*>("CheckItem3")->setChecked(true);  // Declination
  dialog.findChild<QCheckBox*>("CheckItem6")->setChecked(true);  // Sidereal Time
  dialog.findChild<QPushButton*>("btnView")->click();
  EphemerisViewer& viewer = EphemerisView();
  ASSERT_TRUE(viewer.isVisible());
  const std::string csv = home() + "Ephem.csv";
  viewer.ExportTo(csv);
  std::ifstream in(csv, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  ASSERT_FALSE(all.empty());
  for (std::size_t at = all.find('\n'); at != std::string::npos; at = all.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && all[at - 1] == '\r') << "a line feed inside a cell at " << at << ":\n" << all.substr(0, 400);
  // The grid's line breaks (carriage return and line feed) are a blank each.
  EXPECT_NE(all.find("\"S.T.  hh:mm:ss\""), std::string::npos) << all.substr(0, 400);
  EXPECT_NE(all.find("\"Jupiter    Decl\""), std::string::npos) << all.substr(0, 400);
}

}  // namespace
}  // namespace hy
