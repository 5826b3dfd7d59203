#include "halcyra/tasks/task_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/entry/place_file.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class TaskPlayerTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetTaskList();
    TaskPlayerServices services;
    services.selected_chart_ids = [this] { return selected; };
    services.draw_page = [this](const TaskPageOrder& order, std::string&) {
      pages.push_back(order.chart_ids);
      return true;
    };
    services.ask_base_charts = [this](const std::string& caption, int count,
                                      const std::function<void(const std::vector<int>&)>& run) {
      asked.push_back(caption + " " + std::to_string(count));
      run(chosen);
    };
    SetTaskPlayerServices(std::move(services));
  }
  void TearDown() override {
    SetTaskPlayerServices({});
    ResetTaskList();
    TempHomeTest::TearDown();
  }
  // A list of one Page step on `base` base charts.
  TaskStepRecord& PageList(int base) {
    TaskListState& list = TaskList();
    list.Header.StepCount = 1;
    list.Header.BaseChartCount = static_cast<std::int16_t>(base);
    list.Steps.resize(2);
    TaskStepRecord& s = list.Step(1);
    s = TaskStepRecord{};
    s.StepKind = kTaskPage;
    s.Destination = kDestView;
    s.PageFile = "uni";
    s.ChartRefCount = static_cast<std::int16_t>(base);
    for (int k = 1; k <= base; ++k) s.ChartRefs[k] = static_cast<std::int16_t>(k);
    return s;
  }
  std::vector<int> selected, chosen;
  std::vector<std::vector<int>> pages;
  std::vector<std::string> asked;
};

TEST_F(TaskPlayerTest, SelectedChartsAreTakenInGroupsOfTheBaseChartCount) {
  struct Case {
    int base, selected;
    std::vector<std::vector<int>> runs;
  };
  const std::vector<Case> cases = {
      {2, 5, {{1, 2}, {3, 4}}},           // the fifth chart is not used
      {1, 20, {}},                        // only the first 15 are collected (checked below)
      {0, 3, {{}}},                       // no base charts: one run whatever is selected
  };
  for (const Case& c : cases) {
    pages.clear();
    selected.clear();
    for (int i = 1; i <= c.selected; ++i) selected.push_back(i);
    PageList(c.base);
    RunTaskList();
    if (c.base == 1) {
      ASSERT_EQ(pages.size(), 15u);
      EXPECT_EQ(pages.back(), std::vector<int>{15});
    } else {
      EXPECT_EQ(pages, c.runs) << c.base;
    }
  }
  EXPECT_TRUE(asked.empty());
}

TEST_F(TaskPlayerTest, MissingBaseChartsAreAskedForOrRefusedAndAnEmptyListSaysSo) {
  RunTaskList();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt, "Nothing recorded");

  selected = {7};
  chosen = {4, 5, 6};
  PageList(3);
  TaskList().Header.Title = "  Three  ";
  RunTaskList();
  EXPECT_EQ(asked, std::vector<std::string>{"TaskList: Three 3"});
  EXPECT_EQ(pages, (std::vector<std::vector<int>>{{4, 5, 6}}));
  EXPECT_EQ(TaskList().Header.Title, "Three");
  EXPECT_FALSE(TaskList().TaskReplaying);

  pages.clear();
  PageList(13);
  RunTaskList();
  EXPECT_EQ(messages().shown.back().prompt, "Insufficient selected charts");
  EXPECT_TRUE(pages.empty());
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(TaskPlayerTest, AListFromOutsideIsCheckedWholeBeforeAnythingRuns) {
  struct Case {
    const char* what;
    std::function<void(TaskListState&)> spoil;
  };
  const std::vector<Case> cases = {
      {"16 base charts", [](TaskListState& l) { l.Header.BaseChartCount = 16; }},
      {"a reference past the run", [](TaskListState& l) { l.Step(1).ChartRefs[1] = 16; }},
      {"a negative reference", [](TaskListState& l) { l.Step(1).ChartRefs[1] = -2; }},
      {"too many references", [](TaskListState& l) { l.Step(1).ChartRefCount = 16; }},
      {"a result past the run", [](TaskListState& l) { l.Step(1).ResultChartRef = 40; }},
      {"a date chart past the run", [](TaskListState& l) { l.Step(1).DateBaseChart = 99; }},
      {"a page in a parent folder", [](TaskListState& l) { l.Step(1).PageFile = "../x"; }},
      {"a page in a subfolder", [](TaskListState& l) { l.Step(1).PageFile = "sub/x"; }},
      {"an absolute page", [](TaskListState& l) { l.Step(1).PageFile = "/etc/x"; }},
      {"a file to select in a parent folder",
       [](TaskListState& l) {
         l.Header.StepCount = 2;
         l.Steps.resize(3);
         l.Step(2) = l.Step(1);
         l.Step(1) = TaskStepRecord{};
         l.Step(1).StepKind = kTaskSelectFile;
         l.Step(1).OptionA = kFileKindPoints;
         l.Step(1).PageFile = "../x";
       }},
  };
  selected = {1, 2};
  for (const Case& c : cases) {
    PageList(1);
    c.spoil(TaskList());
    std::string reason;
    EXPECT_FALSE(CheckTaskListForReplay(reason)) << c.what;
    messages().shown.clear();
    pages.clear();
    RunTaskList();
    EXPECT_TRUE(pages.empty()) << c.what;
    ASSERT_EQ(messages().shown.size(), 1u) << c.what;
    EXPECT_NE(messages().shown[0].prompt.find("not run"), std::string::npos) << c.what;
  }
  PageList(1);
  std::string reason;
  EXPECT_TRUE(CheckTaskListForReplay(reason)) << reason;
  // A name written by older versions ends at a NUL; what follows it is left over, not a folder.
  TaskList().Step(1).PageFile = std::string("uni\0/old", 8);
  EXPECT_TRUE(CheckTaskListForReplay(reason)) << reason;
  pages.clear();
  selected = {1};
  RunTaskList();
  EXPECT_EQ(pages.size(), 1u);
  EXPECT_EQ(TaskList().Step(1).PageFile, "uni");
}

TEST_F(TaskPlayerTest, CancelBetweenStepsStopsTheRun) {
  selected = {1};
  PageList(1);
  TaskListState& list = TaskList();
  list.Header.StepCount = 3;
  list.Steps.resize(4);
  list.Step(2) = list.Step(1);
  list.Step(3) = list.Step(1);
  int seen = 0;
  TaskPlayer().progress = [&seen](int step, int steps, const std::string&) {
    ++seen;
    EXPECT_EQ(steps, 3);
    return step < 2;
  };
  RunTaskList();
  EXPECT_EQ(pages.size(), 1u);
  EXPECT_EQ(seen, 2);

  // Cancel ends every group; a step that ends its run (a chart that cannot be read) ends only its
  // own group, and the next group runs.
  selected = {1, 2};
  seen = 0;
  pages.clear();
  RunTaskList();
  EXPECT_EQ(pages.size(), 1u);
  TaskPlayer().progress = nullptr;
  list.Step(1).StepKind = kTaskOpenChart;
  list.Step(1).ChartFile = home() + "missing.cht";
  pages.clear();
  RunTaskList();
  EXPECT_TRUE(pages.empty());
  list.Step(2).StepKind = kTaskOpenChart;
  list.Step(2).ChartFile = home() + "missing.cht";
  list.Step(1).StepKind = kTaskPage;
  pages.clear();
  RunTaskList();
  EXPECT_EQ(pages, (std::vector<std::vector<int>>{{1}, {2}}));
}

TEST_F(TaskPlayerTest, ADynamicReportStepStartsAtTheDateOfItsOwnRule) {
  TaskListState& list = TaskList();
  list.Header.StepCount = 1;
  list.Steps.resize(2);
  TaskStepRecord& s = list.Step(1);
  s.StepKind = kTaskDynamicReport;
  s.Destination = kDestView;
  DynamicRequestRecord request;
  request.Period = 3;
  SetDate(1990, 1, 1, request.StartDate);
  SetStepRequest(s, request);
  s.DateRule.Kind = 1;
  SetDate(2024, 6, 15, s.DateRule.BaseDate);
  SetTime(8, 30, 0, s.DateRule.BaseDate);
  int kind = -1, destination = -1;
  TaskPlayer().dynamic_output = [&](int k, int d, int, int, bool, bool, bool) {
    kind = k;
    destination = d;
  };
  RunTaskList();
  EXPECT_EQ(kind, kTaskDynamicReport);
  EXPECT_EQ(destination, kDestView);
  EXPECT_EQ(DynamicRequest(0).StartDate, s.DateRule.BaseDate);
  EXPECT_EQ(DynamicRequest(0).Period, 3);
}


TEST_F(TaskPlayerTest, AGraphicEphemerisStepRunsItsOwnRequestForTheRunsChart) {
  TaskListState& list = TaskList();
  list.Header.StepCount = 1;
  list.Header.BaseChartCount = 1;
  list.Steps.resize(2);
  TaskStepRecord& s = list.Step(1);
  s.StepKind = kTaskGraphicEphemeris;
  s.Destination = kDestDiskGif;
  s.OptionC = 1;  // the window closes after the step
  s.ChartRefCount = 1;
  s.ChartRefs[1] = 1;
  DynamicRequestRecord request;
  request.Period = 1;
  request.ModAng = 45;
  SetDate(1990, 1, 1, request.StartDate);
  SetStepRequest(s, request);
  s.DateRule.Kind = 1;
  SetDate(2025, 1, 1, s.DateRule.BaseDate);
  SetDate(1970, 5, 5, DynamicRequest(0).StartDate);
  struct Call {
    int destination, radix, pos;
    bool hide;
  };
  std::vector<Call> calls;
  TaskPlayer().graphic_ephemeris_output = [&](int d, int radix, int pos, bool hide, std::string&) {
    calls.push_back({d, radix, pos, hide});
  };
  EXPECT_TRUE(RunTask({0, 42}));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].destination, kDestDiskGif);
  EXPECT_EQ(calls[0].radix, 42);
  EXPECT_EQ(calls[0].pos, 42);  // one chart: the positions are the radix chart's
  EXPECT_TRUE(calls[0].hide);
  // The graphic ephemeris request takes the step's request at the rule's date; the dynamic
  // report's request is left alone.
  EXPECT_EQ(DynamicRequest(1).StartDate, s.DateRule.BaseDate);
  EXPECT_FLOAT_EQ(DynamicRequest(1).ModAng, 45);
  EXPECT_EQ(DynamicRequest(0).StartDate.Year, 1970);
  // A step whose chart is not in the run does nothing.
  calls.clear();
  EXPECT_TRUE(RunTask({0, 0}));
  EXPECT_TRUE(calls.empty());
  DynamicRequest(0) = {};
  DynamicRequest(1) = {};
}

// A place file selected by a step is the current place file, the one the place window lists and
// the settings writer saves.
TEST_F(TaskPlayerTest, APlaceFileSelectedByAStepIsTheCurrentPlaceFile) {
  TaskListState& list = TaskList();
  list.Header.StepCount = 1;
  list.Steps.resize(2);
  list.Step(1).StepKind = kTaskSelectFile;
  list.Step(1).OptionA = kFileKindPlaces;
  list.Step(1).PageFile = "coast";
  ASSERT_NE(CurrentPlaceFile().file_name, "coast");
  selected = {1};
  RunTaskList();
  EXPECT_EQ(CurrentPlaceFile().file_name, "coast");
}

// A chart file chosen by a step is where the list's next save goes: the step keeps only the name,
// and the file of that name in the Charts folder (a .HYcht one) is the one meant.
TEST_F(TaskPlayerTest, AChartFileSelectedByAStepIsWhereTheNextSaveGoes) {
  // The folders and the current chart file are this test's own; later tests find them as before.
  struct Restore {
    ChartSaveState saving = ChartSaving();
    std::string name = MainSettings().ChartFileName, ext = MainSettings().ChartFileExt;
    ~Restore() {
      ChartSaving() = saving;
      MainSettings().ChartFileName = name;
      MainSettings().ChartFileExt = ext;
      ResetFolderTable();
    }
  } restore;
  InitFolders(0);
  const std::string mine = FolderPath(kFolderCharts) + "Mine.HYcht";
  ASSERT_TRUE(MakeFolderPath(FolderPath(kFolderCharts)));
  ASSERT_TRUE(CreateChartFile(mine, ChartFileFormat::kCurrent, ""));
  TaskListState& list = TaskList();
  list.Header.StepCount = 1;
  list.Steps.resize(2);
  list.Step(1).StepKind = kTaskSelectFile;
  list.Step(1).OptionA = kFileKindCharts;
  list.Step(1).PageFile = "Mine";
  ASSERT_NE(CurrentChartFilePath(), mine);
  selected = {1};
  RunTaskList();
  EXPECT_EQ(CurrentChartFilePath(), mine);
}

}  // namespace
}  // namespace hy
