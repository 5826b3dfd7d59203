/*
 * Gives the user a small floating window to record, run, open, save and edit the task list. The
 * recording state is held in the shared TaskList(), not in the window: ClickButton and
 * ChooseTaskFile act on it, and RefreshRecorderState then derives the enabled buttons and the
 * status line from it. AskSaveTaskList stands before the steps that would lose unsaved work, apart
 * from a choice in the task files menu. Dialogs are opened between LeaveTop and BackOnTop. One
 * window exists at a time, made by ShowTaskRecorder and reached through Instance().
 */
#include "halcyra/tasks/ui/task_recorder_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/tasks/ui/task_list_editor.h"
#include "platform/ui/tool_window.h"

namespace hy {

namespace {

// A button's number from 1 to 7 ties together its picture, its text (10100 + number), its object
// name and its case in ClickButton; a new button needs all of them.
constexpr int kButtons = 7;
// Files take the indexes 0 to 24 in the menu, and index 25 itself stands for the "..." entry that
// opens the file dialog.
constexpr int kMenuFiles = 25;

// The window's texts come from the string table, so that a language file translates them.
QString Res(int id) { return QString::fromStdString(GetResString(id, 0)); }
QString Caption() { return Res(251); }

// Owned by its parent window when it has one; the pointer follows its deletion.
QPointer<TaskRecorderWindow>& Instance() {
  // The pointer turns null when the parent deletes the window, so the next ShowTaskRecorder makes
  // a new one instead of using a dead one.
  static QPointer<TaskRecorderWindow> window;
  return window;
}

// The buttons' pictures, drawn for this program.
QIcon ButtonIcon(int number) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(40, 48, 64);
  p.setPen(QPen(ink, 2));
  switch (number) {
    case 1: {  // an opening folder
      p.setBrush(QColor(236, 196, 92));
      p.drawRect(QRectF(4, 10, 22, 16));
      p.setBrush(QColor(250, 220, 130));
      QPainterPath lid;
      lid.moveTo(8, 15);
      lid.lineTo(29, 15);
      lid.lineTo(25, 26);
      lid.lineTo(4, 26);
      lid.closeSubpath();
      p.drawPath(lid);
      break;
    }
    case 2:  // a disk
      p.setBrush(QColor(70, 110, 190));
      p.drawRoundedRect(QRectF(5, 5, 22, 22), 2, 2);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(10, 5, 12, 8));
      p.drawRect(QRectF(9, 17, 14, 10));
      break;
    case 3:  // record
      p.setBrush(QColor(210, 30, 30));
      p.drawEllipse(QRectF(6, 6, 20, 20));
      break;
    case 4:  // pause
      p.setBrush(ink);
      p.drawRect(QRectF(8, 7, 5, 18));
      p.drawRect(QRectF(19, 7, 5, 18));
      break;
    case 5:  // stop
      p.setBrush(ink);
      p.drawRect(QRectF(8, 8, 16, 16));
      break;
    case 6:  // run
      p.setBrush(QColor(40, 150, 70));
      p.drawPolygon(QPolygonF({QPointF(9, 6), QPointF(26, 16), QPointF(9, 26)}));
      break;
    default:  // edit: a list and a pencil
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4, 4, 18, 24));
      // Three lines of text, at y 10, 16 and 22.
      for (int y = 10; y <= 22; y += 6) p.drawLine(QPointF(8, y), QPointF(18, y));
      p.setPen(QPen(QColor(200, 120, 30), 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(28, 8), QPointF(16, 26));
      break;
  }
  return QIcon(pixmap);
}

// The recorder goes to the top right of the main window's work area, clear of its menus and bars.
void PlaceClearOfMenus(QWidget& window, QWidget* parent) {
  // Without a parent there is nothing to line up with, and the window manager chooses the place.
  QWidget* owner = parent ? parent->window() : nullptr;
  if (!owner) return;
  // The window has not been shown yet, so it is brought to its proper size before its width is
  // used.
  window.adjustSize();
  int top = 0;
  if (auto* main = qobject_cast<QMainWindow*>(owner)) {
    if (QWidget* central = main->centralWidget()) {
      // The top of the central widget lies below the menu bar and any toolbars docked above it;
      // the menu bar alone is measured only when there is no central widget.
      top = central->mapTo(main, QPoint(0, 0)).y();
    } else if (QMenuBar* bar = main->menuBar()) {
      // bottom() is the last row inside the bar, so a bar of 22 rows starting at 0 gives 21, and
      // the free area starts at 22.
      top = bar->geometry().bottom() + 1;
    }
  }
  // move() places the window's frame, title bar included.
  const int width = window.frameGeometry().width();
  const QPoint origin = owner->mapToGlobal(QPoint(0, 0));
  // Keeps 8 pixels from the right edge and from the bars: an owner 1000 wide and a recorder 300
  // wide give x 692 within the owner.
  const QPoint corner = owner->mapToGlobal(QPoint(owner->width() - width - 8, top + 8));
  // A recorder wider than its owner would start left of it (200 - 300 - 8 = -108), so x is held at
  // the owner's left edge.
  window.move(std::max(corner.x(), origin.x()), corner.y());
}

}  // namespace

TaskRecorderWindow::TaskRecorderWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("frmRecord");
  setWindowTitle(Caption());
  // The Part's tool window: a title bar with its close button only, under every window manager.
  MakeToolWindow(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* row = new QHBoxLayout;
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("Toolbar1");
  toolbar_->setIconSize(QSize(24, 24));
  // The order of adding matters, since Button finds an action by its position in the toolbar.
  for (int i = 1; i <= kButtons; ++i) {
    QAction* action = toolbar_->addAction(ButtonIcon(i), Res(10100 + i));
    // Padded to three digits: button 1 is named Btn001.
    action->setObjectName(QString("Btn%1").arg(i, 3, 10, QChar('0')));
    action->setToolTip(Res(10100 + i));
    connect(action, &QAction::triggered, this, [this, i] { ClickButton(i); });
  }
  row->addWidget(toolbar_);
  menu_button_ = new QPushButton("...", this);
  menu_button_->setObjectName("btnMenu");
  menu_button_->setToolTip("Task files");
  menu_button_->setFixedWidth(32);
  row->addWidget(menu_button_);
  layout->addLayout(row);
  status_ = new QLabel(this);
  status_->setObjectName("lblStatus");
  status_->setMinimumWidth(260);
  layout->addWidget(status_);
  menu_ = new QMenu("Tasks", this);
  menu_->setObjectName("mnuTasks");
  connect(menu_button_, &QPushButton::clicked, this, [this] {
    // Filled anew at each click, so that files added or removed since the last time show
    // correctly.
    FillTaskFilesMenu();
    menu_->popup(QCursor::pos());
  });
  blink_ = new QTimer(this);
  blink_->setObjectName("Timer1");
  blink_->setInterval(500);
  // Each half second the count is read again from the list, so newly recorded steps appear without
  // the recorder being told; the text turns red on every second tick.
  connect(blink_, &QTimer::timeout, this, [this] {
    status_->setText(Res(253) + " " + QString::number(TaskList().Header.StepCount));
    red_ = !red_;
    status_->setStyleSheet(red_ ? "color: rgb(255, 0, 0);" : QString());
  });
  // Comes last because it uses the toolbar, the status label and the timer made above.
  RefreshRecorderState();
}

// Numbers count from 1, and one outside the toolbar gives null, which ClickButton checks for.
QAction* TaskRecorderWindow::Button(int number) const {
  const QList<QAction*> actions = toolbar_->actions();
  return number >= 1 && number <= actions.size() ? actions[number - 1] : nullptr;
}

QString TaskRecorderWindow::StatusText() const { return status_->text(); }

// Changing a window flag hides the window: whether it was on screen is asked before.
void TaskRecorderWindow::LeaveTop() {
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  if (shown) show();
}

void TaskRecorderWindow::BackOnTop() {
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (shown) show();
}

// Handed to SaveTaskFileAs as the way to ask for a name; an empty result means that the user chose
// none.
std::string TaskRecorderWindow::ChooseSaveFile(const std::string& folder, const std::string& file_name) {
  QFileDialog dialog(this, "Save Task List As", QString::fromStdString(JoinPath(folder, file_name)),
                     "Task Files (*.tsk)");
  dialog.setObjectName("TaskFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an ending gets one: "weekly" becomes "weekly.tsk".
  dialog.setDefaultSuffix("tsk");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  return dialog.selectedFiles().first().toStdString();
}

// Asks nothing about unsaved steps, so a caller that wants to keep them must call AskSaveTaskList
// first. Cancelling the dialog leaves the list as it was.
void TaskRecorderWindow::OpenTaskFileWithDialog() {
  QFileDialog dialog(this, "Open Task List", QString::fromStdString(FolderPath(kFolderTasks)), "Task Files (*.tsk)");
  dialog.setObjectName("TaskFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    LoadTaskFile(dialog.selectedFiles().first().toStdString());
  }
}

// True means that the caller may go on and replace or leave the list: it is empty, already saved,
// given up with No, or saved just now. Cancel gives false, and after Yes the result of the save
// decides.
bool TaskRecorderWindow::AskSaveTaskList() {
  const TaskFileHeader& h = TaskList().Header;
  if (h.StepCount == 0 || h.Saved) return true;
  const int answer = ShowMessage(GetResString(257, 0),
                                 kMbYesNoCancel, "Halcyra");
  if (answer == kIdCancel) return false;
  if (answer == kIdNo) return true;
  LeaveTop();
  const bool written = SaveTaskFileAs(
      [this](const std::string& folder, const std::string& name) { return ChooseSaveFile(folder, name); }, false);
  BackOnTop();
  return written;
}

void TaskRecorderWindow::ClickButton(int number) {
  QAction* button = Button(number);
  // Holds for calls from code as well: a number without a button, or a button the present state
  // does not offer, does nothing.
  if (!button || !button->isEnabled()) return;
  TaskListState& list = TaskList();
  switch (number) {
    case 1:
      // Asked before LeaveTop, because a save in there ends with its own BackOnTop and would put
      // the recorder back above the open dialog.
      if (!AskSaveTaskList()) return;
      LeaveTop();
      OpenTaskFileWithDialog();
      BackOnTop();
      break;
    case 2:
      LeaveTop();
      SaveTaskFileAs([this](const std::string& folder, const std::string& name) { return ChooseSaveFile(folder, name); },
                     true);
      BackOnTop();
      break;
    case 3:
      // The same button resumes a paused recording. That goes on with the steps already there, so
      // the save question belongs only to a fresh start.
      if (list.TaskPaused) {
        ResumeTaskRecording();
      } else {
        if (!AskSaveTaskList()) return;
        StartTaskRecording();
      }
      break;
    case 4:
      PauseTaskRecording();
      break;
    case 5:
      StopTaskRecording();
      break;
    case 6:
      // A run uses every button's work itself: none of them is offered while it runs.
      for (int i = 1; i <= kButtons; ++i) Button(i)->setEnabled(false);
      RunTaskList();
      break;
    case 7: {
      LeaveTop();
      TaskListEditor editor(this);
      editor.exec();
      BackOnTop();
      break;
    }
    default:
      break;
  }
  // Sets the buttons to match whatever the action did, and gives them back after a run, which
  // began by disabling them all.
  RefreshRecorderState();
}

// Four states, tested in this order: recording offers pause and stop; paused offers record and
// stop; an empty list offers open and record; a list with steps offers all but pause and stop.
// Everything is disabled first, so each state names only what it allows.
void TaskRecorderWindow::RefreshRecorderState() {
  const TaskListState& list = TaskList();
  for (int i = 1; i <= kButtons; ++i) Button(i)->setEnabled(false);
  auto enable = [this](std::initializer_list<int> numbers) {
    for (int n : numbers) Button(n)->setEnabled(true);
  };
  const int steps = list.Header.StepCount;
  if (list.TaskRecording) {
    enable({4, 5});
    status_->setText(Res(253) + " " + QString::number(steps));
    // Starting a running timer would begin its interval again, and frequent refreshes could then
    // hold up the blinking.
    if (!blink_->isActive()) blink_->start();
    return;
  }
  blink_->stop();
  red_ = false;
  // The last tick may have left the text red, so the colour is cleared along with the timer.
  status_->setStyleSheet(QString());
  if (list.TaskPaused) {
    enable({3, 5});
    status_->setText(Res(256) + " " + QString::number(steps));
  } else if (steps < 1) {
    enable({1, 3});
    status_->setText(Res(255));
  } else {
    enable({1, 2, 3, 6, 7});
    status_->setText(QString::number(steps) + " " + Res(254) + ": " + QString::fromStdString(TrimBlanks(list.Header.Title)));
  }
}

QMenu* TaskRecorderWindow::FillTaskFilesMenu() {
  menu_->clear();
  // Entry k of this list is the file behind menu index k, so both are emptied and filled together.
  menu_files_.clear();
  const std::vector<TaskFileEntry> files = ListTaskFiles();
  if (files.empty()) {
    // An empty menu would show nothing to the user, so a disabled entry takes the place of the
    // files.
    menu_->addAction("Task")->setEnabled(false);
    return menu_;
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    // Reached only with more than 25 files. The list then holds 25 names, so index 25 lies just
    // past its end and ChooseTaskFile takes it for the dialog.
    if (static_cast<int>(k) == kMenuFiles) {
      QAction* more = menu_->addAction("...");
      connect(more, &QAction::triggered, this, [this] { ChooseTaskFile(kMenuFiles); });
      break;
    }
    menu_files_.push_back(files[k].FileName);
    QAction* item = menu_->addAction(QString::fromStdString(files[k].FileName + " - " + TrimBlanks(files[k].Title)));
    const int index = static_cast<int>(k);
    connect(item, &QAction::triggered, this, [this, index] { ChooseTaskFile(index); });
  }
  return menu_;
}

void TaskRecorderWindow::ChooseTaskFile(int index) {
  if (index >= 0 && index < static_cast<int>(menu_files_.size())) {
    // The menu names a file of the Tasks folder; unsaved steps give way without a question.
    LoadTaskFile(FolderPath(kFolderTasks) + menu_files_[static_cast<std::size_t>(index)]);
  } else if (index == kMenuFiles) {
    LeaveTop();
    OpenTaskFileWithDialog();
    BackOnTop();
  }
  RefreshRecorderState();
}

void TaskRecorderWindow::closeEvent(QCloseEvent* event) {
  const TaskListState& list = TaskList();
  // Unloaded unseen at the program's end: no question from a window the user cannot see.
  if (!isVisible()) {
    if (list.TaskRecording || list.TaskPaused) StopTaskRecording();
    event->accept();
    return;
  }
  // The recording question comes first. Once it is answered with Yes the recording has ended for
  // good, even if Cancel at the save question then keeps the window open; hence the refresh in
  // between.
  if (list.TaskRecording || list.TaskPaused) {
    if (ShowMessage(GetResString(252, 0), kMbYesNo | kMbIconExclamation, GetResString(251, 0)) != kIdYes) {
      event->ignore();
      return;
    }
    StopTaskRecording();
    RefreshRecorderState();
  }
  if (!AskSaveTaskList()) {
    event->ignore();
    return;
  }
  event->accept();
}

void ShowTaskRecorder(QWidget* parent) {
  // Noted before the window is made, since only a new window is placed; one that exists already
  // keeps the spot the user gave it.
  const bool first = !Instance();
  if (first) {
    Instance() = new TaskRecorderWindow(parent);
    ReleaseWithRun(DestroyTaskRecorder);
  }
  TaskRecorderWindow& window = *Instance();
  if (first) PlaceClearOfMenus(window, parent);
  // The list may have changed while the window was hidden.
  window.RefreshRecorderState();
  window.show();
  window.raise();
  window.activateWindow();
}

TaskRecorderWindow* TaskRecorderInstance() { return Instance().data(); }
// Does nothing when no window is left: deleting null is allowed, and the pointer clears itself
// after the first deletion.
void DestroyTaskRecorder() { delete Instance().data(); }

}  // namespace hy
