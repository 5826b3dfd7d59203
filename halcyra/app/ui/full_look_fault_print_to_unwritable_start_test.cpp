// A printout to a PDF file that cannot be made (its folder is a file: no one, root included, can
// write there) says "The printer could not be opened." and makes no file, from the chart view's
// Print... as from the report window's.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/reports/ui/report_view.h"
#include "platform/file_io.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultPrintToUnwritableStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetPdfPathAsker({});
    DestroyReportView();
    DestroyPrintWait();
    DestroyChartView();
    ProgramPrinter().setOutputFileName(QString());
    test::ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookFaultPrintToUnwritableStartTest, APdfThatCannotBeMadeIsToldFromEveryPrintingWindow) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  ProgramPrinter().setOutputFileName(QString());
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Unprinted", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const std::string blocker = home() + "a file, not a folder";
  ASSERT_TRUE(WriteFileAtomically(blocker, "x"));
  const std::string pdf = blocker + "/printed.pdf";
  SetPdfPathAsker([&pdf](QWidget*, const std::string&) { return pdf; });

  struct Row {
    const char* window;
    std::function<void()> press_print;
  };
  const Row rows[] = {
      {"View > Current Chart",
       [&] {
         w.Action("ViewChart")->trigger();
         ChartView& view = ChartViewWindow();
         // A failed ASSERT leaves only this lambda; the loop below then finds the dialog never
         // shown and ends the test.
         ASSERT_TRUE(view.isVisible());
         auto* print = view.findChild<QPushButton*>("PrintButton");
         ASSERT_TRUE(print && print->isEnabled());
         print->click();
       }},
      {"Reports > Current Chart",
       [&] {
         w.Action("ReportCurrent")->trigger();
         ReportView& view = TheReportView();
         view.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(0);
         if (view.ShownReport() == 0) view.ShowReport(1, 0);
         view.findChild<QPushButton*>("PrintButton")->click();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.window);
    // The recorded boxes pile up across rows: if the first row leaves two, the second row checks
    // from index 2 on.
    const std::size_t before = boxes_->shown.size();
    bool shown = false;
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&shown, poll] {
      if (!PrintWaitExists() || !ThePrintWait().isVisible()) return;
      // Stopped before the click, since a tick in an event loop run by the click would press OK
      // again; deleteLater because the timer is still emitting.
      poll->stop();
      poll->deleteLater();
      shown = true;
      ThePrintWait().findChild<QPushButton*>("OKButton")->click();
    });
    poll->start();
    row.press_print();
    // The timer's lambda refers to this pass's local flag, so it must not tick after the pass
    // ends.
    if (!shown) {
      poll->stop();
      poll->deleteLater();
    }
    ASSERT_TRUE(shown) << "the print dialog did not show";
    ASSERT_TRUE(test::WaitFor([&] { return !ThePrintWait().isVisible(); }));
    int told = 0;
    for (std::size_t i = before; i < boxes_->shown.size(); ++i) {
      const MessageRequest& box = boxes_->shown[i];
      // A prefix match: with this notice and the failure both recorded, told is still 1.
      if (box.prompt.rfind("No printer is installed", 0) == 0) continue;  // said once a run, before the file
      EXPECT_EQ(box.prompt, "The printer could not be opened.");
      EXPECT_EQ(box.title, "Print");
      ++told;
    }
    EXPECT_EQ(told, 1) << "the failed printout was told " << told << " times";
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
  }
  w.SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
