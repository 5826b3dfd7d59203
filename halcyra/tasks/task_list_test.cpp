/*
 * Tests the task list by driving its file format, recording and date rules from outside. The file
 * tests build a task file byte by byte, load it into the program-wide list, write it back and
 * compare, or damage a copy and check that the load is refused. The recording tests call the
 * Record functions between start, pause and stop, then read the steps and chart references from
 * the same list. Since that list is shared state, the fixture resets it before and after each test
 * and points the Tasks folder into a temporary home.
 */
#include "halcyra/tasks/task_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/tasks/task_dates.h"
#include "halcyra/tasks/task_recording.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class TaskListTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The list outlives a single test, so steps or a file name left in it would change what the
    // next test sees.
    ResetTaskList();
    SetFolderPath(kFolderTasks, home() + "Tasks/");
    // The folder has to exist before a test saves into it: a write into a missing folder fails, as
    // AFailedWriteIsReportedAndLeavesTheListUnsaved relies on.
    QDir().mkpath(QString::fromStdString(home() + "Tasks"));
  }
  void TearDown() override {
    ResetTaskList();
    TempHomeTest::TearDown();
  }
};

// Blank-pads to exactly `width`; a text longer than that is cut, since resize works both ways.
std::string Padded(const std::string& text, std::size_t width) {
  std::string out = text;
  out.resize(width, ' ');
  return out;
}

// A task file as another program would have written it: two steps, references already
// renumbered, reserved bytes in use, names blank-padded, the file's own path in its header.
std::string HandBuiltTaskFile(const std::string& own_path, std::uint8_t first_rule_kind) {
  RecordWriter out;
  out.FixedText("Morning routine", 80);
  out.FixedText("Transits and a report", 255);
  // Must be the path the test later passes to WriteTaskFile, because a successful write sets
  // FileName to that path and the bytes would otherwise differ.
  out.Bytes(Padded(own_path, 255));
  // True is stored as a 16-bit -1, so the byte comparison also fails if the writer stores 1.
  out.I16(-1);  // Saved
  out.I16(1);   // BaseChartCount
  out.I16(2);   // StepCount
  for (int n = 1; n <= 2; ++n) {
    RecordWriter step;
    step.U8(n == 1 ? kTaskCalculate : kTaskReport);
    step.U8(n == 1 ? 0 : kDestPrint);
    step.I16(1);                                   // ChartRefCount
    // The references agree with BaseChartCount 1: chart 1 is the base chart, step 1 makes chart 2
    // from it, and step 2 reports on chart 2.
    step.I16(n == 1 ? 1 : 2);                      // ChartRefs(1)
    for (int k = 2; k <= 15; ++k) step.I16(0);
    step.I16(n == 1 ? 2 : 0);                      // ResultChartRef
    // Fills the chart and subsidiary blocks, 469 bytes together. As 7 is odd, the pattern runs
    // through all 256 byte values before repeating, so a block that is trimmed, padded or
    // reinterpreted on the way would show in the comparison.
    for (int i = 0; i < 292 + 177; ++i) step.U8(static_cast<std::uint8_t>(i * 7));
    step.U8(5);                                    // ReportNumber
    step.Single(90.0f);
    step.Single(1.5f);
    step.U8(1);
    for (int i = 0; i < 4; ++i) step.I16(-1);
    for (int i = 0; i < 794; ++i) step.U8(static_cast<std::uint8_t>(i));
    step.FixedText("natal", 80);
    step.U8(0);
    step.I16(0);
    step.U8(0);
    // The size checks pin the field offsets: 36 bytes of kind, destination and references, 469 of
    // nested blocks, 18 of report settings, 794 of request, 80 of page file and 4 of options make
    // 1401.
    EXPECT_EQ(step.size(), 1401u);  // DateRule
    // The date rule's 12 bytes: kind, year as 16 bits, month, day, hour, minute, second, period,
    // adjust count as 16 bits, unit. Only step 1 takes the caller's kind, which lets a test store
    // the old value 0.
    step.U8(n == 1 ? first_rule_kind : 2);
    step.I16(2024);
    step.U8(8);
    step.U8(15);
    step.U8(10);
    step.U8(30);
    step.U8(0);
    step.U8(3);
    step.I16(-1);
    step.U8(2);
    EXPECT_EQ(step.size(), 1413u);  // ChartFile
    step.FixedText("/home/someone/charts/friends.HYcht", 255);
    step.I16(0);
    // Values run from 0xA0 to 0xD1, neither zero nor blank, so reserved bytes that are cleared or
    // blanked on saving would be noticed.
    for (int i = 0; i < 743; ++i) step.U8(static_cast<std::uint8_t>(0xA0 + i % 50));
    EXPECT_EQ(step.size(), kTaskStepSize);
    out.Bytes(step.data());
  }
  return out.Take();
}

TEST_F(TaskListTest, AHandBuiltFileLoadsAndSavesBackByteForByte) {
  const std::string path = home() + "Tasks/Morning.tsk";
  const std::string bytes = HandBuiltTaskFile(path, 1);
  ASSERT_EQ(bytes.size(), kTaskHeaderSize + 2 * kTaskStepSize);
  // Step 1's date rule and chart file lie where the format puts them.
  EXPECT_EQ(static_cast<unsigned char>(bytes[1997]), 1);
  // Header 596 plus 1401 puts step 1's date rule at 1997; its 12 bytes end where the chart file
  // begins, at 2009.
  EXPECT_EQ(bytes.substr(2009, 6), "/home/");
  WriteFile("Tasks/Morning.tsk", bytes);

  ASSERT_TRUE(LoadTaskFile(path));
  const TaskListState& list = TaskList();
  EXPECT_EQ(list.Header.Title, "Morning routine");
  EXPECT_EQ(list.Header.StepCount, 2);
  EXPECT_EQ(list.Header.BaseChartCount, 1);
  EXPECT_TRUE(list.Header.Saved);
  EXPECT_EQ(TaskList().Step(1).DateRule.GoToPeriod, 3);
  EXPECT_EQ(TaskList().Step(1).DateRule.AdjustCount, -1);

  ASSERT_TRUE(WriteTaskFile(path));
  EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(TaskListTest, RuleKindZeroLoadsAsFixedAndDamagedFilesAreRefusedWhole) {
  const std::string path = home() + "Tasks/Old.tsk";
  WriteFile("Tasks/Old.tsk", HandBuiltTaskFile(path, 0));
  ASSERT_TRUE(LoadTaskFile(path));
  // The stored 0 is normalised while loading, so later code meets kind 1.
  EXPECT_EQ(TaskList().Step(1).DateRule.Kind, 1);

  // Each damage is refused with a message and leaves the loaded list as it was.
  const std::string whole = HandBuiltTaskFile(path, 1);
  std::string too_many_refs = whole;
  // Low byte of step 2's ChartRefCount, after the header, step 1 and two one-byte fields. 16 is
  // one more than the 15 references a step can hold.
  too_many_refs[kTaskHeaderSize + kTaskStepSize + 2] = 16;
  std::string negative_steps = whole;
  // StepCount is the header's last field, at 594 and 595; two 0xFF bytes make it -1.
  negative_steps[594] = '\xFF';
  negative_steps[595] = '\xFF';
  // A doubled file, one grown by appended bytes, and zero bytes of a one-step list's length are not
  // task lists either.
  const std::string zeros(kTaskHeaderSize + kTaskStepSize, '\0');
  std::string zeros_one_step = zeros;
  // With StepCount 1 the length of 596 + 2413 bytes fits exactly, so matching counts and length
  // are not enough for a file to be accepted.
  zeros_one_step[594] = 1;
  for (const std::string& damaged : {whole.substr(0, whole.size() - 1), whole.substr(0, 300), too_many_refs,
                                     negative_steps, whole + whole, whole + std::string(1 << 20, 'x'),
                                     std::string(kTaskHeaderSize, '\0'), zeros_one_step}) {
    WriteFile("Tasks/Damaged.tsk", damaged);
    // Counted anew for each file, so that every refusal must show exactly one message.
    const std::size_t shown = messages().shown.size();
    EXPECT_FALSE(LoadTaskFile(home() + "Tasks/Damaged.tsk")) << damaged.size();
    EXPECT_EQ(messages().shown.size(), shown + 1);
    EXPECT_EQ(TaskList().Header.Title, "Morning routine");
    EXPECT_EQ(TaskList().Header.FileName, path);
  }
}

TEST_F(TaskListTest, AFailedWriteIsReportedAndLeavesTheListUnsaved) {
  ClearTaskList();
  EXPECT_FALSE(TaskList().Header.Saved);
  const std::size_t shown = messages().shown.size();
  EXPECT_FALSE(WriteTaskFile(home() + "no-such-folder/x.tsk"));
  EXPECT_EQ(messages().shown.size(), shown + 1);
  EXPECT_FALSE(TaskList().Header.Saved);
  EXPECT_TRUE(TaskList().Header.FileName.empty());
}

// A save killed at any moment leaves the old list or the new one whole, never a torso of either.
TEST_F(TaskListTest, ASaveKilledAtAnyMomentLeavesAWholeFile) {
  auto make_list = [](int steps, const std::string& title) {
    ClearTaskList();
    TaskList().Header.Title = title;
    TaskList().Header.Description = title + " list";  // not the time of making, which moves on
    // One element more than the steps, because Steps[0] is unused and steps are numbered from 1.
    TaskList().Steps.assign(static_cast<std::size_t>(steps) + 1, TaskStepRecord{});
    for (int n = 1; n <= steps; ++n) {
      TaskList().Step(n).StepKind = kTaskPage;
      TaskList().Step(n).PageFile = title + " page " + std::to_string(n);
    }
    TaskList().Header.StepCount = static_cast<std::int16_t>(steps);
  };
  make_list(5, "Short");
  const std::string short_list = TaskFileBytes();
  make_list(60, "Long");
  const std::string long_list = TaskFileBytes();
  const std::string path = home() + "Tasks/Killed.tsk";
  // Rounds alternate between 5 steps (12661 bytes) and 60 steps (145376 bytes), so each save
  // replaces a list of quite another length, and a partly written or partly overwritten file
  // matches neither expected content.
  const int damaged = test::DamagedByKilledSaves(
      path,
      [&](int round) {
        make_list(round % 2 ? 60 : 5, round % 2 ? "Long" : "Short");
        WriteTaskFile(path);
      },
      {short_list, long_list});
  EXPECT_EQ(damaged, 0);
  EXPECT_TRUE(LoadTaskFile(path));
}

TEST_F(TaskListTest, SaveOffersMyTasksInTheTasksFolderAndListsEveryTaskFile) {
  ClearTaskList();
  EXPECT_EQ(TaskList().Header.Title.rfind("Created ", 0), 0u);
  std::string offered_folder, offered_name;
  // The list has no file yet, so the chooser is asked even though always_ask is false.
  ASSERT_TRUE(SaveTaskFileAs(
      [&](const std::string& folder, const std::string& name) {
        offered_folder = folder;
        offered_name = name;
        return folder + name;
      },
      false));
  EXPECT_EQ(offered_folder, home() + "Tasks/");
  EXPECT_EQ(offered_name, "MyTasks.tsk");
  // A list that came from a file is saved there without asking.
  ASSERT_TRUE(SaveTaskFileAs({}, false));
  for (int i = 1; i < 30; ++i) {
    TaskList().Header.Title = "List " + std::to_string(i);
    ASSERT_TRUE(WriteTaskFile(home() + "Tasks/t" + std::to_string(i) + ".tsk"));
  }
  const std::vector<TaskFileEntry> files = ListTaskFiles();
  // MyTasks.tsk, saved twice under one name, plus t1 to t29. The order is by name as text, which
  // puts t9 after t29 and makes "List 9" the last title.
  ASSERT_EQ(files.size(), 30u);
  EXPECT_EQ(files.front().FileName, "MyTasks.tsk");
  EXPECT_EQ(files.back().Title, "List 9");
}

TEST_F(TaskListTest, ChartReferencesRenumberBaseChartsFirst) {
  StartTaskRecording();
  // Step 1 makes chart 17 from chart 12; step 2 uses 17 and 20.
  int base[] = {12};
  SubsidiaryRequestRecord request;
  request.ChartType = 2;
  RecordCalculateStep(request, base, 1, 17, true);
  RecordReportStep(kDestView, 1, 17, 20, false);
  // Before renumbering, the references are still the recorded chart numbers 12, 17 and 20, and the
  // count equals the highest of them.
  EXPECT_EQ(CountTaskBaseCharts(), 20);
  StopTaskRecording();
  const TaskListState& list = TaskList();
  // Stopping renumbers the references. Charts 12 and 20 are not made by any step, so they become 1
  // and 2; chart 17, made by step 1, follows as 3 wherever it is used.
  EXPECT_EQ(list.Header.BaseChartCount, 2);
  EXPECT_EQ(TaskList().Step(1).ChartRefs[1], 1);
  EXPECT_EQ(TaskList().Step(1).ResultChartRef, 3);
  EXPECT_EQ(TaskList().Step(2).ChartRefs[1], 3);
  EXPECT_EQ(TaskList().Step(2).ChartRefs[2], 2);
  // Renumbering again changes nothing.
  RenumberTaskChartRefs();
  EXPECT_EQ(TaskList().Step(1).ResultChartRef, 3);
  EXPECT_EQ(TaskList().Step(2).ChartRefs[2], 2);

  // A list whose charts are all made by its steps needs no base chart.
  StartTaskRecording();
  ChartRecord chart;
  RecordCastChartStep(chart, 40);
  RecordSaveChartStep(40);
  StopTaskRecording();
  EXPECT_EQ(TaskList().Header.BaseChartCount, 0);
  EXPECT_EQ(TaskList().Step(2).ChartRefs[1], 1);
}

TEST_F(TaskListTest, PausedRecordingAppendsNothingAndNewStepsCarryTodaysFixedDate) {
  RecordSaveChartStep(3);  // not recording
  EXPECT_EQ(TaskList().Header.StepCount, 0);
  StartTaskRecording();
  RecordSaveChartStep(3);
  PauseTaskRecording();
  RecordSaveChartStep(4);
  EXPECT_EQ(TaskList().Header.StepCount, 1);
  ResumeTaskRecording();
  RecordDeleteChartStep(4);
  ASSERT_EQ(TaskList().Header.StepCount, 2);
  const TaskStepRecord& step = TaskList().Step(2);
  EXPECT_EQ(step.StepKind, kTaskDeleteChart);
  EXPECT_EQ(step.DateRule.Kind, 1);
  DateTimeRecord today = GetNowDateTime();
  EXPECT_EQ(step.DateRule.BaseDate.Day, today.Day);
  EXPECT_EQ(step.DateRule.BaseDate.Hour, 0);
  // Recording has not been stopped, so the reference is still the recorded chart number 4.
  EXPECT_EQ(BuildTaskListText(2), "DELETE CHART; Source:  4");
}

DateTimeRecord Moment(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  DateTimeRecord r;
  SetDate(y, mo, d, r);
  SetTime(h, mi, s, r);
  return r;
}

TEST_F(TaskListTest, DateRulesResolve) {
  // The fields run now, then chart, whereas ResolveTaskDate takes the chart date before now.
  struct Case {
    const char* what;
    std::uint8_t kind, go_to;
    std::int16_t count;
    std::uint8_t unit;
    DateTimeRecord base, now, chart, expected;
  };
  const DateTimeRecord now = Moment(2023, 8, 15, 10, 30, 0);
  // Filler for the dates a rule should not use; reading the wrong one gives a result in 1990.
  const DateTimeRecord any = Moment(1990, 1, 1, 12, 0, 0);
  // Kind 2 starts from now and kind 3 from the chart. Month steps keep the day number and let it
  // run over: 31 January plus one month is 31 February, which is 3 March after 28 days and 2 March
  // after 29. Months also carry into the year, so March 2023 less 15 is December 2021. Period
  // starts fall at midnight, while period 6 takes its time of day from the stored base date.
  const Case cases[] = {
      {"quarter start", 2, 3, 0, 0, any, now, any, Moment(2023, 7, 1)},
      {"quarter start, a year back", 2, 3, -1, 2, any, now, any, Moment(2022, 7, 1)},
      {"today at the stored time", 2, 6, 0, 0, Moment(2000, 1, 1, 21, 5, 9), now, any, Moment(2023, 8, 15, 21, 5, 9)},
      {"chart date unchanged", 3, 0, 0, 0, any, now, Moment(1975, 4, 3, 6, 7, 8), Moment(1975, 4, 3, 6, 7, 8)},
      {"fixed ignores the rest", 1, 5, 9, 2, Moment(2001, 2, 3, 4, 5, 6), now, any, Moment(2001, 2, 3, 4, 5, 6)},
      {"ten days", 3, 0, 10, 0, any, now, Moment(2023, 1, 25), Moment(2023, 2, 4)},
      {"a month after 31 January", 3, 0, 1, 1, any, now, Moment(2023, 1, 31), Moment(2023, 3, 3)},
      {"a month after 31 January, leap year", 3, 0, 1, 1, any, now, Moment(2024, 1, 31), Moment(2024, 3, 2)},
      {"twelve months", 3, 0, 12, 1, any, now, Moment(2023, 3, 15), Moment(2024, 3, 15)},
      {"fifteen months back", 3, 0, -15, 1, any, now, Moment(2023, 3, 15), Moment(2021, 12, 15)},
      {"half year from June", 3, 4, 0, 0, any, now, Moment(2023, 6, 20), Moment(2023, 1, 1)},
      {"half year from December", 3, 4, 0, 0, any, now, Moment(2023, 12, 20), Moment(2023, 7, 1)},
  };
  for (const Case& c : cases) {
    TaskDateRule rule;
    rule.Kind = c.kind;
    rule.GoToPeriod = c.go_to;
    rule.AdjustCount = c.count;
    rule.AdjustUnit = c.unit;
    rule.BaseDate = c.base;
    const DateTimeRecord got = ResolveTaskDate(rule, c.chart, c.now);
    EXPECT_EQ(got, c.expected) << c.what << ": " << got.Year << "-" << int(got.Month) << "-" << int(got.Day) << " "
                               << int(got.Hour) << ":" << int(got.Minute) << ":" << int(got.Second);
  }
}

}  // namespace
}  // namespace hy
