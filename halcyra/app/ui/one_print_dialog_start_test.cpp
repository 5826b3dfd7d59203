// Print... in the windows that print asks one question, in the one print dialog: its caption and
// its prompt are the printing window's own, and no message box comes before it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/search/ui/find_eclipses_window.h"

namespace hy {
namespace {

// Starts the real program, casts one chart and, for each row of a table, presses a print button
// and reads the print dialog that opens. A 10 ms timer finds the dialog while the press is still
// waiting in it, notes its texts and cancels it. The rows share windows and must keep their order:
// the second prints from the report view the first one opened, and the fourth reaches the map
// through the events window left by the third.
class OnePrintDialogTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    // gtest runs TearDown after a failed ASSERT too, so some of these windows may never have been
    // opened; deleting a null pointer does nothing.
    delete TimeMapWindowInstance();
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DestroyReportView();
    DestroyPrintWait();
    DestroyChartView();
    test::ProgramRunTest::TearDown();
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
  }
};

TEST_F(OnePrintDialogTest, EachCallerGivesItsCaptionAndPromptToTheOneDialog) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Print Client", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);

  // The counts depend on the report, so any digits match: "Send 3 pages to printer? (Last page has
  // 12 lines)" fits.
  const QString pages_prompt = R"(Send [0-9]+ pages to printer\? \(Last page has [0-9]+ lines\))";
  struct Row {
    const char* caller;
    const char* caption;
    QString prompt;  // a pattern of the whole prompt
    std::function<void()> press;
  };
  const Row rows[] = {
      {"ReportView", "Print Current Report", pages_prompt,
       [&] {
         w.Action("ReportCurrent")->trigger();
         ReportView& view = TheReportView();
         view.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(0);
         if (view.ShownReport() == 0) view.ShowReport(1, 0);
         view.findChild<QPushButton*>("PrintButton")->click();
       }},
      {"TabulationView", "Print Current Tabulation", R"(Send tabulation to printer\?)",
       [&] {
         ReportView& view = TheReportView();
         view.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(1);
         view.findChild<QListWidget*>("lstPageObjects")->setCurrentRow(0);
         QApplication::processEvents();
         view.findChild<QPushButton*>("PrintButton")->click();
         view.close();
       }},
      {"DynamicView", "Print Current Dynamic Report", pages_prompt,
       [&] {
         w.Action("DynTransits")->trigger();
         DynamicEntryDialog* entry = DynamicEntryInstance();
         entry->ChartDate()->setText("1 Mar 2025");
         entry->Period()->setText("1");
         entry->OptionMonth()->setChecked(true);
         entry->ViewReport();
         // The events window is left open here because the next row presses its map button.
         DynamicEventsWindowInstance()->PrintButton()->click();
       }},
      {"TimeMap", "Print Time Map", R"(Send map to printer\?)",
       [&] {
         DynamicEventsWindowInstance()->MapButton()->click();
         TimeMapWindowInstance()->PrintButton()->click();
         TimeMapWindowInstance()->close();
       }},
      {"EclipseFind", "Print Eclipse Search Results",
       "(" + pages_prompt + R"(|Send the Eclipse Report to the Printer\?))",
       [&] {
         w.Action("DynEclipses")->trigger();
         FindEclipsesWindow& ecl = EclFind();
         ecl.findChild<QLineEdit*>("txtDate0")->setText("1 Jan 2025");
         ecl.findChild<QLineEdit*>("txtDate1")->setText("31 Dec 2025");
         ecl.findChild<QPushButton*>("btnSearch")->click();
         ecl.findChild<QPushButton*>("btnPrint")->click();
         ecl.close();
       }},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.caller);
    const std::size_t boxes_before = boxes_->shown.size();
    std::size_t boxes_at_dialog = 0;
    std::string caption, prompt, caller;
    bool shown = false;
    // The timer has to run before press(), which returns only after the dialog is answered; the
    // handler fires from the event loop running inside that call.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      if (!PrintWaitExists() || !ThePrintWait().isVisible()) return;
      poll->stop();
      poll->deleteLater();
      shown = true;
      // Counted while the dialog is up: with 2 boxes before the press, 3 here means one came
      // first, while a box shown after Cancel does not matter.
      boxes_at_dialog = boxes_->shown.size();
      caption = ThePrintWait().windowTitle().toStdString();
      prompt = ThePrintWait().Message();
      caller = PrintCaller();
      ThePrintWait().findChild<QPushButton*>("CancelButton")->click();
    });
    poll->start();
    row.press();
    // The handler refers to locals of this pass, so a timer that never met the dialog must stop
    // before the ASSERT below leaves the loop.
    if (!shown) {
      poll->stop();
      poll->deleteLater();
    }
    ASSERT_TRUE(shown) << "the print dialog did not show";
    EXPECT_EQ(boxes_at_dialog, boxes_before)
        << "a box came before the print dialog: " << boxes_->shown.back().prompt;
    EXPECT_EQ(caller, row.caller);
    EXPECT_EQ(caption, row.caption);
    // The anchors make the pattern cover the whole prompt. The eclipse row brings its own outer
    // brackets, since otherwise ^ would bind to its first alternative and $ to its last.
    EXPECT_TRUE(QRegularExpression("^" + row.prompt + "$").match(QString::fromStdString(prompt)).hasMatch())
        << prompt;
  }
}

}  // namespace
}  // namespace hy
