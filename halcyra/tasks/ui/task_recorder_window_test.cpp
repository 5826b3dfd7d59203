#include "halcyra/tasks/ui/task_recorder_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include "halcyra/foundation/resource_strings.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/tasks/ui/task_list_editor.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class TaskRecorderWindowTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetTaskList();
    main_.setMenuBar(new QMenuBar(&main_));
    main_.menuBar()->addMenu("&Chart");
    main_.addToolBar("Tools")->addAction("Open");
    main_.setCentralWidget(new QWidget(&main_));
    main_.setGeometry(100, 80, 900, 600);
    main_.show();
  }
  void TearDown() override {
    DestroyTaskRecorder();
    ResetTaskList();
    TempHomeTest::TearDown();
  }
  // Closes the next modal dialog (the file dialogs, the task list editor) as Cancel does.
  static void CancelNextDialog(bool& seen) {
    QTimer::singleShot(0, [&seen] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        seen = true;
        dialog->reject();
      }
    });
  }
  QMainWindow main_;
};

TEST_F(TaskRecorderWindowTest, TheRecorderStaysOnScreenAfterEachOfItsDialogs) {
  ShowTaskRecorder(&main_);
  TaskRecorderWindow* recorder = TaskRecorderInstance();
  ASSERT_TRUE(recorder);
  // It opens clear of the main window's menu bar and toolbar.
  const int work_top = main_.centralWidget()->mapToGlobal(QPoint(0, 0)).y();
  EXPECT_GE(recorder->frameGeometry().top(), work_top);
  EXPECT_TRUE(main_.frameGeometry().contains(recorder->frameGeometry().topLeft()));

  // Record a step, stop, then every button that shows a dialog.
  recorder->ClickButton(3);
  RecordSettingsStep(true);
  recorder->ClickButton(5);
  ASSERT_EQ(TaskList().Header.StepCount, 1);
  for (int button : {2, 7, 1}) {
    bool seen = false;
    CancelNextDialog(seen);
    if (button == 1) TaskList().Header.Saved = true;  // no save question before Open
    recorder->ClickButton(button);
    EXPECT_TRUE(seen) << "button " << button;
    EXPECT_TRUE(recorder->isVisible()) << "button " << button;
    EXPECT_TRUE(recorder->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "button " << button;
  }
}

// The recorder's caption, tool tips and status lines and the task editor's questions are in the
// program's string table, where a language file can replace them; the window shows the table's texts.
TEST_F(TaskRecorderWindowTest, ItsTextsComeFromTheStringTable) {
  const struct {
    int number;
    const char* begins;
  } texts[] = {{251, "Vavuravezu'v"},    {252, "Recording is still"}, {253, "Recording - Tasks:"},
               {254, "Tasks"},           {255, "No tasks to run"},    {256, "Paused - Tasks:"},
               {257, "The current tasks"}, {274, "Changes have been made."}, {279, "This task cannot be deleted"},
               {10101, "Open task list"}, {10102, "Save task list"},  {10103, "Start recording"},
               {10104, "Pause"},          {10105, "Stop"},            {10106, "Run tasks"},
               {10107, "Edit task list"}};
  for (const auto& t : texts) EXPECT_EQ(GetResString(t.number, 0).rfind(t.begins, 0), 0u) << t.number;
  ShowTaskRecorder(&main_);
  TaskRecorderWindow* recorder = TaskRecorderInstance();
  ASSERT_TRUE(recorder);
  EXPECT_EQ(recorder->windowTitle().toStdString(), GetResString(251, 0));
  for (int i = 1; i <= 7; ++i) {
    auto* button = recorder->findChild<QAction*>(QString("Btn%1").arg(i, 3, 10, QChar('0')));
    ASSERT_TRUE(button) << i;
    EXPECT_EQ(button->toolTip().toStdString(), GetResString(10100 + i, 0)) << i;
  }
  auto* status = recorder->findChild<QLabel*>("lblStatus");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text().toStdString(), GetResString(255, 0));
}

}  // namespace
}  // namespace hy
