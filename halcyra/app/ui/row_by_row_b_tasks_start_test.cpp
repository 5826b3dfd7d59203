// The task list editor as a user meets it: a session recorded in the recorder window (a chart cast
// at midnight, a dynamic report), then the recorder's Edit. The midnight base time reads as the
// program writes every time ("0:00 am" on the 12-hour clock); the window has a fixed border, and
// a change of the step's kind swaps the Save Option and Report Duration frames in one place while
// the rest of the window stays where it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <map>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/tasks/ui/task_list_editor.h"
#include "halcyra/tasks/ui/task_recorder_window.h"

namespace hy {
namespace {

class RowByRowBTasksStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    clock_ = Clock24Hour();
  }
  void TearDown() override {
    Clock24Hour() = clock_;
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    DestroyTaskRecorder();
    ResetTaskList();
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    DynamicSelectionOpener() = nullptr;
    SetTaskPlayerServices({});
  }
  bool clock_ = false;
};

TEST_F(RowByRowBTasksStartTest, MidnightReadsZeroAmAndTheWindowKeepsItsPlaces) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  Clock24Hour() = false;  // a user whose locale writes times on the 12-hour clock

  w.Action("UtilAssist")->trigger();
  TaskRecorderWindow* recorder = TaskRecorderInstance();
  ASSERT_TRUE(recorder);
  recorder->ClickButton(3);  // Record
  ASSERT_TRUE(TaskList().TaskRecording);
  test::CastThroughChartNew(w, {"Midnight Child", "1 Jan 2000", "0:00", "GMT"});
  w.Action("DynTransits")->trigger();
  ASSERT_TRUE(DynamicEntryInstance());
  DynamicEntryInstance()->OKButton()->click();
  recorder->ClickButton(5);  // Stop
  ASSERT_GE(TaskList().Header.StepCount, 2);
  int cast = 0, report = 0;
  for (int n = 1; n <= TaskList().Header.StepCount; ++n) {
    if (TaskList().Step(n).StepKind == kTaskCastChart && cast == 0) cast = n;
    if (TaskList().Step(n).StepKind == kTaskDynamicReport && report == 0) report = n;
  }
  ASSERT_GT(cast, 0);
  ASSERT_GT(report, 0);
  ASSERT_EQ(TaskList().Step(cast).DateRule.BaseDate.Hour, 0);

  bool seen = false;
  std::string time_text;
  bool fixed = false, maximisable = true;
  struct Places {
    QRect date, delete_button, shared, steps;
  };
  std::map<int, Places> places;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TaskListEditor*>(QApplication::activeModalWidget());
    ASSERT_TRUE(editor) << "no Task List window";
    seen = true;
    fixed = editor->minimumSize() == editor->maximumSize();
    maximisable = editor->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
    auto* steps = editor->findChild<QListWidget*>("lstSubTasks");
    auto place = [editor](const char* name) {
      QWidget* child = editor->findChild<QWidget*>(name);
      return child ? QRect(child->mapTo(editor, QPoint(0, 0)), child->size()) : QRect();
    };
    for (int n : {cast, report, cast}) {
      steps->setCurrentRow(n - 1);
      QApplication::processEvents();
      if (n == cast) time_text = editor->findChild<QLineEdit*>("txtTime")->text().toStdString();
      Places p{place("frameDate"), place("btnDelete"), QRect(), place("lstSubTasks")};
      QGroupBox* shown = editor->findChild<QGroupBox*>(n == report ? "frmDynPeriod" : "frmSave");
      if (shown && shown->isVisible()) p.shared = QRect(shown->mapTo(editor, QPoint(0, 0)), shown->size());
      places[n] = p;
    }
    editor->findChild<QPushButton*>("btnQuit")->click();
  });
  recorder->ClickButton(7);  // Edit
  ASSERT_TRUE(seen);
  EXPECT_EQ(time_text, "0:00 am");
  EXPECT_TRUE(fixed) << "the Task List window can be resized";
  EXPECT_FALSE(maximisable) << "the Task List window can be maximised";
  const Places& a = places[cast];
  const Places& b = places[report];
  EXPECT_EQ(a.date, b.date) << "the Date & Time Options frame moves";
  EXPECT_EQ(a.delete_button, b.delete_button) << "Delete moves";
  EXPECT_EQ(a.steps, b.steps) << "the step list changes";
  ASSERT_FALSE(a.shared.isNull());
  ASSERT_FALSE(b.shared.isNull());
  EXPECT_EQ(a.shared.topLeft(), b.shared.topLeft()) << "Report Duration is not in the place of Save Option";
}

}  // namespace
}  // namespace hy
