#include "halcyra/search/ui/find_eclipses_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QClipboard>
#include <QDialog>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/search/eclipse_columns.h"
#include "halcyra/search/ui/eclipse_report_view.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/search/eclipse_files.h"
#include "halcyra/search/eclipse_search.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// A size as the window keeps it on this screen: within the free area less the window manager's frame.
QSize OnScreen(QSize size) {
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  return size.boundedTo(QSize(free.width() - 16, free.height() - 48));
}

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
    if (EclFindExists()) delete &EclFind();
    DestroyChartView();
    DestroyPrintWait();
    ProgramPrinter().setOutputFileName(QString());
    MainSettingsPath().clear();
    window_.reset();
    SetEclipseSearchCommand({});
    ResetRun();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    EventChartPageOpener() = {};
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
  // The list as the report shows it: column type `c` of row i (from 1), plain text.
  static std::string Cell(int row, int c) { return EclFind().Eclipses().Eclipse(row).TextDataIn(c, false); }
  // Acts on a modal window as soon as one of the given class and name shows.
  template <typename T>
  static void WhenShown(const char* name, std::function<void(T&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, name, act] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* t = qobject_cast<T*>(w);
        if (!t || !t->isVisible() || t->objectName() != name) continue;
        poll->stop();
        poll->deleteLater();
        act(*t);
        return;
      }
    });
    poll->start();
  }
  std::unique_ptr<MainWindow> window_;
};

// A chart made for a moment carries the zone in force then at its place: the total solar eclipse
// of 11 August 1999 at the default place London falls in British Summer Time, whatever
// zone the place keeps today; at a radix chart's place the radix's own zone gives way too.
class SecondLookEclipseChartZoneTest : public FindEclipsesTest {};

TEST_F(SecondLookEclipseChartZoneTest, AnEclipseChartTakesTheSummerZoneOfItsPlace) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  DriverOptions().DefaultPlace = ChartPlace{"London", "England", 0.1167f, 51.5f};
  DefaultPlaceZone() = ZoneRecord{0.0f, "GMT"};
  window_->Action("DynEclipses")->trigger();
  SetRange("1 Jan 1999", "1 Jan 2000");
  Control<QPushButton>("btnSearch")->click();
  ASSERT_EQ(EclFind().Eclipses().Count(), 4);
  ASSERT_EQ(Cell(4, 3), "11 Aug 1999");
  EclFind().Eclipses().SetSelected(4, true);
  std::vector<int> made = EclFind().MakeCharts();
  ASSERT_EQ(made.size(), 1u);
  const ChartDetails& d = ChartTable(made[0]).Record.Details;
  EXPECT_EQ(TrimBlanks(d.Place), "London");
  EXPECT_FLOAT_EQ(d.Zone.ZoneHours, -1.0f);
  EXPECT_EQ(TrimBlanks(d.Zone.ZoneAbbrev), "BST");
  EXPECT_EQ(d.Moment.Hour, 12);  // the new moon at 11:08 UT

  // The same eclipse at the place of a winter chart made there.
  const int natal_id = ChartTable(made[0]).ChartId;
  ChartTable(made[0]).Record.Details.Zone = ZoneRecord{0.0f, "GMT"};
  EclFind().hide();
  window_->Action("DynEclipses")->trigger();
  Control<QCheckBox>("chkUseRadix")->setChecked(true);
  auto* charts = Control<QComboBox>("cmbCharts");
  ASSERT_NE(charts, nullptr);
  const auto& ids = ChartList().ListChartIds;
  const auto at = std::find(ids.begin(), ids.end(), natal_id);
  ASSERT_NE(at, ids.end());
  charts->setCurrentIndex(static_cast<int>(at - ids.begin()));
  SetRange("1 Aug 1999", "1 Sep 1999");
  Control<QPushButton>("btnSearch")->click();
  for (int i = 1; i <= EclFind().Eclipses().Count(); ++i)
    EclFind().Eclipses().SetSelected(i, Cell(i, 3) == "11 Aug 1999");
  made = EclFind().MakeCharts();
  ASSERT_EQ(made.size(), 1u);
  const ChartDetails& r = ChartTable(made[0]).Record.Details;
  EXPECT_EQ(TrimBlanks(r.Zone.ZoneAbbrev), "BST");
  EXPECT_EQ(r.Moment.Hour, 12);
}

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
  const EclipseSet& list = EclFind().Eclipses();
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(Cell(4, 2), "Total");
  EXPECT_EQ(Cell(4, 3), "11 Aug 1999");
  EXPECT_EQ(Cell(4, 6), "145");
  EXPECT_EQ(Cell(4, 7), "1 North");
  EXPECT_FALSE(Control<QPushButton>("btnChart")->isEnabled());

  // Only the total solar eclipses of Saros 145.
  Control<QCheckBox>("chkAllSaros")->setChecked(false);
  Control<QSpinBox>("txtSaros")->setValue(145);
  Control<QCheckBox>("chkAllLunar")->setChecked(false);
  SetRange("1 Jan 1900", "1 Jan 2100");
  Control<QPushButton>("btnSearch")->click();
  ASSERT_EQ(list.Count(), 11) << "the solar eclipses of Saros 145 from 1909 to 2089";
  EXPECT_EQ(Cell(1, 3), "17 Jun 1909");
  EXPECT_EQ(Cell(11, 3), "4 Oct 2089");
  for (int i = 1; i <= list.Count(); ++i) EXPECT_EQ(Cell(i, 6), "145");

  Control<QCheckBox>("chkAllSaros")->setChecked(true);
  Control<QCheckBox>("chkAllLunar")->setChecked(true);
  SetRange("1 Jan 1999", "1 Jan 2000");
  Control<QPushButton>("btnSearch")->click();
  EclFind().Eclipses().SetSelected(4, true);
  EclFind().ReportView().DrawReport(false, false);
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

// Minutes after midnight UT of an eclipse's moment.
double MinutesOfDay(double jd) {
  const double day = jd + 0.5;
  return (day - std::floor(day)) * 1440.0;
}

// The user's road through the report: a fresh start, the eclipses of 2025 at their exact phases and
// at their maxima, sorted by a heading and by the sort box, two columns hidden in the chooser, the
// list printed to a PDF and copied as text, one eclipse's chart shown on a chart page; the window
// closed, the program started again, and the window back with its criteria, columns, sort and size.
TEST_F(FindEclipsesTest, The2025ReportIsSortedPrintedCopiedChartedAndKeptAcrossARun) {
  const std::string pdf = home() + "eclipses.pdf";
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(pdf));
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  EXPECT_EQ(EclipseSortColumn(), 3) << "no \"EclSort\" yet: by date";
  window_->Action("DynEclipses")->trigger();
  FindEclipsesWindow& w = EclFind();
  ASSERT_TRUE(w.isVisible());
  EXPECT_GE(w.width(), OnScreen(QSize(893, 572)).width());
  EXPECT_GE(w.height(), OnScreen(QSize(893, 572)).height());
  EXPECT_FALSE(EclipseColumns().Column(10)->Show()) << "the penumbral magnitude starts hidden";

  struct Expected {
    const char* date;
    const char* kind;
    const char* type;
    int saros;
    int phase_minutes, maximum_minutes;
  };
  const Expected expected[] = {{"14 Mar 2025", "Lunar", "Total", 123, 6 * 60 + 54, 6 * 60 + 58},
                               {"29 Mar 2025", "Solar", "Partial", 149, 10 * 60 + 57, 10 * 60 + 47},
                               {"7 Sep 2025", "Lunar", "Total", 128, 18 * 60 + 8, 18 * 60 + 11},
                               {"21 Sep 2025", "Solar", "Partial", 154, 19 * 60 + 54, 19 * 60 + 41}};
  SetRange("1 Jan 2025", "31 Dec 2025");
  for (const bool exact : {true, false}) {
    EclipsePhaseTimes() = exact;
    Control<QPushButton>("btnSearch")->click();
    ASSERT_EQ(w.Eclipses().Count(), 4);
    for (int i = 1; i <= 4; ++i) {
      const Expected& e = expected[i - 1];
      EXPECT_EQ(Cell(i, 3), e.date);
      EXPECT_EQ(Cell(i, 1), e.kind);
      EXPECT_EQ(Cell(i, 2), e.type);
      EXPECT_EQ(Cell(i, 6), std::to_string(e.saros));
      // The listed minute (the files keep whole minutes) within a minute of the published one.
      const double minutes = std::floor(MinutesOfDay(w.Eclipses().Eclipse(i).EcJD()) + 1e-6);
      EXPECT_NEAR(minutes, exact ? e.phase_minutes : e.maximum_minutes, 1.0) << e.date << (exact ? " phase" : " maximum");
    }
  }
  EclipsePhaseTimes() = true;
  Control<QPushButton>("btnSearch")->click();
  const std::string header = w.ReportHeaderText();
  EXPECT_NE(header.find("Eclipse Types: All Solar Eclipses, All Lunar Eclipses, and All Saros Numbers"), std::string::npos);
  EXPECT_EQ(Control<QPlainTextEdit>("EclipseReportHeader")->toPlainText().toStdString(),
            QString::fromStdString(header).replace("\r\n", "\n").toStdString());

  // "Solar/Lunar" in the sort box lists the two lunar eclipses first.
  auto* sort = Control<QComboBox>("ComboSort");
  sort->setCurrentIndex(1);
  emit sort->activated(1);
  EXPECT_EQ(EclipseSortColumn(), 1);
  EXPECT_EQ(Cell(1, 3), "14 Mar 2025");
  EXPECT_EQ(Cell(2, 3), "7 Sep 2025");
  EXPECT_EQ(Cell(3, 1), "Solar");
  // A click on the "Time" heading sorts by date again; then the sort box's "Position".
  EclipseReportView& view = w.ReportView();
  ASSERT_TRUE(view.BoundsValid());
  test::Screenshot(w, "find_eclipses_2025.png");
  auto centre_of = [&](int column) {
    // The middle of a column's heading, from the laid-out bounds.
    EclipseReportView& v = EclFind().ReportView();
    for (int x = 0; x < v.HeadingBox()->width(); ++x) {
      v.HeadingMouseMove(x, false);
      if (v.HoverColumn() == column && v.ResizeColumn() == 0) return x + 6;
    }
    return -1;
  };
  const int time_x = centre_of(4);
  ASSERT_GT(time_x, 0);
  view.HeadingMousePress(time_x, Qt::LeftButton);
  view.HeadingMouseRelease(time_x, Qt::LeftButton);
  EXPECT_EQ(EclipseSortColumn(), 3);
  EXPECT_EQ(sort->currentText().toStdString(), "Date/Time");
  EXPECT_EQ(Cell(2, 3), "29 Mar 2025");
  sort->setCurrentIndex(3);
  emit sort->activated(3);
  EXPECT_EQ(EclipseSortColumn(), 5);

  // A right click on the headings: the chooser hides "Gamma" and "Saros No (Jansky/Brady)".
  WhenShown<QDialog>("EclipseColumnsFrm", [](QDialog& chooser) {
    test::Screenshot(chooser, "eclipse_columns.png");
    auto* columns = chooser.findChild<QListWidget*>("lstColumns");
    columns->item(6)->setCheckState(Qt::Unchecked);
    columns->item(7)->setCheckState(Qt::Unchecked);
    chooser.findChild<QPushButton*>("btnOK")->click();
  });
  view.HeadingMousePress(time_x, Qt::RightButton);
  EXPECT_FALSE(EclipseColumns().Column(7)->Show());
  EXPECT_FALSE(EclipseColumns().Column(8)->Show());
  EXPECT_TRUE(EclipseColumns().Column(9)->Show());

  // Print: the page count asked in the print dialog's words, the list on the PDF printer.
  const std::size_t boxes_before = messages().shown.size();
  WhenShown<QDialog>("PrintWait", [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Print Eclipse Search Results");
    EXPECT_EQ(PrintCaller(), "EclipseFind");
    EXPECT_EQ(ThePrintWait().Message(), "Send 1 pages to printer? (Last page has 8 lines)");
    dialog.findChild<QPushButton*>("OKButton")->click();
  });
  Control<QPushButton>("btnPrint")->click();
  EXPECT_EQ(messages().shown.size(), boxes_before) << "the print dialog is the only question";
  ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  QProcess text;
  text.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  text.waitForFinished(20000);
  const std::string printed = text.readAllStandardOutput().toStdString();
  EXPECT_NE(printed.find("Eclipse Report"), std::string::npos) << printed;
  EXPECT_NE(printed.find("21 Sep 2025"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Gamma"), std::string::npos) << "a hidden column is not printed";

  // Copy: the header, the rule, two heading lines, then the four eclipses.
  Control<QPushButton>("btnCopy")->click();
  const QStringList lines = QApplication::clipboard()->text().split("\r\n");
  const int heading = static_cast<int>(lines.indexOf("--------")) + 2;
  ASSERT_GT(heading, 2);
  EXPECT_TRUE(lines[heading].startsWith("S/L")) << lines[heading].toStdString();
  EXPECT_FALSE(lines[heading].contains("Gamma"));
  QStringList eclipses = lines.mid(heading + 2);
  eclipses.removeAll(QString());
  ASSERT_EQ(eclipses.size(), 4);
  EXPECT_TRUE(eclipses[0].contains("\t")) << "cells end with a tab";

  // One eclipse clicked and View Chart: its chart on the current chart page.
  view.LinesMousePress(view.RowHeight() / 2, Qt::NoModifier);
  view.LinesMouseRelease();
  ASSERT_EQ(w.Eclipses().NumberSelected(), 1);
  auto* chart = Control<QPushButton>("btnChart");
  EXPECT_EQ(chart->text(), "&View Chart");
  chart->click();
  ASSERT_TRUE(ChartViewExists());
  EXPECT_TRUE(ChartViewWindow().isVisible());
  const int shown = ChartViewWindow().SelectedEntry();
  ASSERT_GE(shown, 1);
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  EXPECT_EQ(DisplayedPage(shown)->PageChartIds[0], ChartList().ListChartIds[0]);
  const ChartSlot& cast = ChartTable(GetChartSlot(ChartList().ListChartIds[0]));
  EXPECT_EQ(cast.Record.Details.Moment.Year, 2025);

  // Closed: the style, the sort key and the layout are written.
  const QSize size = w.size();
  Control<QPushButton>("btnQuit")->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ReadIniString("Halcyra", "EclSort", ""), "5");
  const std::string layout = FolderPath(kFolderAppDataLocal) + "EclCols.ini";
  EXPECT_EQ(ReadIniNumber("Columns", "ColShow8", 5.0, layout), 0);
  EXPECT_EQ(ReadIniNumber("Columns", "ColShow10", 5.0, layout), 0);
  EXPECT_EQ(ReadIniNumber("Columns", "ColShow9", 5.0, layout), -1);

  // The program started again: the window comes back as it was left.
  delete &EclFind();
  DestroyChartView();
  window_.reset();
  ResetRun();
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  EXPECT_EQ(EclipseSortColumn(), 5);
  window_->Action("DynEclipses")->trigger();
  EXPECT_EQ(Control<QLineEdit>("txtDate0")->text().toStdString(), "1 Jan 2025");
  EXPECT_EQ(Control<QLineEdit>("txtDate1")->text().toStdString(), "31 Dec 2025");
  EXPECT_EQ(Control<QComboBox>("ComboSort")->currentText().toStdString(), "Position");
  EXPECT_FALSE(EclipseColumns().Column(7)->Show());
  EXPECT_FALSE(EclipseColumns().Column(8)->Show());
  EXPECT_TRUE(EclipseColumns().Column(5)->Show());
  EXPECT_EQ(EclFind().size(), size);
  Control<QPushButton>("btnSearch")->click();
  ASSERT_EQ(EclFind().Eclipses().Count(), 4);
  for (int i = 2; i <= 4; ++i)
    EXPECT_LE(EclFind().Eclipses().Eclipse(i - 1).Position(), EclFind().Eclipses().Eclipse(i).Position()) << "by position";

  // With an aspect to a fixed position, the aspects of the one selected eclipse show beside the
  // header, and the copy can include them.
  Control<QCheckBox>("chkUseFixed")->setChecked(true);
  Control<QLineEdit>("txtFixedPos")->setText("24°Vi00'00''");
  Control<QPushButton>("btnSearch")->click();
  ASSERT_GE(EclFind().Eclipses().Count(), 1);
  EXPECT_EQ(EclFind().HeaderLineCount(), 5);
  EclFind().ReportView().LinesMousePress(1, Qt::NoModifier);
  EXPECT_TRUE(Control<QCheckBox>("checkCopyAspects")->isEnabled());
  Control<QCheckBox>("checkCopyAspects")->setChecked(true);
  Control<QPushButton>("btnCopy")->click();
  EXPECT_TRUE(QApplication::clipboard()->text().contains("\t Orb ")) << QApplication::clipboard()->text().toStdString();
  test::Screenshot(EclFind(), "find_eclipses_aspects.png");
  EclFind().showMaximized();
  test::Screenshot(EclFind(), "find_eclipses_maximized.png");
}

TEST_F(FindEclipsesTest, BadLayoutValuesAndNamesGiveDefaultsAndABorderDragStaysInTheBox) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  EXPECT_EQ(MinimumEclipseWindowSize(1.0), QSize(893, 572));
  EXPECT_EQ(MinimumEclipseWindowSize(1.25), QSize(1116, 715)) << "120 dots per inch";
  const std::string layout = FolderPath(kFolderAppDataLocal) + "EclCols.ini";
  WriteIniNumber("Halcyra", "EclViewWidth", 1e9, layout);
  WriteIniNumber("Halcyra", "EclViewHeight", -20, layout);
  WriteIniNumber("Columns", "ColWidth3", -40, layout);
  WriteIniNumber("Columns", "ColWidth4", 1e7, layout);
  WriteIniNumber("Columns", "ColWidth5", 30, layout);
  WriteIniString("Eclipse Search", "Points", "../../outside");
  WriteIniString("Eclipse Search", "Aspects", "..");
  InitEclipseColumns();
  EclFind().Open();
  EXPECT_EQ(EclipseColumns().Column(3)->ColumnWidth(), 11) << "a negative width gives the text width";
  EXPECT_EQ(EclipseColumns().Column(4)->ColumnWidth(), 11) << "a width beyond the report gives the text width";
  EXPECT_EQ(EclipseColumns().Column(5)->ColumnWidth(), 30);
  EXPECT_EQ(EclFind().size(), OnScreen(EclFind().minimumSize().expandedTo(QSize(893, 572))));
  EXPECT_EQ(Control<QLineEdit>("txtPoints")->text().toStdString(), PointSelections().PointFileName);
  EXPECT_EQ(Control<QLineEdit>("txtAspects")->text().toStdString(), MainSettings().AspectFileName);

  // One shown column: a border drag has no other column to give way, and leaves the widths.
  SetRange("1 Jan 2025", "31 Dec 2025");
  EclFind().Search();
  ASSERT_EQ(EclFind().Eclipses().Count(), 4);
  for (int i = 1; i <= 13; ++i) EclipseColumns().Column(i)->SetShow(i == 3);
  EclipseReportView& view = EclFind().ReportView();
  view.DrawReport(false, true);
  const float before = EclipseColumns().Column(3)->ColumnWidth();
  const int right = view.HeadingBox()->width() - 1;
  int border = -1;
  for (int x = right; x > 0 && border < 0; --x) {
    view.HeadingMouseMove(x, false);
    if (view.ResizeColumn() == 3) border = x;
  }
  ASSERT_GT(border, 0);
  view.HeadingMousePress(border, Qt::LeftButton);
  view.HeadingMouseMove(border + 500, true);
  EXPECT_LT(view.DragX(), view.HeadingBox()->width()) << "the border stays inside the report";
  view.HeadingMouseRelease(border + 500, Qt::LeftButton);
  EXPECT_EQ(EclipseColumns().Column(3)->ColumnWidth(), before);
  for (int i = 1; i <= 13; ++i) EXPECT_TRUE(std::isfinite(EclipseColumns().Column(i)->ColumnWidth())) << i;

  // Two shown columns: dragging the first border far right keeps both widths positive.
  EclipseColumns().Column(4)->SetShow(true);
  view.DrawReport(false, true);
  border = -1;
  for (int x = 1; x < view.HeadingBox()->width() && border < 0; ++x) {
    view.HeadingMouseMove(x, false);
    if (view.ResizeColumn() == 3) border = x;
  }
  ASSERT_GT(border, 0);
  view.HeadingMousePress(border, Qt::LeftButton);
  view.HeadingMouseRelease(border + 5000, Qt::LeftButton);
  EXPECT_GT(EclipseColumns().Column(3)->ColumnWidth(), 0);
  EXPECT_GT(EclipseColumns().Column(4)->ColumnWidth(), 0);
  // And far left: it stops 3 units right of the column's left edge.
  for (int x = 1; x < view.HeadingBox()->width(); ++x) {
    view.HeadingMouseMove(x, false);
    if (view.ResizeColumn() == 3) {
      view.HeadingMousePress(x, Qt::LeftButton);
      view.HeadingMouseMove(-100, true);
      EXPECT_EQ(view.DragX(), 3);
      view.HeadingMouseRelease(-100, Qt::LeftButton);
      break;
    }
  }
  // Dropped there, the column is drawn no narrower than its widest text.
  const float dropped = EclipseColumns().Column(3)->ColumnWidth();
  EclipseColumns().Column(3)->SetColumnWidth(1);
  view.DrawReport(false, true);
  EXPECT_GT(dropped, 3);
  EXPECT_NEAR(dropped, EclipseColumns().Column(3)->ColumnWidth(), 0.5);

  // The chooser: Cancel keeps the columns; its reset brings back the standard layout at once.
  WhenShown<QDialog>("EclipseColumnsFrm", [](QDialog& chooser) {
    chooser.findChild<QListWidget*>("lstColumns")->item(0)->setCheckState(Qt::Checked);
    chooser.findChild<QPushButton*>("btnCancel")->click();
  });
  EXPECT_FALSE(EclFind().ChooseColumns());
  EXPECT_FALSE(EclipseColumns().Column(1)->Show());
  EclFind().close();
  const std::string layout_file = FolderPath(kFolderAppDataLocal) + "EclCols.ini";
  ASSERT_TRUE(QFile::exists(QString::fromStdString(layout_file)));
  EclFind().Open();
  WhenShown<QDialog>("EclipseColumnsFrm", [](QDialog& chooser) {
    chooser.findChild<QPushButton*>("ResetAll")->click();
    EXPECT_EQ(chooser.findChild<QListWidget*>("lstColumns")->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(chooser.findChild<QListWidget*>("lstColumns")->item(9)->checkState(), Qt::Unchecked);
    chooser.findChild<QPushButton*>("btnCancel")->click();
  });
  EclFind().ChooseColumns();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(layout_file)));
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(EclipseColumns().Column(i)->Show(), i != 10) << i;

  // A printout that cannot be written says so.
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(home() + "no such folder/eclipses.pdf"));
  messages().shown.clear();
  EXPECT_FALSE(EclFind().PrintEclipseReport(ProgramPrinter()));
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_NE(messages().shown.back().prompt.find("The eclipse report was not printed"), std::string::npos);

  // The style switches are the dynamic event list's too.
  Control<QCheckBox>("CheckGlyphs")->setChecked(false);
  EXPECT_FALSE(MainSettings().DynGlyphsOn);
  EXPECT_FALSE(DynamicViewSwitches().GlyphsOn);
  DynamicViewSwitchesRecord sw = DynamicViewSwitches();
  sw.GlyphsOn = true;
  DynamicViewSwitches() = sw;
  DynamicViewSwitchesSaver()(sw);
  EXPECT_TRUE(Control<QCheckBox>("CheckGlyphs")->isChecked()) << "the event list's change shows here";
}

}  // namespace
}  // namespace hy
