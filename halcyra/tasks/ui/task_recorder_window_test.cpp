#include "halcyra/tasks/ui/task_recorder_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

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

}  // namespace
}  // namespace hy
