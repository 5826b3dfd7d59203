// The dynamic report as its reader checks it, started as a user starts the program: the selection
// follows the chart chosen in the main window (the radix chart and the alternate positions chart
// alike), the header lists what the run was asked for, and Item Info on a station names the radix
// points its degree aspects.
#include <gtest/gtest.h>

#include <cstdio>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/program/startup.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class AsWrittenDynamicStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetProgramRun();
    MigrateFinalPauseMs() = 0;
  }
  void TearDown() override {
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
    window_.reset();
    SetAtlasModalRunner({});
    ResetProgramRun();
    TempHomeTest::TearDown();
  }
  void Cast(const char* name) {
    test::CastThroughChartNew(*window_, {QString(name)});
  }
  static int SlotNamed(const std::string& name) {
    for (int s = kFirstListSlot; s <= kLastListSlot; ++s)
      if (ChartTable(s).ChartId != 0 && ChartTable(s).Record.Details.Name == name) return s;
    return 0;
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(AsWrittenDynamicStartTest, SelectionFollowsTheChartAndTheHeaderListsTheRun) {
  std::string stop;
  InstallDynamicWindows();
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  Cast("First Client");
  Cast("Second Client");
  ASSERT_EQ(w.GetChartCount(), 2);
  const int first = SlotNamed("First Client"), second = SlotNamed("Second Client");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);

  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  auto radix_slot = [&] {
    return dialog->ChartList()->currentItem() ? dialog->ChartList()->currentItem()->data(Qt::UserRole).toInt() : 0;
  };
  ASSERT_EQ(radix_slot(), second);
  EXPECT_EQ(dialog->AltRadix()->currentData().toInt(), second);
  // The user takes the first chart's positions, then leaves the dialog and chooses the first chart
  // in the main window: on coming back both radix charts are the first chart.
  dialog->AltRadix()->setCurrentIndex(dialog->AltRadix()->findData(first));
  dialog->hide();
  w.OnChartClick(ChartTable(first).ChartId);
  w.Action("DynTransits")->trigger();
  dialog->Refresh();  // what activating the window does
  EXPECT_EQ(radix_slot(), first);
  EXPECT_EQ(dialog->AltRadix()->currentData().toInt(), first);

  // Transits and progressions with stations and eclipses, one year from the first of this month.
  for (int i : {1, 5, 12, 13}) dialog->CheckDyn(i)->setChecked(true);
  const QDate today = QDate::currentDate();
  dialog->ChartDate()->setText(QLocale::c().toString(QDate(today.year(), today.month(), 1), "d MMM yyyy"));
  dialog->OKButton()->click();
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  const QString header = view->Header()->toPlainText();
  for (const char* line : {"Dynamic Chart (", "First Client - ", "Radix Points:", "Transiting Points:",
                           "Progressing Points:", "Transiting Aspects:", "Progressing Aspects:",
                           "Selected Events:", " Transits to Radix", " Progressions to Radix", " Stationary Points",
                           " Solar & Lunar Eclipses     (", " Progression Type: ", "Report Period: ", ", Time Zone "})
    EXPECT_NE(header.indexOf(QString::fromUtf8(line)), -1) << line << "\n" << header.toStdString();
  EXPECT_EQ(header.indexOf("Radix Positions Chart ("), -1);  // the alternate chart is the radix chart

  // Item Info on a station: its degree's aspects to the radix chart.
  DynamicReportClass& report = DynamicReport(0);
  int station_line = 0;
  for (int line = 1; line <= report.TranLines() && !station_line; ++line) {
    const int e = report.TrIndex(line);
    if (e > 0 && (report.Event(e).TrEventSym == 'R' || report.Event(e).TrEventSym == 'D')) station_line = line;
  }
  ASSERT_GT(station_line, 0);
  view->List()->setCurrentRow(station_line - 1);
  const QString info = view->ItemInfoText();
  EXPECT_NE(info.indexOf(" Aspects to Radix Chart Event of "), -1) << info.toStdString();
  EXPECT_NE(info.indexOf("Orb "), -1) << info.toStdString();

  // The print dialog's question counts the pages the report takes.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QString::fromStdString(home() + "report.pdf");
  printer.setOutputFileName(pdf);
  const std::string prompt = DynamicPrintPrompt(printer);
  int pages = 0, last = 0;
  ASSERT_EQ(std::sscanf(prompt.c_str(), "Send %d pages to printer? (Last page has %d lines)", &pages, &last), 2)
      << prompt;
  QPainter painter(&printer);
  std::string error;
  ASSERT_TRUE(PrintDynamicReport(painter, 0, error)) << error;
  painter.end();
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), pages)
      << prompt;
}


// At "Finished" the percentage bar stays, full.
TEST_F(AsWrittenDynamicStartTest, AFinishedRunKeepsItsFullBar) {
  std::string stop;
  InstallDynamicWindows();
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  Cast("Bar Client");
  window_->Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->ChartDate()->setText("1 Jan 2020");
  dialog->OKButton()->click();
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->RunState()->text(), "Finished");
  auto* bar = view->findChild<QProgressBar*>("PanelFlood");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisibleTo(view));
  EXPECT_EQ(bar->value(), 100);
}

// The dynamic report writes its dates and times as the rest of the program does ("1 Jan 2020",
// "9:05:30 pm"), never as ISO dates or 24-hour times when the clock is set to am/pm.
class AsWrittenDynamicFormatsStartTest : public AsWrittenDynamicStartTest {};

TEST_F(AsWrittenDynamicFormatsStartTest, ATransitReportWritesTheProgramsDateAndTime) {
  std::string stop;
  InstallDynamicWindows();
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  DateOrderMonthFirst() = false;
  Clock24Hour() = false;
  Cast("Format Client");
  const QRegularExpression date(R"((^|[^0-9])[0-9]{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4})");
  const QRegularExpression iso(R"([0-9]{4}-[0-9]{2}-[0-9]{2})");
  const QRegularExpression time_form(R"([0-9]{1,2}:[0-9]{2}(:[0-9]{2})?( ?[ap]m|[ap]))");
  auto in_format = [&](const QString& text) { return text.contains(date) && !text.contains(iso); };

  window_->Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  for (int i : {1, 12, 13}) dialog->CheckDyn(i)->setChecked(true);
  dialog->ChartDate()->setText("1 Jan 2020");
  dialog->Period()->setText("1");
  dialog->OptionYear()->setChecked(true);
  // The date box beside the bar, read while the run goes on.
  QStringList states;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    if (DynamicEventsWindow* view = DynamicEventsWindowInstance(); view && view->Running())
      if (states.isEmpty() || states.back() != view->Status()->text()) states << view->Status()->text();
  });
  sampler.start(0);
  dialog->OKButton()->click();
  sampler.stop();
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 0);

  EXPECT_EQ(report.StartDate(), "1 Jan 2020");
  EXPECT_EQ(report.EndDate(), "1 Jan 2021");
  const QString header = view->Header()->toPlainText();
  EXPECT_NE(header.indexOf("Report Period: 1 Jan 2020 to 1 Jan 2021"), -1) << header.toStdString();
  bool state_seen = false;
  for (const QString& s : states)
    if (s.contains(QRegularExpression(R"(^[0-9]{1,2} [A-Z][a-z]{2} 20[0-9]{2}$)"))) state_seen = true;
  EXPECT_TRUE(state_seen) << states.join(" | ").toStdString();
  for (const QString& s : states) EXPECT_FALSE(s.contains(iso)) << s.toStdString();

  // The list: every event line has its date and time in the program's form.
  int transit_line = 0, lines_checked = 0;
  for (int line = 1; line <= report.TranLines(); ++line) {
    const int e = report.TrIndex(line);
    if (e <= 0) continue;
    const QString text = DynamicLineText(report, e);
    EXPECT_TRUE(in_format(text)) << text.toStdString();
    if (report.Event(e).TrTime) EXPECT_TRUE(text.contains(time_form)) << text.toStdString();
    ++lines_checked;
    if (!transit_line && report.Event(e).TrType == 1 && report.Event(e).TrEventSym == 'X') transit_line = line;
  }
  EXPECT_GT(lines_checked, 0);
  ASSERT_GT(transit_line, 0);

  // Item Info of an exact transit: its summary's lines and dates.
  view->List()->setCurrentRow(transit_line - 1);
  const QString info = view->ItemInfoText();
  EXPECT_FALSE(info.contains(iso)) << info.toStdString();
  for (int line = 1; line <= report.TranLines(); ++line) {
    const int e = report.TrIndex(line);
    if (e <= 0 || report.Event(e).TrType != 1) continue;
    view->List()->setCurrentRow(line - 1);
    const QString text = view->ItemInfoText();
    const int at = std::max(text.indexOf("prior to "), text.indexOf("after "));
    if (at < 0) continue;
    EXPECT_TRUE(text.contains(QRegularExpression("(prior to 1 Jan 2020|after 1 Jan 2021)"))) << text.toStdString();
    break;
  }

  // View Chart: the transit chart is named by its date in the program's format.
  view->List()->setCurrentRow(transit_line - 1);
  view->ViewEventChart();
  std::string name;
  for (int s = kFirstListSlot; s <= kLastListSlot; ++s)
    if (ChartTable(s).ChartId != 0 && ChartTable(s).Record.Details.Name.rfind("Transits ", 0) == 0)
      name = ChartTable(s).Record.Details.Name;
  EXPECT_EQ(name, "Transits " + DynamicEventDate(report, report.TrIndex(transit_line))) << name;
  EXPECT_TRUE(in_format(QString::fromStdString(name))) << name;
}

}  // namespace
}  // namespace hy
