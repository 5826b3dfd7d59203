#include "halcyra/userfiles/ui/wait_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace hy {
namespace {

QPointer<WaitWindow>& Instance() {
  static QPointer<WaitWindow> window;
  return window;
}

// The window is drawn again at most once a frame: a caption per copied file, each drawn at once,
// cost the set-up more time than its copies.
constexpr int kFrameMs = 16;
// The folder creation's window comes up once its work has run this long, or when the work is done:
// set-up work that ends sooner would only flash it, and its making and first paint would cost the
// work more time than its copies.
constexpr int kShowAfterMs = 200;

class StartupWaitWindow : public UserFilesWaitWindow {
 public:
  void InitForFolderCreation(const std::string& folder_label) override { TheWaitWindow().InitForFolderCreation(folder_label); }
  void SetFolderCaption(const std::string& text) override { if (Instance()) Instance()->SetFolder(text); }
  void SetFileCaption(const std::string& text) override { if (Instance()) Instance()->SetFile(text); }
  void StepProgress() override { if (Instance()) Instance()->Step(); }
  void HideProgress() override { if (Instance()) Instance()->HideProgress(); }
  void ShowMessageCentred(const std::string& text) override { TheWaitWindow().ShowMessageCentred(text); }
  void Close() override { CloseWaitWindow(); }
  bool IsShowing() const override { return Instance() && Instance()->isVisible(); }
};

}  // namespace

WaitWindow::WaitWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("frmHYUFWait");
  setWindowTitle("Wait...");
  // Above the other windows while it shows; it has nothing to answer, so no close button.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* label1 = new QLabel("Please wait until this process is completed.", this);
  QFont bold = label1->font();
  bold.setBold(true);
  label1->setFont(bold);
  layout->addWidget(label1);
  lblMessage = new QLabel(this);
  lblMessage->setObjectName("lblMessage");
  lblMessage->setWordWrap(true);
  layout->addWidget(lblMessage);
  auto* grid = new QGridLayout;
  lblFolderDesc = new QLabel("Folder:", this);
  lblFolder = new QLabel("Folder", this);
  lblFolder->setObjectName("lblFolder");
  lblFileDesc = new QLabel("File:", this);
  lblFile = new QLabel("File", this);
  lblFile->setObjectName("lblFile");
  grid->addWidget(lblFolderDesc, 0, 0);
  grid->addWidget(lblFolder, 0, 1);
  grid->addWidget(lblFileDesc, 1, 0);
  grid->addWidget(lblFile, 1, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  pbWait = new QProgressBar(this);
  pbWait->setObjectName("pbWait");
  layout->addWidget(pbWait);
  setMinimumWidth(380);
}

void WaitWindow::ShowCentred() {
  adjustSize();
  if (QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  show();
  raise();
  LetPaint(true);
}

void WaitWindow::InitForFolderCreation(const std::string& folder) {
  lblMessage->hide();
  for (QWidget* w : {static_cast<QWidget*>(lblFolder), static_cast<QWidget*>(lblFolderDesc),
                     static_cast<QWidget*>(lblFile), static_cast<QWidget*>(lblFileDesc),
                     static_cast<QWidget*>(pbWait)}) {
    w->show();
  }
  pbWait->setRange(0, 14);
  pbWait->setValue(0);
  lblFolder->setText(QString::fromStdString(folder));
  lblFile->clear();
  qApp->installEventFilter(this);
  show_pending_ = true;
  asked_.start();
}

bool WaitWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
    auto* shown = static_cast<QWidget*>(watched);
    if (shown->isWindow() && shown->isModal() && (isVisible() || show_pending_)) {
      show_pending_ = false;
      hide();
    }
  }
  return false;
}

void WaitWindow::ShowMessageCentred(const std::string& text) {
  qApp->removeEventFilter(this);
  for (QWidget* w : {static_cast<QWidget*>(lblFolder), static_cast<QWidget*>(lblFolderDesc),
                     static_cast<QWidget*>(lblFile), static_cast<QWidget*>(lblFileDesc),
                     static_cast<QWidget*>(pbWait)}) {
    w->hide();
  }
  lblMessage->setText(QString::fromStdString(text));
  lblMessage->show();
  show_pending_ = false;
  ShowCentred();
}

void WaitWindow::SetFolder(const std::string& text) {
  lblFolder->setText(QString::fromStdString(text));
  LetPaint();
}

void WaitWindow::SetFile(const std::string& text) {
  lblFile->setText(QString::fromStdString(text));
  LetPaint();
}

void WaitWindow::Step() {
  // The step after the last folder's, on a full bar, ends the work: a window not yet up comes up
  // then (the last folder's step only fills the bar).
  const bool work_done = pbWait->value() == pbWait->maximum();
  // The bar is drawn with the window's next paint: a bar given a new value paints itself at once,
  // which with a step for each folder would paint it several times within a frame.
  pbWait->setUpdatesEnabled(false);
  pbWait->setValue(std::min(pbWait->value() + 1, pbWait->maximum()));
  pbWait->setUpdatesEnabled(true);
  const bool full = pbWait->value() == pbWait->maximum();
  LetPaint(show_pending_ ? work_done : full);  // the finished bar is always shown
}

void WaitWindow::HideProgress() {
  show_pending_ = false;  // the work is over: a window not yet up has nothing left to show
  for (QWidget* w : {static_cast<QWidget*>(lblFolder), static_cast<QWidget*>(lblFolderDesc),
                     static_cast<QWidget*>(lblFile), static_cast<QWidget*>(lblFileDesc),
                     static_cast<QWidget*>(pbWait)}) {
    w->hide();
  }
  LetPaint(true);
}

void WaitWindow::LetPaint(bool now) {
  if (show_pending_) {
    if (!now && asked_.elapsed() < kShowAfterMs) return;
    show_pending_ = false;
    ShowCentred();
    return;
  }
  if (!now && painted_.isValid() && painted_.elapsed() < kFrameMs) return;
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  painted_.start();
}

WaitWindow& TheWaitWindow() {
  if (!Instance()) {
    Instance() = new WaitWindow(nullptr);
    ReleaseWithRun(CloseWaitWindow);
  }
  return *Instance();
}

void CloseWaitWindow() {
  if (!Instance()) return;
  // Gone at once: the start-up closes it before the event loop runs, and nothing of it may stay
  // above the main window.
  delete Instance().data();
  Instance() = nullptr;
}

std::unique_ptr<UserFilesWaitWindow> MakeUserFilesWaitWindow() { return std::make_unique<StartupWaitWindow>(); }

QWidget* ShownUserFilesWaitWidget() { return Instance().data(); }

}  // namespace hy
