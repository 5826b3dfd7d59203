// A user's path through recording and printing, on the real start-up with a fresh HALCYRA_HOME and
// the printer set to a PDF file: recording on, a chart cast, progressed, its report shown and
// printed (every line reaches the paper, also the one past a full page); Chart > Print Chart...;
// two chart pages queued with 3 and 2 copies and the queue printed from the Chart menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_selection_panel.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_output.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/tasks/task_recording.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class PrintAndTaskStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    PrintQueue().Clear(false);
    SetChartSelectionObserver(nullptr);
    DestroyReportView();
    DestroyMultiWheel();
    DestroyChartView();
    DestroyPrintWait();
    ResetTaskList();
    ProgramPrinter().setOutputFileName(QString());
    test::ProgramRunTest::TearDown();
    // What InstallFeatures installed, so that later tests start as they expect.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
    SetPrintQueueServices({});
    SetTaskPlayerServices({});
    delete TimeMapWindowInstance();
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
  }
  // Acts on the print dialog as soon as a window shows it modally.
  static void WhenPrintDialogShows(std::function<void(PrintWait&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
      if (!PrintWaitExists() || !ThePrintWait().isVisible()) return;
      poll->stop();
      poll->deleteLater();
      act(ThePrintWait());
    });
    poll->start();
  }
  std::string PdfText(const std::string& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(20000);
    return p.readAllStandardOutput().toStdString();
  }
  int PdfPages(const std::string& pdf) {
    QFile f(QString::fromStdString(pdf));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = f.readAll();
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
  }
};

TEST_F(PrintAndTaskStartTest, RecordPrintAReportAChartPageAndAQueueToAPdfPrinter) {
  const std::string pdf = home() + "printer.pdf";
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(pdf));
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  // Recording on: cast, progress, show a report, print it.
  StartTaskRecording();
  test::CastThroughChartNew(w, {"Millennium Baby", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ChartProgressed")->trigger();
  SubsidiaryDialog& progress = SubsidEntry();
  progress.findChild<QListWidget*>("MethodList")->setCurrentRow(1);
  progress.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2030");
  progress.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  progress.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 2);
  const int progressed_id = ChartTable(CurrentChart()).ChartId;

  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  const int rows = ReportLineBuffer().RowCount;
  ASSERT_GT(rows, 10);
  // A page that holds one line less than the report: the last line opens page 2.
  int per_page = 0;
  for (double height = 40; height < 1200 && per_page != rows - 1; height += 0.25) {
    ProgramPrinter().setPageSize(QPageSize(QSizeF(std::min(210.0, height), height), QPageSize::Millimeter));
    per_page = ReportLinesPerPage(ProgramPrinter(), kReportPrintPointSize);
  }
  ASSERT_EQ(per_page, rows - 1);
  const std::size_t boxes_before = boxes_->shown.size();
  WhenPrintDialogShows([](PrintWait& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Print Current Report");
    EXPECT_EQ(PrintCaller(), "ReportView");
    EXPECT_EQ(dialog.Message(), "Send 2 pages to printer? (Last page has 1 lines)");
    test::Screenshot(dialog, "print_dialog.png");
    dialog.findChild<QPushButton*>("OKButton")->click();
  });
  view.findChild<QPushButton*>("PrintButton")->click();
  EXPECT_EQ(boxes_->shown.size(), boxes_before) << "the print dialog is the only question";
  EXPECT_EQ(PdfPages(pdf), 2);
  const std::string printed = PdfText(pdf);
  const std::string report = ReportBufferText();
  // Each line's first plain word (glyphs aside) is on the paper.
  int lines_checked = 0;
  for (const QString& line : QString::fromStdString(report).split("\r\n")) {
    for (const QString& word : line.split(QRegularExpression("[\\s]+"), Qt::SkipEmptyParts)) {
      if (word.size() < 4 || word.contains(QRegularExpression("[^A-Za-z0-9]"))) continue;
      EXPECT_NE(printed.find(word.toStdString()), std::string::npos) << line.toStdString();
      ++lines_checked;
      break;
    }
  }
  EXPECT_GT(lines_checked, rows / 3);
  // The line past the full first page is printed on page 2.
  EXPECT_NE(printed.find("END REPORT"), std::string::npos);
  EXPECT_NE(printed.find("Page 2"), std::string::npos);
  EXPECT_NE(printed.find("Halcyra"), std::string::npos);

  StopTaskRecording();
  const TaskListState& list = TaskList();
  ASSERT_EQ(list.Header.StepCount, 4);
  const int kinds[] = {kTaskCastChart, kTaskCalculate, kTaskReport, kTaskReport};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(TaskList().Step(n).StepKind, kinds[n - 1]) << n;
  EXPECT_EQ(TaskList().Step(3).Destination, kDestView);
  EXPECT_EQ(TaskList().Step(4).Destination, kDestPrint);
  // The later steps refer to the charts the earlier ones made.
  EXPECT_EQ(list.Header.BaseChartCount, 0);
  EXPECT_EQ(TaskList().Step(2).ChartRefs[1], TaskList().Step(1).ResultChartRef);
  EXPECT_EQ(TaskList().Step(3).ChartRefs[1], TaskList().Step(2).ResultChartRef);
  EXPECT_EQ(TaskList().Step(4).ChartRefs[1], TaskList().Step(2).ResultChartRef);
  EXPECT_GT(progressed_id, 0);

  // Chart > Print Chart... prints the chart page of the selected chart.
  ProgramPrinter().setPageSize(QPageSize(QPageSize::A4));
  QFile::remove(QString::fromStdString(pdf));
  w.SelectSingleChart(1);
  ASSERT_TRUE(w.Action("PrintChart")->isEnabled());
  WhenPrintDialogShows([](PrintWait& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Print Current Chart");
    dialog.findChild<QPushButton*>("OKButton")->click();
  });
  w.Action("PrintChart")->trigger();
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_NE(PdfText(pdf).find("Millennium Baby"), std::string::npos);

  // Two jobs of 3 and 2 copies go on the queue; the Chart menu prints them all.
  EXPECT_FALSE(w.Action("PrintQueue")->isEnabled());
  for (int copies : {3, 2}) {
    WhenPrintDialogShows([copies](PrintWait& dialog) {
      dialog.findChild<QSpinBox*>("txtCopies")->setValue(copies);
      dialog.findChild<QPushButton*>("QueueButton")->click();
    });
    w.Action(copies == 3 ? "PrintChart" : "PrintGrid")->trigger();
    EXPECT_EQ(boxes_->shown.back().title, "Add to Print Queue?");
  }
  EXPECT_EQ(PrintQueue().QueueDescription(), "There are 5 items on the print queue.");
  EXPECT_TRUE(w.Action("PrintQueue")->isEnabled());
  EXPECT_TRUE(w.Action("PrintClear")->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("Info14")->text(), "5");
  const int documents = PrintedDocumentCount();
  QFile::remove(QString::fromStdString(pdf));
  w.Action("PrintQueue")->trigger();
  EXPECT_EQ(boxes_->shown.back().title, "Start Print Queue");
  EXPECT_EQ(PrintedDocumentCount() - documents, 5);
  // Printed to a file, each item of the run is a file of its own: the chart page's three copies,
  // then the grid page's two.
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_NE(PdfText(pdf).find("Millennium Baby"), std::string::npos);
  EXPECT_EQ(PdfPages(home() + "printer (5).pdf"), 1);
  EXPECT_EQ(PrintQueue().QueueSize(), 0);
  EXPECT_FALSE(w.Action("PrintQueue")->isEnabled());
  EXPECT_FALSE(w.Action("PrintClear")->isEnabled());
  EXPECT_FALSE(ThePrintWait().isVisible());
}

// The time map printed while recording is printed again by the task run: both times the print
// dialog asks "Send map to printer?" and the map reaches the paper.
TEST_F(PrintAndTaskStartTest, ARecordedTimeMapPrintIsPrintedAgainOnReplay) {
  const std::string pdf = home() + "map.pdf";
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(pdf));
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  StartTaskRecording();
  test::CastThroughChartNew(w, {"Map Client", "1 Jan 2000", "12:00", "GMT"});
  w.Action("DynTransits")->trigger();
  ASSERT_NE(DynamicEntryInstance(), nullptr);
  DynamicEntryInstance()->ChartDate()->setText("1 Mar 2025");
  DynamicEntryInstance()->OKButton()->click();
  ASSERT_NE(DynamicEventsWindowInstance(), nullptr);
  ASSERT_GT(DynamicReport(0).TranLines(), 0);
  DynamicEventsWindowInstance()->MapButton()->click();
  TimeMapWindow* map = TimeMapWindowInstance();
  ASSERT_NE(map, nullptr);
  std::string prompt;
  WhenPrintDialogShows([&prompt](PrintWait& dialog) {
    prompt = dialog.Message();
    EXPECT_EQ(dialog.windowTitle(), "Print Time Map");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("QueueButton")->isEnabled());
    dialog.findChild<QPushButton*>("OKButton")->click();
  });
  map->findChild<QPushButton*>("PrintButton")->click();
  EXPECT_EQ(prompt, "Send map to printer?");
  EXPECT_GE(PdfPages(pdf), 1);
  StopTaskRecording();
  const TaskListState& list = TaskList();
  ASSERT_GE(list.Header.StepCount, 1);
  const TaskStepRecord& last = list.Steps[static_cast<std::size_t>(list.Header.StepCount)];
  EXPECT_EQ(last.StepKind, kTaskTimemap);
  EXPECT_EQ(last.Destination, kDestPrint);

  // The run prints the map again through the same dialog.
  delete TimeMapWindowInstance();
  QFile::remove(QString::fromStdString(pdf));
  prompt.clear();
  WhenPrintDialogShows([&prompt](PrintWait& dialog) {
    prompt = dialog.Message();
    dialog.findChild<QPushButton*>("OKButton")->click();
  });
  RunTaskList();
  EXPECT_EQ(prompt, "Send map to printer?");
  EXPECT_GE(PdfPages(pdf), 1);
  EXPECT_NE(PdfText(pdf).find("Time Map for"), std::string::npos);
}

}  // namespace
}  // namespace hy
