// The report window's Quit while a task list is recorded, from a fresh start as a user does it:
// Reports > Current Chart records a Report step; Quit marks that step so that the replay closes the
// window after it, as the user did. Escape, or a last step of another kind (the chart page viewed
// after the report), marks nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/recorded_step_close.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/ui/report_box.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/tasks/task_recording.h"
#include "tests/activate_window.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookAReportWindowStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (TaskList().TaskRecording) StopTaskRecording();
    if (ReportViewExists()) DestroyReportView();
    if (ChartViewExists()) DestroyChartView();
    ResetProgramPrinter();
    ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    SetTaskPlayerServices({});
    RecordedStepWindowCloser() = nullptr;
  }
};

TEST_F(FullLookAReportWindowStartTest, QuitMarksTheRecordedReportStepSoThatTheReplayClosesTheWindow) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Report Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int chart_id = ChartTable(CurrentChart()).ChartId;

  struct Case {
    const char* how;
    std::function<void(ReportView&)> close;
    bool another_step_after;  // the chart's page viewed after the report, with the window still open
    int marked;               // the window-closed mark of the report's step
  };
  const Case cases[] = {
      {"Quit", [](ReportView& v) { v.findChild<QPushButton*>("Command1")->click(); }, false, 1},
      {"Escape", [](ReportView& v) { QTest::keyClick(&v, Qt::Key_Escape); }, false, 0},
      {"Quit after a later step", [](ReportView& v) { v.findChild<QPushButton*>("Command1")->click(); }, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // A window opened afresh: a report shown again unchanged is not recorded again.
    if (ReportViewExists()) DestroyReportView();
    StartTaskRecording();
    w.SelectSingleChart(1);
    w.Action("ReportCurrent")->trigger();  // Shift+F1
    ReportView& view = TheReportView();
    ASSERT_TRUE(view.isVisible());
    if (c.another_step_after) w.Action("ViewChart")->trigger();
    c.close(view);
    QApplication::processEvents();
    EXPECT_FALSE(view.isVisible());
    StopTaskRecording();
    ASSERT_GE(TaskList().Header.StepCount, 1);
    ASSERT_EQ(TaskList().Step(1).StepKind, kTaskReport);
    EXPECT_EQ(TaskList().Step(1).OptionC, c.marked);
    if (c.another_step_after) {
      ASSERT_EQ(TaskList().Header.StepCount, 2);
      EXPECT_EQ(TaskList().Step(2).StepKind, kTaskPage);
    }
  }

  // The replay of a step marked by Quit shows the report and closes the window after it.
  DestroyReportView();
  StartTaskRecording();
  w.SelectSingleChart(1);
  w.Action("ReportCurrent")->trigger();
  TheReportView().findChild<QPushButton*>("Command1")->click();
  StopTaskRecording();
  ASSERT_EQ(TaskList().Step(1).OptionC, 1);
  EXPECT_TRUE(RunTask({0, chart_id}));
  QApplication::processEvents();
  EXPECT_FALSE(TheReportView().isVisible()) << "\"Chart Reports & Tabulations\" stays up after the replay";
}

// Sorted Aspects, an orb typed and Enter: the whole orb is selected again, so the next digit
// typed starts a new orb instead of being added to the one just taken.
TEST_F(FullLookAReportWindowStartTest, EnterInTheOrbSelectsTheWholeTextAgain) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Orb Client"});
  w.Action("ReportCurrent")->trigger();
  ReportView& view = TheReportView();
  auto* reports = view.findChild<QListWidget*>("Reports");
  ASSERT_TRUE(reports);
  reports->setCurrentRow(4);
  ASSERT_EQ(reports->currentItem()->text(), "Sorted Aspects");
  auto* orb = view.findChild<QLineEdit*>("OrbAng");
  ASSERT_TRUE(orb && orb->isEnabled());
  orb->setFocus();
  orb->selectAll();
  QTest::keyClicks(orb, "2");
  QTest::keyClick(orb, Qt::Key_Return);
  EXPECT_FALSE(orb->text().isEmpty());
  EXPECT_EQ(orb->selectedText(), orb->text());
  QTest::keyClicks(orb, "5");
  EXPECT_EQ(orb->text(), "5");
  w.SkipUnsavedCheck = true;
}

// A report with a modulus: a click into the modulus, the orb or the target date selects the whole
// text, as Tab does, so that what is typed replaces it.
TEST_F(FullLookAReportWindowStartTest, AClickIntoAnAngleSelectsItsWholeText) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Modulus Client"});
  w.Action("ReportCurrent")->trigger();
  ReportView& view = TheReportView();
  ASSERT_NO_FATAL_FAILURE(test::Activate(view));
  auto* reports = view.findChild<QListWidget*>("Reports");
  ASSERT_TRUE(reports);
  reports->setCurrentRow(9);  // a report with both a modulus and an orb
  auto* modulus = view.findChild<QComboBox*>("ModAng");
  auto* orb = view.findChild<QLineEdit*>("OrbAng");
  ASSERT_TRUE(modulus && modulus->isEnabled() && orb && orb->isEnabled());
  for (QLineEdit* field : {modulus->lineEdit(), orb, modulus->lineEdit()}) {
    SCOPED_TRACE(field == orb ? "orb" : "modulus");
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
    ASSERT_TRUE(test::WaitFor([&] { return field->hasFocus(); }));
    test::RunQueued();
    EXPECT_FALSE(field->text().isEmpty());
    EXPECT_EQ(field->selectedText(), field->text().trimmed());
  }
  w.SkipUnsavedCheck = true;
}

// A tabulation copied as a PDF file names its author in the document's information, and one
// copied as a vector picture is drawn again on the printer's page, not at the size shown.
TEST_F(FullLookAReportWindowStartTest, ACopiedTabulationIsDrawnOnThePrintersPageAndItsPdfNamesTheAuthor) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Copy Client"});
  ProgramPrinter().setPageSize(QPageSize(QPageSize::A4));
  ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
  w.Action("ReportCurrent")->trigger();
  ReportView& view = TheReportView();
  view.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(1);
  view.findChild<QListWidget*>("lstPageObjects")->setCurrentRow(0);
  QApplication::processEvents();
  ASSERT_GE(view.SelectedTabulation(), 1);

  const std::string svg_path = home() + "table.svg";
  ASSERT_TRUE(view.CopyTabulation(4, svg_path));
  const QString svg = QString::fromStdString(ReadFile(svg_path));
  const QRegularExpressionMatch box = QRegularExpression(R"re(viewBox="([^"]*)")re").match(svg);
  ASSERT_TRUE(box.hasMatch()) << svg.left(400).toStdString();
  EXPECT_EQ(box.captured(1), "0 0 794 1123") << "shown at " << view.Box()->Tabulation().width() << "x"
                                                << view.Box()->Tabulation().height();

  const std::string pdf_path = home() + "table.pdf";
  ASSERT_TRUE(view.CopyTabulation(9, pdf_path));
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(pdf_path)});
  ASSERT_TRUE(info.waitForFinished(60000));
  const QString fields = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
  EXPECT_TRUE(QRegularExpression(R"((^|\n)Author:\s+Corvanth Inc\.\n)").match(fields).hasMatch()) << fields.toStdString();
  EXPECT_TRUE(QRegularExpression(R"((^|\n)Title:\s+Halcyra )").match(fields).hasMatch()) << fields.toStdString();
  w.SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
