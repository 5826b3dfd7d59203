// The report window headless: reports 1 and 8 for one chart and a pair, scrolling, printing to
// PDF, copying; and a user's road through the real start-up: cast a chart, Reports > Current Chart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <stdexcept>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/print_wait_test_fixture.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/reports/report_output.h"
#include "halcyra/reports/reports_test_fixture.h"
#include "halcyra/reports/ui/report_box.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/reports/ui/reports_install.h"
#include "platform/message_backend.h"

namespace hy::test {
namespace {

// Counts page objects by searching the raw bytes, so it relies on the PDF holding its page
// dictionaries as plain text. The character after "/Page" must be a line end or a space, which
// keeps the page tree's "/Type /Pages" out of the count. A file that can't be opened gives -1, so
// a check for at least one page fails for a missing file too.
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
}

class ReportViewTest : public ReportTest {
 protected:
  void TearDown() override {
    // The window goes first, before the base class takes down what the fixture set up. There is
    // one report window per run, so leaving it would carry its list choice and styles into the
    // next test.
    DestroyReportView();
    DestroyPrintWait();
    // A test's path asker may capture its local variables by reference, so it must not outlive the
    // test, even one that returns early.
    SetPdfPathAsker({});
    ReportTest::TearDown();
  }
};

TEST_F(ReportViewTest, ReportsOneAndEightRunScrollPrintAndCopy) {
  const int a = CastLondon("Chart A");
  const int b = CastLondon("Chart B", 20);
  // ShowReport takes chart A from the current chart and is only told chart B, so the current chart
  // is fixed after both casts.
  CurrentChart() = a;
  ReportView& view = TheReportView();
  view.resize(900, 500);
  view.show();
  auto* scroll = view.findChild<QScrollBar*>("RepScroll");
  auto* tabs = view.findChild<QTabWidget*>("TabStrip1");
  ASSERT_TRUE(scroll && tabs);
  EXPECT_TRUE(tabs->isTabEnabled(1));  // the tabulations are drawn by the report boxes
  EXPECT_FALSE(view.findChild<QPushButton*>("btnFirdaria")->isEnabled());

  struct Case {
    int report, second;
    const char* title;
  };
  // Report 8 has a heading of its own for a pair, while report 1 with a second chart is recognised
  // by the "CHART B" text.
  for (const Case& c : {Case{1, 0, "*** CHART ANALYSIS REPORT ***"}, Case{8, 0, "*** SENSITIVE POINTS LISTING ***"},
                        Case{1, b, "CHART B"}, Case{8, b, "*** SYNASTRY SENSITIVE POINTS LISTING ***"}}) {
    SCOPED_TRACE(c.report);
    view.ShowReport(c.report, c.second);
    EXPECT_EQ(view.ShownReport(), c.report);
    EXPECT_NE(AllText().find(c.title), std::string::npos);
    // Scrolling moves the first drawn row; the range ends with the last row on screen.
    const int rows = ReportLineBuffer().RowCount;
    // With 60 rows and 25 lines to a page the maximum is 35. A report shorter than the page gives
    // 0, not a negative range.
    EXPECT_EQ(scroll->maximum(), std::max(0, rows - view.Box()->PageLines()));
    scroll->setValue(scroll->maximum());
    // The scroll bar counts from 0 and the rows from 1. In the example of 60 rows, position 35
    // draws row 36 first, and rows 36 to 60 exactly fill the 25 lines.
    EXPECT_EQ(view.Box()->FirstRow(), scroll->maximum() + 1);

    // Print through the print dialog's printer, as a PDF file.
    const QString pdf = QString::fromStdString(home() + "report" + std::to_string(c.report) + ".pdf");
    // Only the growth of the list matters, since boxes shown earlier in the test stay in it.
    const std::size_t boxes_before = messages().shown.size();
    EXPECT_TRUE(test::PrintThroughDialog(pdf.toStdString(), [&] { view.findChild<QPushButton*>("PrintButton")->click(); }));
    EXPECT_EQ(messages().shown.size(), boxes_before) << "no question before the print dialog";
    EXPECT_GE(PdfPages(pdf), 1);

    // Copy, clearing the clipboard: tab-separated text, and a table for spreadsheets.
    messages().QueueAnswer(kIdYes);
    // The answer has to be queued before the click, because the click runs the copy, question
    // included, before it returns. Yes replaces the clipboard; No and Cancel are covered by
    // CopyAppendsWhenAskedAndCancelLeavesTheClipboard.
    view.findChild<QPushButton*>("CopyButton")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(c.title));
    // Heading and end line together show that the copy takes the whole report, though the view is
    // scrolled to its end at this point.
    EXPECT_TRUE(copied.contains("*** END REPORT ***"));
  }
  // Glyphs off: the same report in abbreviations.
  view.ShowReport(1, 0);
  // The switch must both store the setting and remake the report by itself: the abbreviations are
  // looked for without another ShowReport.
  view.findChild<QCheckBox*>("CheckGlyphs")->setChecked(false);
  EXPECT_FALSE(MainSettings().RepGlyphsOn);
  EXPECT_NE(AllText().find("Su"), std::string::npos);
}

// The modulus and orb fields open as degrees and minutes; the modulus list offers 22 deg 30' and then
// the circle divided by 12 down to 1, each written the same way.
TEST_F(ReportViewTest, ModulusAndOrbOpenAsFormattedAngles) {
  const std::string deg = AngleMarkGlyphs().Degree;
  const double saved_modulus = MainSettings().RepModulus, saved_orb = MainSettings().RepOrb;
  struct Case {
    double modulus, orb;
    std::string modulus_text, orb_text;
  };
  // For the last case the sixth entry is index 5. Index 0 is 22 deg 30' and index i from 1 on is
  // 360 / (13 - i), so index 5 is 360 / 8 = 45 degrees.
  const Case cases[] = {{90, 1.0, "90" + deg + "00'", "1" + deg + "00'"},
                        {22.5, 0.5, "22" + deg + "30'", "0" + deg + "30'"},
                        {0, 0, "45" + deg + "00'", "1" + deg + "00'"}};  // nothing stored: the sixth entry, 1 deg
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modulus_text);
    MainSettings().RepModulus = c.modulus;
    MainSettings().RepOrb = c.orb;
    // TheReportView builds the window only when there is none, so the old one must go for the
    // fields to be filled from the settings just written.
    DestroyReportView();
    ReportView& view = TheReportView();
    auto* modulus = view.findChild<QComboBox*>("ModAng");
    auto* orb = view.findChild<QLineEdit*>("OrbAng");
    ASSERT_TRUE(modulus && orb);
    EXPECT_EQ(modulus->currentText().toStdString(), c.modulus_text);
    EXPECT_EQ(orb->text().toStdString(), c.orb_text);
    ASSERT_EQ(modulus->count(), 13);
    EXPECT_EQ(modulus->itemText(0).toStdString(), "22" + deg + "30'");
    // Entry 13 - n holds the circle divided by n: n = 12 is index 1 (30 degrees) and n = 1 is
    // index 12 (360 degrees).
    for (int n = 12; n >= 1; --n) {
      const std::string text = modulus->itemText(13 - n).toStdString();
      bool failed = false;
      double value = 0;
      ParseAngle(text, value, failed);
      EXPECT_FALSE(failed) << text;
      // The tolerance is one second of arc, so the text must carry seconds where the division is
      // uneven. 360 / 11 is 32 deg 43' 38", and minutes alone would miss it by 38 seconds.
      EXPECT_NEAR(value, 360.0 / n, 1.0 / 3600) << text;
      // Whole degrees are compared as exact text, for example 40 degrees for n = 9. Only 11 and 7
      // leave a remainder and are checked by value alone.
      if (360 % n == 0) EXPECT_EQ(text, std::to_string(360 / n) + deg + "00'");
    }
  }
  MainSettings().RepModulus = saved_modulus;
  MainSettings().RepOrb = saved_orb;
}

// Whatever it shows, the window keeps its one caption and its one width; the user sizes its height.
TEST_F(ReportViewTest, KeepsItsCaptionAndWidthWhateverItShows) {
  CurrentChart() = CastLondon();
  ReportView& view = TheReportView();
  view.show();
  const int width = view.width();
  view.ShowReport(1, 0);
  EXPECT_EQ(view.windowTitle(), "Chart Reports & Tabulations");
  view.ShowReport(8, 0);
  EXPECT_EQ(view.windowTitle(), "Chart Reports & Tabulations");
  view.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(1);
  view.SelectTabulation(5);
  EXPECT_EQ(view.windowTitle(), "Chart Reports & Tabulations");
  // A wider and a narrower size are both tried, since a minimum width alone would stop only the
  // second and a maximum only the first. The height must follow each time.
  view.resize(width + 200, 750);
  EXPECT_EQ(view.width(), width);
  EXPECT_EQ(view.height(), 750);
  view.resize(width - 200, 650);
  EXPECT_EQ(view.width(), width);
  EXPECT_EQ(view.height(), 650);
}

TEST_F(ReportViewTest, CopyAppendsWhenAskedAndCancelLeavesTheClipboard) {
  CurrentChart() = CastLondon();
  ReportView& view = TheReportView();
  view.ShowReport(8, 0);
  QGuiApplication::clipboard()->setText("before\r\n");
  // Cancel comes first because it must leave the clipboard as it was, which gives the No answer
  // below the same text to start from.
  messages().QueueAnswer(kIdCancel);
  view.CopyReport();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before\r\n");
  messages().QueueAnswer(kIdNo);
  view.CopyReport();
  // Nothing is put between the old text and the report: the heading follows straight after the
  // line end that "before" already had.
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("before\r\n*** SENSITIVE POINTS LISTING ***"));
}

TEST_F(ReportViewTest, AReportStoppedByAnErrorIsNeverPrinted) {
  CurrentChart() = CastLondon();
  ReportView& view = TheReportView();
  view.ShowReport(1, 0);
  // The writer adds one line before it throws, so the line buffer holds half a report, the state
  // in which printing must be refused.
  RegisterReportWriter(2, [] {
    InitReportFonts();
    AddReportLine(true, "half", kReportTextFont, 0, 0.01f);
    throw std::runtime_error("stopped");
  });
  bool failed = false;
  RunReport(2, failed);
  // Taken out again before the first check that can leave the test, so no later test meets the
  // throwing writer.
  RegisterReportWriter(2, {});
  ASSERT_TRUE(failed);
  const QString pdf = QString::fromStdString(home() + "half.pdf");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  // The printer is fully set up for PDF output, so a refusal can only come from the failed report.
  // The absent file shows that printing never began.
  EXPECT_FALSE(view.PrintReport(printer));
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(messages().shown.back().title, "Report Error");
}

// The bottom bar holds the window's own buttons, in their order; a text report is kept as a file
// through Print..., which without a printer writes the PDF file the user names.
TEST_F(ReportViewTest, BottomBarButtonsAndPrintWithoutAPrinterWritesThePdfFile) {
  CurrentChart() = CastLondon();
  ReportView& view = TheReportView();
  view.show();
  view.ShowReport(1, 0);
  QStringList captions;
  // The order compared is that of the bar's child objects, not their places on screen, and the
  // ampersands that mark the shortcut keys are part of each text.
  for (QPushButton* b : view.findChild<QWidget*>("picBottom")->findChildren<QPushButton*>()) captions << b->text();
  EXPECT_EQ(captions, QStringList({"C&harts...", "P&atterns...", "&Interps...", "&Copy", "&Print...", "&Quit"}));

  if (PrinterIsAvailable()) GTEST_SKIP() << "a printer is installed here";
  const std::string pdf = home() + "a.pdf";
  NoPrinterNoticeGiven() = true;
  // The lambda refers to the local path, so it is removed again right after printing.
  SetPdfPathAsker([&](QWidget*, const std::string&) { return pdf; });
  QTimer confirm;
  // The confirming window opens while the click on Print is still being handled, so only a timer
  // can press its OK button. It looks every 10 ms until the window is visible, and stops itself
  // before clicking so that a nested event loop can't click twice.
  QObject::connect(&confirm, &QTimer::timeout, [&] {
    if (!PrintWaitExists() || !ThePrintWait().isVisible()) return;
    confirm.stop();
    ThePrintWait().findChild<QPushButton*>("OKButton")->click();
  });
  confirm.start(10);
  view.findChild<QPushButton*>("PrintButton")->click();
  confirm.stop();
  SetPdfPathAsker({});
  ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  EXPECT_GE(PdfPages(QString::fromStdString(pdf)), 2);
  QProcess text;
  // Needs the pdftotext program on the search path; the dash sends the text to standard output. If
  // the program is absent the wait returns false and the test fails here.
  text.start("pdftotext", {QString::fromStdString(pdf), "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  EXPECT_TRUE(text.readAllStandardOutput().contains("CHART ANALYSIS REPORT"));
}

// ---------------------------------------------------------------------------------------------
// Through the real start-up on a fresh HALCYRA_HOME.

class ReportsStartTest : public TempHomeTest {
 protected:
  // The tables cleared by ResetRun are shared by the whole run, so they are emptied before a test
  // as well as after it. The reports are installed last, on the cleared state.
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
    InstallReports();
  }
  // Both windows are gone before the tables behind them are reset, the report window ahead of the
  // main window.
  void TearDown() override {
    DestroyReportView();
    window_.reset();
    SetReportCommand({});
    SetAtlasModalRunner({});
    ResetRun();
    TempHomeTest::TearDown();
  }
  static void ResetRun() {
    ResetChartTable();
    ResetChartList();
    ResetMenuState();
    ResetMainSettings();
    ResetStartup();
    ResetProgramTables();
    ResetOpenChartFiles();
    RetainedCount() = 0;
    ResetChartEntryWindow();
    EditedChart() = 0;
    ResetSwissEphState();
    ResetReportLineBuffer();
    ResetReportState();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(ReportsStartTest, CastAChartAndReadItsAnalysisFromTheReportsMenu) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  EXPECT_FALSE(w.Action("ReportCurrent")->isEnabled());  // no chart yet

  // Plays the user: the menu command below hands its entry dialog to this function, which fills it
  // in and presses OK. It must be set before the command is triggered, and is cleared afterwards
  // so that it answers no other dialog.
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QLineEdit*>("ChartName")->setText("Report Walk");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_GE(w.GetChartCount(), 1);
  ASSERT_TRUE(w.Action("ReportCurrent")->isEnabled());

  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(view.ShownReport(), 1);
  // A reference to the one shared buffer, so the checks further down see the synastry report
  // without fetching it again.
  const ReportLineBufferRecord& b = ReportLineBuffer();
  ASSERT_GT(b.RowCount, 40);
  // Rows and cells both count from 1, and RowStart gives the index of a row's first cell.
  EXPECT_EQ(b.CellText[b.RowStart[1]], "*** CHART ANALYSIS REPORT ***");
  bool named = false;
  for (int c = 1; c <= b.CellCount; ++c) named = named || b.CellText[c] == "Report Walk";
  EXPECT_TRUE(named);
  EXPECT_TRUE(b.Ended);

  // A second chart, both selected: Reports > Synastry writes the pair.
  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    dialog.findChild<QLineEdit*>("ChartName")->setText("Second Walk");
    dialog.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 2);
  auto* list = w.findChild<QTreeWidget*>("lvCharts");
  ASSERT_TRUE(list);
  for (int i = 0; i < list->topLevelItemCount(); ++i) list->topLevelItem(i)->setSelected(true);
  w.Action("ReportSynastry")->trigger();
  // Either of the two selected charts may be the current one, so the test asks only that chart B
  // exists and differs from it.
  EXPECT_GT(Reports().SecondChart, 0);
  EXPECT_NE(Reports().SecondChart, CurrentChart());
  bool both = false;
  for (int c = 1; c <= b.CellCount; ++c) both = both || b.CellText[c] == "CHART B";
  EXPECT_TRUE(both);
  // Back to a single chart: the chart B of the pair must not linger in the next report, where 0
  // means none.
  w.SelectSingleChart(1);
  w.Action("ReportCurrent")->trigger();
  EXPECT_EQ(Reports().SecondChart, 0);

  // The window as the user sees it (kept when a folder for pictures is given).
  QApplication::processEvents();
  const QImage shot = view.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  const QByteArray folder = qgetenv("HY_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    // The scale becomes part of the file name, so runs at different scales keep separate pictures;
    // without the variable the name ends in "_x1.png".
    const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "1";
    shot.save(QString::fromUtf8(folder) + "/report_view_x" + scale + ".png");
    {
      QPdfWriter pdf(QString::fromUtf8(folder) + "/chart_analysis.pdf");
      pdf.setPageSize(QPageSize(QPageSize::A4));
      // No report is named here, so what prints is the one last run. It must therefore come before
      // ShowReport(8, 0) replaces the chart analysis.
      PrintTextReport(pdf, kReportPrintPointSize);
    }
    view.ShowReport(8, 0);
    QApplication::processEvents();
    view.grab().toImage().save(QString::fromUtf8(folder) + "/report_view_sensitive_x" + scale + ".png");
  }
}


// A user casts the London chart of 2000-01-01 12:00 UT through the entry window, opens
// Reports > Current Chart and picks "Aspects List" and then "Arabic Parts" in the report list.
TEST_F(ReportsStartTest, CastLondonAndReadItsAspectsListAndArabicPartsFromTheReportsMenu) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  SetAtlasModalRunner([](QDialog& dialog) {
    // A widget takes the keyboard focus only while it is visible, and the typing below depends on
    // focus moving from field to field.
    dialog.show();
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    // Goes through real focus and key events, where setText would skip the handling of keys and of
    // leaving a field. Selecting all and deleting first keeps a prefilled value from mixing with
    // the new one.
    auto type = [&](const char* field, const QString& text) {
      QLineEdit* e = dialog.findChild<QLineEdit*>(field);
      e->setFocus(Qt::TabFocusReason);
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Backspace);
      QTest::keyClicks(e, text);
    };
    type("ChartName", "London 2000");
    type("ChartDate", "1 Jan 2000");
    type("ChartTime", "12:00");
    type("TimezoneEntry", "GMT 0:00");
    type("Latitude", "51N30");
    type("Longitude", "0W07");
    // Moves the focus out of Longitude, so that the last field typed is also left before OK is
    // pressed.
    dialog.findChild<QWidget*>("txtSource")->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_TRUE(w.Action("ReportCurrent")->isEnabled());
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  auto* list = view.findChild<QListWidget*>("Reports");
  ASSERT_TRUE(list);
  // Choosing the item is what runs the report, through the list's change of current item. A failed
  // ASSERT in here leaves only the lambda, and the test goes on with its next check.
  auto pick = [&](const QString& name) {
    const auto items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    list->setCurrentItem(items.front());
    QApplication::processEvents();
  };
  const ReportLineBufferRecord& b = ReportLineBuffer();
  auto text = [&] {
    std::string out;
    // Each cell is closed with a bar, so a search can pin the end of a cell or span two
    // neighbouring ones.
    for (int c = 1; c <= b.CellCount; ++c) out += b.CellText[c] + "|";
    return out;
  };
  const std::string deg = AngleMarkGlyphs().Degree;

  pick("Aspects List");
  EXPECT_EQ(view.ShownReport(), 4);
  ASSERT_TRUE(b.Ended);
  EXPECT_EQ(b.CellText[b.RowStart[1]], "*** ASPECTS LIST REPORT ***");
  std::string t = text();
  EXPECT_NE(t.find("London 2000|"), std::string::npos);
  // The shipped standard set is in force; the Moon separates from its sextile to the Sun.
  EXPECT_NE(t.find("Aspect Set: "), std::string::npos);
  // The Sun is near 280 deg 22' and the Moon near 223 deg 19', which is 57 deg 3' apart and 2 deg
  // 57' short of a sextile. The faster Moon is closing the gap, so 60 degrees is already past and
  // the aspect is marked S.
  EXPECT_NE(t.find("2" + deg + "57' S|"), std::string::npos) << t;
  const QByteArray folder = qgetenv("HY_SCREENSHOT_DIR");
  const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "1";
  if (!folder.isEmpty()) view.grab().toImage().save(QString::fromUtf8(folder) + "/aspects_list_x" + scale + ".png");

  pick("Arabic Parts");
  EXPECT_EQ(view.ShownReport(), 13);
  ASSERT_TRUE(b.Ended);
  EXPECT_EQ(b.CellText[b.RowStart[1]], "*** ARABIC PARTS - MODERN RULERSHIPS ***");
  t = text();
  // At noon the Sun is above the horizon, so the day form applies: Ascendant plus Moon minus Sun.
  EXPECT_NE(t.find("* Part of Fortune (DAY) *  |26" + deg + "|"), std::string::npos) << t;
  EXPECT_EQ(t.find("(NIGHT)"), std::string::npos);
  EXPECT_NE(t.find("Arabic Parts File: allparts.arp"), std::string::npos);
  if (!folder.isEmpty()) {
    view.grab().toImage().save(QString::fromUtf8(folder) + "/arabic_parts_x" + scale + ".png");
    // The other reports of the list as the user sees them.
    for (const char* name : {"MidPoint Listing", "MidPoint Trees", "Star Aspects", "Planetary Nodes", "MWA",
                             "Extra Ring Points", "Aspects Analysis"}) {
      pick(name);
      // "MidPoint Trees" becomes "midpoint_trees".
      QString file = QString(name).toLower().replace(' ', '_');
      view.grab().toImage().save(QString::fromUtf8(folder) + "/" + file + "_x" + scale + ".png");
    }
  }
  // A grand trine placed in the cast chart (Sun, Jupiter, Saturn moved; the rest as cast): the analysis
  // names it among the patterns, with its three points and its orb tightness.
  {
    ChartSlot& chart = ChartTable(CurrentChart());
    // The three longitudes lie 120, 123 and 117 degrees apart, the last counted across 0 degrees
    // from 253 to 370, so the trines are off by 0, 3 and 3 degrees.
    chart.Longitude[3] = 10;
    chart.Longitude[8] = 130;
    chart.Longitude[9] = 253;
    // When the pictures were taken, "Aspects Analysis" is already the current item, and choosing
    // it again would change nothing and run nothing. Clearing the choice first makes the pick run
    // the report on the moved points.
    list->setCurrentItem(nullptr);
    pick("Aspects Analysis");
    EXPECT_EQ(view.ShownReport(), 6);
    ASSERT_TRUE(b.Ended);
    t = text();
    const std::size_t patterns = t.find("ASPECT PATTERNS|");
    ASSERT_NE(patterns, std::string::npos) << t;
    // Each search starts where the last one ended, so the trine must stand under the patterns
    // heading and the tightness after the trine.
    const std::size_t trine = t.find("Grand Trine|", patterns);
    ASSERT_NE(trine, std::string::npos) << t;
    EXPECT_NE(t.find("Orb Tightness = 78%|", trine), std::string::npos) << t;
    if (!folder.isEmpty())
      view.grab().toImage().save(QString::fromUtf8(folder) + "/aspects_analysis_patterns_x" + scale + ".png");
  }

  // The empty test must come first, since back() on an empty list is undefined. Only the last box
  // is looked at.
  EXPECT_TRUE(messages().shown.empty() || messages().shown.back().title != "Report Error");
}

}  // namespace
}  // namespace hy::test
