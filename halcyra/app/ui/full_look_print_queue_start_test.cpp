// Printing as a user meets it in a fresh home, with the program's PDF file in place of a printer:
// every copy asked for is printed, by the print dialog and by the print queue; the queue's line
// tells of the item it is printing, counted in copies, also while it asks for an item's file; and a
// queued report whose chart was deleted meanwhile is a corrupt entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/report_view.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class PrintStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetPdfPathAsker({});
    PrintQueue().Clear(false);
    DestroyReportView();
    DestroyMultiWheel();
    DestroyChartView();
    DestroyPrintWait();
    ProgramPrinter().setOutputFileName(QString());
    test::ProgramRunTest::TearDown();
    // What InstallFeatures installed, so that later tests start as they expect.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    SetPrintQueueServices({});
  }
  static bool HasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }
  // Acts on the print dialog once a window shows it modally.
  static void WhenPrintDialogShows(std::function<void(PrintWait&)> act) {
    test::WhenReady([] { return PrintWaitExists() && ThePrintWait().isVisible() && ThePrintWait().isModal(); },
                    [act] { act(ThePrintWait()); });
  }
  // The print dialog of the next Print... with `copies`, and "&Print" or "&Queue..." pressed.
  static void PrintOrQueue(int copies, const char* button) {
    WhenPrintDialogShows([copies, button](PrintWait& dialog) {
      dialog.findChild<QSpinBox*>("txtCopies")->setValue(copies);
      dialog.findChild<QPushButton*>(button)->click();
    });
  }
  static std::string PdfInfo(const std::string& pdf, const char* field) {
    QProcess p;
    p.start("pdfinfo", {QString::fromStdString(pdf)});
    p.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
      if (line.startsWith(QString(field) + ":")) return line.mid(static_cast<int>(std::strlen(field)) + 1).trimmed().toStdString();
    }
    return {};
  }
  static std::string PdfText(const std::string& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
  }
  bool IsPdf(const std::string& path) {
    return QFile::exists(QString::fromStdString(path)) && ReadFile(path).rfind("%PDF", 0) == 0;
  }
  // The report of chart row `row` shown in the report window, as Reports > Current Chart shows it.
  void ShowReportOf(int row) {
    window_->SelectSingleChart(row);
    window_->Action("ReportCurrent")->trigger();
    ASSERT_TRUE(ReportViewExists());
    ReportView& view = TheReportView();
    view.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(0);
    if (view.ShownReport() == 0) view.ShowReport(1, 0);
  }
};

// Chart > Print Chart... with 3 copies, and the print queue with a chart page of 3 copies and a
// grid page of 2: the PDF file in place of the printer held one copy, the others were lost.
class FullLookFaultPrintCopiesStartTest : public PrintStartTest {
 protected:
  // No printer: a PDF file is named in its place; else a printer set up to print to a file.
  void PrintCopies(bool no_printer) {
    const std::string folder = home() + "printed/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    std::vector<std::string> answers = {folder + "chart.pdf", folder + "page.pdf", folder + "grid.pdf"};
    std::size_t asked = 0;
    SetPdfPathAsker([&](QWidget*, const std::string&) { return asked < answers.size() ? answers[asked++] : ""; });
    ProgramPrinter().setOutputFileName(no_printer ? QString() : QString::fromStdString(folder + "chart.pdf"));
    ASSERT_TRUE(StartInstalled());
    MainWindow& w = *window_;
    test::CastThroughChartNew(w, {"Copied Client", "1 Jan 2000", "12:00", "GMT"});
    ASSERT_EQ(w.GetChartCount(), 1);

    PrintOrQueue(3, "OKButton");
    w.Action("PrintChart")->trigger();
    EXPECT_TRUE(ThePrintWait().Printed());
    for (const char* name : {"chart.pdf", "chart (2).pdf", "chart (3).pdf"}) {
      const std::string pdf = folder + name;
      ASSERT_TRUE(IsPdf(pdf)) << name;
      EXPECT_EQ(PdfInfo(pdf, "Pages"), "1") << name;
      EXPECT_NE(PdfText(pdf).find("Copied Client"), std::string::npos) << name;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "chart (4).pdf")));

    // The queue: 3 copies of the chart page, 2 of the grid page.
    PrintOrQueue(3, "QueueButton");
    w.Action("PrintChart")->trigger();
    PrintOrQueue(2, "QueueButton");
    w.Action("PrintGrid")->trigger();
    ASSERT_EQ(PrintQueue().QueueSize(), 5);
    if (!no_printer) ProgramPrinter().setOutputFileName(QString::fromStdString(folder + "queue.pdf"));
    w.Action("PrintQueue")->trigger();
    EXPECT_EQ(PrintQueue().QueueSize(), 0);
    // Named in place of a printer: each job its file, its copies beside it. Printed to a file: the
    // run's items one after the other.
    const std::vector<std::string> made =
        no_printer ? std::vector<std::string>{"page.pdf", "page (2).pdf", "page (3).pdf", "grid.pdf", "grid (2).pdf"}
                   : std::vector<std::string>{"queue.pdf", "queue (2).pdf", "queue (3).pdf", "queue (4).pdf",
                                              "queue (5).pdf"};
    for (const std::string& name : made) {
      EXPECT_TRUE(IsPdf(folder + name)) << name;
      EXPECT_EQ(PdfInfo(folder + name, "Pages"), "1") << name;
      EXPECT_NE(PdfText(folder + name).find("Copied Client"), std::string::npos) << name;
    }
    EXPECT_EQ(asked, no_printer ? 3u : 0u);
    for (const MessageRequest& m : boxes_->shown) EXPECT_EQ(m.title.find("Corrupt"), std::string::npos) << m.prompt;
    w.SkipUnsavedCheck = true;
  }
};

TEST_F(FullLookFaultPrintCopiesStartTest, WithNoPrinterEveryCopyIsAPdfFileOfItsOwn) {
  if (HasPrinter()) GTEST_SKIP() << "this machine has a printer";
  PrintCopies(true);
}

TEST_F(FullLookFaultPrintCopiesStartTest, ToAPrinterThatPrintsToAFileEveryCopyIsAFileOfItsOwn) {
  PrintCopies(false);
}

// Chart > Print Chart...: the chosen colour option's caption is bold and the other's plain, after a
// click on either and after Setup..., where the option follows the printer chosen (here one that
// prints in colour, so "Color/&GreyScale" is chosen again whatever was chosen before).
class FullLookBPrintDialogOptionsStartTest : public PrintStartTest {};

TEST_F(FullLookBPrintDialogOptionsStartTest, TheChosenColourOptionAloneIsBold) {
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Option Client", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  ProgramPrinter().setOutputFileName(QString::fromStdString(home() + "setup.pdf"));
  ProgramPrinter().setColorMode(QPrinter::Color);
  bool looked = false;
  WhenPrintDialogShows([&](PrintWait& dialog) {
    looked = true;
    auto* colour = dialog.findChild<QRadioButton*>("optColor0");
    auto* black = dialog.findChild<QRadioButton*>("optColor1");
    ASSERT_TRUE(colour && black);
    auto expect_chosen_bold = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_EQ(colour->font().bold(), colour->isChecked()) << "Color/GreyScale";
      EXPECT_EQ(black->font().bold(), black->isChecked()) << "Black Only";
    };
    QTest::mouseClick(black, Qt::LeftButton);
    ASSERT_TRUE(black->isChecked());
    expect_chosen_bold("Black Only clicked");
    EXPECT_EQ(PrintColourDepth(), 2.0f);
    // Setup... with its printer dialog closed as it stands.
    bool set_up = false;
    test::WhenReady([] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr; },
                    [&set_up] {
                      set_up = true;
                      QApplication::activeModalWidget()->close();
                    });
    dialog.findChild<QPushButton*>("SetupButton")->click();
    EXPECT_TRUE(set_up) << "Setup... showed no printer dialog";
    EXPECT_TRUE(colour->isChecked()) << "a colour printer starts on Color/GreyScale";
    expect_chosen_bold("after Setup...");
    EXPECT_EQ(PrintColourDepth(), 16.0f);
    test::Screenshot(dialog, "full_look_b_print_dialog_after_setup.png");
    QTest::mouseClick(black, Qt::LeftButton);
    expect_chosen_bold("Black Only clicked again");
    QTest::mouseClick(colour, Qt::LeftButton);
    expect_chosen_bold("Color/GreyScale clicked");
    dialog.findChild<QPushButton*>("CancelButton")->click();
  });
  w.Action("PrintChart")->trigger();
  EXPECT_TRUE(looked) << "Print Chart... showed no print dialog";
  w.SkipUnsavedCheck = true;
}

// Two report jobs of 3 and 2 copies printed from Chart > Print Queue > Start, with the PDF file
// asked for in place of a printer: the queue's line named the item of the last job while the next
// job's file was asked for, and counted one item for a job of several copies.
class FullLookBPrintQueueStatusStartTest : public PrintStartTest {};

TEST_F(FullLookBPrintQueueStatusStartTest, TheLineNamesTheItemBeingPrintedCountedInCopies) {
  if (HasPrinter()) GTEST_SKIP() << "this machine has a printer";
  ProgramPrinter().setOutputFileName(QString());
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"First Client", "1 Jan 2000", "12:00", "GMT"});
  test::CastThroughChartNew(w, {"Second Client", "2 Feb 2002", "14:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 2);
  std::vector<int> ids;
  for (int row : {1, 2}) {
    ASSERT_NO_FATAL_FAILURE(ShowReportOf(row));
    ids.push_back(ChartTable(CurrentChart()).ChartId);
    PrintOrQueue(row == 1 ? 3 : 2, "QueueButton");
    TheReportView().findChild<QPushButton*>("PrintButton")->click();
  }
  ASSERT_EQ(PrintQueue().JobCount(), 2);
  ASSERT_EQ(PrintQueue().QueueSize(), 5);
  const std::string first = PrintQueue().Job(1).NiceJobString(), second = PrintQueue().Job(2).NiceJobString();
  ASSERT_EQ(first.rfind("Report", 0), 0u) << first;

  // The line as the user reads it when each file is asked for and as each page prints.
  std::vector<std::string> when_asked, when_printing;
  SetPdfPathAsker([&](QWidget*, const std::string&) {
    when_asked.push_back(ThePrintWait().Message());
    return home() + "job " + std::to_string(when_asked.size()) + ".pdf";
  });
  ASSERT_TRUE(PrintWaitExists());
  SetPrintStatusSink([&](const std::string& text) {
    if (when_printing.empty() || when_printing.back() != ThePrintWait().Message())
      when_printing.push_back(ThePrintWait().Message());
    ThePrintWait().ShowStatus(text);
  });
  w.Action("PrintQueue")->trigger();
  const std::string job1 = " : " + first + " - Chart " + std::to_string(ids[0]);
  const std::string job2 = " : " + second + " - Chart " + std::to_string(ids[1]);
  EXPECT_EQ(when_asked, (std::vector<std::string>{"Item 1 of 5" + job1, "Item 4 of 5" + job2}));
  EXPECT_EQ(when_printing, (std::vector<std::string>{"Item 1 of 5" + job1, "Item 2 of 5" + job1, "Item 3 of 5" + job1,
                                                     "Item 4 of 5" + job2, "Item 5 of 5" + job2}));
  for (const char* name : {"job 1.pdf", "job 1 (2).pdf", "job 1 (3).pdf", "job 2.pdf", "job 2 (2).pdf"}) {
    EXPECT_TRUE(IsPdf(home() + name)) << name;
  }
  EXPECT_EQ(ThePrintWait().Message(), "Send output to printer now?");
  w.SkipUnsavedCheck = true;
}

// A report of the first chart queued with 2 copies, one of the second chart with 1; the first chart
// deleted from the calculated charts (Chart > Delete...); the queue started: the deleted chart's
// report printed anyway, where the corrupt-entry question is asked; Cancel skips its other copy and
// the next job prints.
class FullLookBPrintQueueCorruptEntryStartTest : public PrintStartTest {};

TEST_F(FullLookBPrintQueueCorruptEntryStartTest, AReportOfADeletedChartIsACorruptEntry) {
  const std::string pdf = home() + "printer.pdf";
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(pdf));
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Deleted Client", "1 Jan 2000", "12:00", "GMT"});
  test::CastThroughChartNew(w, {"Kept Client", "2 Feb 2002", "14:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 2);
  std::vector<int> ids;
  for (int row : {1, 2}) {
    ASSERT_NO_FATAL_FAILURE(ShowReportOf(row));
    ids.push_back(ChartTable(CurrentChart()).ChartId);
    PrintOrQueue(row == 1 ? 2 : 1, "QueueButton");
    TheReportView().findChild<QPushButton*>("PrintButton")->click();
  }
  ASSERT_EQ(PrintQueue().JobCount(), 2);
  ASSERT_EQ(PrintQueue().Job(1).Charts()[1], ids[0]);
  const std::string job1 = PrintQueue().Job(1).Job();
  TheReportView().hide();

  w.SelectSingleChart(1);
  w.Action("ChartDelete")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);

  boxes_->shown.clear();
  boxes_->answers = {MessageAnswer{kIdOk, false}, MessageAnswer{kIdCancel, false}};  // start; the corrupt entry
  w.Action("PrintQueue")->trigger();
  std::vector<MessageRequest> corrupt;
  for (const MessageRequest& m : boxes_->shown)
    if (m.title == "Corrupt Print Queue") corrupt.push_back(m);
  ASSERT_EQ(corrupt.size(), 1u) << "Cancel skips the job's other copy";
  EXPECT_EQ(corrupt[0].prompt, "Corrupt entry in print queue:\r\n\r\n" + job1 + " " + std::to_string(ids[0]) +
                                   " 0 0 0\r\n\r\nDo you wish to attempt to continue with the next item on the queue?");
  EXPECT_EQ(corrupt[0].style, kMbOkCancel | kMbIconExclamation);
  // The next job printed: the kept chart's report, the run's one printed item.
  ASSERT_TRUE(IsPdf(pdf));
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Kept Client"), std::string::npos) << text.substr(0, 400);
  EXPECT_EQ(text.find("Deleted Client"), std::string::npos);
  EXPECT_EQ(PrintQueue().QueueSize(), 0);
  w.SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
