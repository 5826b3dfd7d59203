/*
 * Drives the task list editor without a user: each test fills the shared list behind TaskList(),
 * opens an editor on it, works its child widgets by object name, then checks the list, its file
 * bytes and the prompts recorded by messages(). Answers to a prompt are queued before the call
 * that raises it. The last test does the same for the date rule box, with a rule of its own
 * instead of the list.
 */
#include "halcyra/tasks/ui/task_list_editor.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "halcyra/calc/chart_record.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/tasks/ui/task_date_rule_box.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// A picture of the window when HY_SCREENSHOT_DIR names a folder (for looking at it).
void Shoot(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

// The task list outlives a single test, so it is emptied before and after each one; otherwise
// steps left by one test would change the next.
class TaskListEditorTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetTaskList();
  }
  void TearDown() override {
    ResetTaskList();
    TempHomeTest::TearDown();
  }
  // Steps: a chart made from nothing (ref 16 - base), then `base` Page steps on base charts.
  void FillList(int base) {
    TaskListState& list = TaskList();
    list.Header.Title = "Weekly pages";
    list.Header.StepCount = static_cast<std::int16_t>(base + 1);
    // Steps count from 1 and entry 0 is unused, so the vector needs one entry more than StepCount:
    // base 2 gives 3 steps and 4 entries.
    list.Steps.resize(static_cast<std::size_t>(base) + 2);
    TaskStepRecord& made = list.Step(1);
    made.StepKind = kTaskCastChart;
    // The made chart is numbered after the base charts: base 14 gives 15, and base 15 gives 16.
    made.ResultChartRef = static_cast<std::int16_t>(base + 1);
    made.DateBaseChart = 1;
    for (int k = 1; k <= base; ++k) {
      TaskStepRecord& s = list.Step(k + 1);
      s.StepKind = kTaskPage;
      s.ChartRefCount = 1;
      s.ChartRefs[1] = static_cast<std::int16_t>(k);
    }
    list.Header.BaseChartCount = static_cast<std::int16_t>(base);
    list.Header.Saved = true;
  }
};

// Checks both sides of the limit. With 15 base charts the chart-making step must stay; with 14 it
// goes, and the base chart count remains 14 because the remaining Page steps use charts 1 to 14.
TEST_F(TaskListEditorTest, DeletingAChartMakingStepIsRefusedAtFifteenBaseCharts) {
  FillList(15);
  TaskListEditor editor;
  editor.SelectStep(0);
  editor.DeleteStep();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt,
            "This task cannot be deleted because the number of base charts required would then exceed the allowable "
            "limit.");
  EXPECT_EQ(TaskList().Header.StepCount, 16);
  // A refused deletion must leave no trace, or Cancel would ask about edits that never took place.
  EXPECT_FALSE(editor.TaskListChanged());

  ResetTaskList();
  FillList(14);
  // A new editor is opened once the list is refilled, since the first one was built on the
  // sixteen-step list.
  TaskListEditor fewer;
  fewer.SelectStep(0);
  fewer.DeleteStep();
  EXPECT_EQ(TaskList().Header.StepCount, 14);
  EXPECT_EQ(TaskList().Step(1).StepKind, kTaskPage);
  EXPECT_EQ(TaskList().Header.BaseChartCount, 14);
  EXPECT_EQ(fewer.findChild<QLabel*>("lblBaseCharts")->text(), "Base Charts: 14");
}

TEST_F(TaskListEditorTest, CancelAfterEditsRestoresTheListByteForByte) {
  FillList(2);
  TaskList().Step(1).DateRule.Kind = 2;
  const std::string before = TaskFileBytes();
  {
    TaskListEditor editor;
    // Looking only: no question on Cancel.
    editor.SelectStep(1);
    editor.SelectStep(0);
    editor.reject();
    EXPECT_TRUE(messages().shown.empty());
  }
  TaskListEditor editor;
  editor.findChild<QLineEdit*>("txtTitle")->setText("x");
  // QLineEdit sends textEdited only for typing, not for setText, so the signal is sent by hand to
  // count as a user's edit.
  emit editor.findChild<QLineEdit*>("txtTitle")->textEdited("Another title");
  editor.findChild<QRadioButton*>("optDate0")->setChecked(true);
  // Rows count from 0: row 2 is step 3, the second Page step, which makes no chart.
  editor.SelectStep(2);
  editor.DeleteStep();
  ASSERT_TRUE(TaskFileBytes() != before);
  messages().QueueAnswer(kIdCancel);
  editor.reject();
  EXPECT_TRUE(TaskFileBytes() != before);  // Cancel to the question keeps the edits
  messages().QueueAnswer(kIdOk);
  editor.reject();
  EXPECT_EQ(messages().shown.back().prompt,
            "Changes have been made. Are you sure you wish to exit without saving changes?");
  // Comparing inside EXPECT_TRUE keeps a failure from printing the raw file bytes.
  EXPECT_TRUE(TaskFileBytes() == before);
}

TEST_F(TaskListEditorTest, LookingAtACastChartStepIsNoChange) {
  // A chart cast on a stored date and named after it, with a base chart outside the list's.
  FillList(1);
  TaskStepRecord& cast = TaskList().Step(1);
  cast.DateRule.Kind = 2;
  cast.DateBaseChart = 9;
  // This is a copy of the step's chart; the new name reaches the step only through SetStepChart.
  ChartRecord chart = StepChart(cast);
  chart.Details.Name = "Transits";
  SetStepChart(cast, chart);
  {
    TaskListEditor editor;
    editor.reject();  // Escape at once
    EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().prompt;
    EXPECT_TRUE(editor.result() == QDialog::Rejected);
  }
  {
    TaskListEditor editor;
    editor.SelectStep(1);
    editor.SelectStep(0);
    editor.findChild<QPushButton*>("btnOK")->click();
    EXPECT_TRUE(TaskList().Header.Saved);  // OK without edits keeps the list saved
  }
  // A real edit still asks.
  TaskListEditor editor;
  emit editor.findChild<QLineEdit*>("txtTitle")->textEdited("Another title");
  messages().QueueAnswer(kIdCancel);
  editor.reject();
  // One prompt in total also proves that the OK click above asked nothing.
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt, "Changes have been made. Are you sure you wish to exit without saving changes?");
}

TEST_F(TaskListEditorTest, ValuesOutOfRangeNeverBreakTheEditor) {
  EXPECT_EQ(TypedNumber16("70000"), 32767);
  EXPECT_EQ(TypedNumber16("-70000"), -32768);
  // The text after the number is ignored; 2.5 goes down to 2 and 3.5 up to 4, each to its even
  // neighbour.
  EXPECT_EQ(TypedNumber16("2.5 weeks"), 2);
  EXPECT_EQ(TypedNumber16("3.5"), 4);
  EXPECT_EQ(TypedNumber16("abc"), 0);
  EXPECT_EQ(TypedNumber16(""), 0);

  TaskListState& list = TaskList();
  list.Header.StepCount = 1;
  list.Steps.resize(2);
  TaskStepRecord& s = list.Step(1);
  s.StepKind = kTaskDynamicReport;
  DynamicRequestRecord request;
  // The first half is the period's unit, the second the high half that the editor has to carry
  // along. Choosing OptionYear below turns the first from 1 into 2 and must leave the second at 1.
  request.OptDMY = JoinNibbles(1, 1);
  SetStepRequest(s, request);
  s.DateRule.Kind = 7;
  s.DateRule.GoToPeriod = 9;
  s.DateBaseChart = 40;
  TaskListEditor editor;
  editor.SelectStep(0);
  EXPECT_TRUE(editor.findChild<QRadioButton*>("optDate0")->isChecked());
  Shoot(editor, "task_list_editor.png");
  EXPECT_EQ(editor.findChild<QComboBox*>("cmbPeriod")->currentIndex(), 5);
  // The variable s refers to the step in the list itself, so this sees what the editor wrote while
  // showing it.
  EXPECT_EQ(s.DateBaseChart, 1);  // a base chart outside the list's is shown and stored as 1
  auto* period = editor.findChild<QLineEdit*>("Period");
  period->setText("70000");
  // As with textEdited, setText does not send editingFinished; this stands for leaving the box and
  // makes the editor hold 70000 to 32767.
  emit period->editingFinished();
  EXPECT_EQ(period->text(), "32767");
  editor.findChild<QRadioButton*>("OptionYear")->setChecked(true);
  // The request is read back from the step, because the local record still holds the values from
  // before the edits.
  ASSERT_TRUE(StepRequest(s, request));
  EXPECT_EQ(request.Period, 32767);
  EXPECT_EQ(request.OptDMY, JoinNibbles(2, 1));  // the high half is kept
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// On the 12-hour clock a task's midnight reads 0:00 am, as every time the program writes, and
// reads back as midnight.
TEST(TaskDateRuleBoxTest, MidnightReadsAsZeroAmOnTheTwelveHourClock) {
  // The clock setting lives outside this test, so its old value is kept here and written back
  // after the last case.
  const bool kept = Clock24Hour();
  Clock24Hour() = false;
  TaskDateRuleBoxOptions options;
  options.with_time = true;
  TaskDateRuleBox box(options, nullptr);
  TaskDateRule rule;
  SetDate(2026, 3, 1, rule.BaseDate);
  const struct {
    int hour, minute;
    const char* shown;
  } cases[] = {{0, 0, "0:00 am"}, {0, 30, "0:30 am"}, {12, 0, "12:00 pm"}, {13, 5, "1:05 pm"}, {9, 15, "9:15 am"}};
  for (const auto& c : cases) {
    SetTime(static_cast<std::int16_t>(c.hour), static_cast<std::int16_t>(c.minute), 0, rule.BaseDate);
    // The box gets the rule by pointer and writes typed times straight into it, which is why the
    // checks below read the rule and not the box.
    box.SetRule(&rule);
    box.ShowRule();
    auto* time = box.findChild<QLineEdit*>("txtTime");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text().toStdString(), c.shown);
    // Leaving the box reads the shown text back to the same time.
    rule.BaseDate.Hour = 7;
    QTest::keyClick(time, Qt::Key_Return);
    EXPECT_EQ(rule.BaseDate.Hour, c.hour) << c.shown;
    EXPECT_EQ(rule.BaseDate.Minute, c.minute) << c.shown;
  }
  Clock24Hour() = kept;
}

}  // namespace
}  // namespace hy
