// The folder-creation wait window: labels for the folder and file, a progress bar, centred on the
// screen and kept above other windows while the folders are made and filled.
#include "halcyra/userfiles/ui/user_files_wait_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace hy {
namespace {

// Shows the progress of the start-up's folder work in a widget built by whichever comes first, the
// folder set-up or a message. Caption and step calls do nothing while there is no widget. This one
// pointer, shared by the file, names the widget last shown; being a QPointer it turns null when
// that widget is deleted, so the tests' accessor never returns a dead one.
QPointer<QWidget>& Shown() {
  static QPointer<QWidget> shown;
  return shown;
}

class WaitWindow final : public UserFilesWaitWindow {
 public:
  ~WaitWindow() override { delete widget_.data(); }

  void InitForFolderCreation(const std::string& folder_label) override {
    Make();
    // The casts give the list a single element type, which labels and a progress bar together
    // would not have. Showing them again undoes an earlier HideProgress on the same widget.
    for (QWidget* w : {static_cast<QWidget*>(folder_desc_), static_cast<QWidget*>(folder_),
                       static_cast<QWidget*>(file_desc_), static_cast<QWidget*>(file_),
                       static_cast<QWidget*>(bar_)})
      w->setVisible(true);
    bar_->setRange(0, 14);  // the user-files subfolders
    bar_->setValue(0);
    folder_->setText(QString::fromStdString(folder_label));
    Centre();
    widget_->show();
    widget_->raise();
    Shown() = widget_;
    Flush();
  }
  void SetFolderCaption(const std::string& text) override {
    if (!widget_) return;
    folder_->setText(QString::fromStdString(text));
    Flush();
  }
  void SetFileCaption(const std::string& text) override {
    if (!widget_) return;
    file_->setText(QString::fromStdString(text));
    Flush();
  }
  void StepProgress() override {
    if (!widget_) return;
    // Held at the maximum: at 14 of 14 a further step stays at 14.
    bar_->setValue(std::min(bar_->maximum(), bar_->value() + 1));
    Flush();
  }
  void HideProgress() override {
    if (!widget_) return;
    for (QWidget* w : {static_cast<QWidget*>(folder_desc_), static_cast<QWidget*>(folder_),
                       static_cast<QWidget*>(file_desc_), static_cast<QWidget*>(file_),
                       static_cast<QWidget*>(bar_)})
      w->setVisible(false);
  }
  void ShowMessageCentred(const std::string& text) override {
    Make();
    message_->setText(QString::fromStdString(text));
    message_->setVisible(true);
    // Centred again because the new text, or rows hidden by HideProgress, can change the window's
    // size.
    Centre();
    widget_->show();
    Shown() = widget_;
    Flush();
  }
  void Close() override {
    // Deleting the widget nulls widget_, so a later call that needs the window builds a new one.
    delete widget_.data();
    Shown() = nullptr;
  }

 private:
  void Make() {
    if (widget_) return;
    // It has no parent, so this class must delete it; the labels and bar are its children and go
    // with it.
    widget_ = new QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    widget_->setObjectName("frmHYUFWait");
    widget_->setWindowTitle("Wait...");
    auto* layout = new QVBoxLayout(widget_);
    auto* please = new QLabel("Please wait until this process is completed.", widget_);
    message_ = new QLabel(widget_);
    message_->setObjectName("lblMessage");
    // Hidden explicitly, as showing the window would otherwise show this empty label too.
    message_->setVisible(false);
    folder_desc_ = new QLabel("Folder:", widget_);
    folder_ = new QLabel("Folder", widget_);
    folder_->setObjectName("lblFolder");
    file_desc_ = new QLabel("File:", widget_);
    file_ = new QLabel("File", widget_);
    file_->setObjectName("lblFile");
    bar_ = new QProgressBar(widget_);
    bar_->setObjectName("pbWait");
    for (QWidget* w : {static_cast<QWidget*>(please), static_cast<QWidget*>(message_),
                       static_cast<QWidget*>(folder_desc_), static_cast<QWidget*>(folder_),
                       static_cast<QWidget*>(file_desc_), static_cast<QWidget*>(file_),
                       static_cast<QWidget*>(bar_)})
      layout->addWidget(w);
    widget_->setMinimumWidth(360);
  }
  void Centre() {
    // The size must be settled first, as the position depends on it. On a free area of 1920 by
    // 1040 at the origin, a 360 by 120 window goes to 780, 460.
    widget_->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      widget_->move(area.x() + (area.width() - widget_->width()) / 2,
                    area.y() + (area.height() - widget_->height()) / 2);
    }
  }
  // The folder work runs on the window thread before the event loop: the new captions are painted
  // now rather than when the work is over.
  void Flush() {
    if (widget_ && widget_->isVisible()) widget_->repaint();
  }

  // The raw pointers below are valid only while this one is non-null, which is why the caption and
  // progress methods test it first.
  QPointer<QWidget> widget_;
  QLabel *message_ = nullptr, *folder_desc_ = nullptr, *folder_ = nullptr, *file_desc_ = nullptr,
         *file_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

}  // namespace

std::unique_ptr<UserFilesWaitWindow> MakeUserFilesWaitWindow() { return std::make_unique<WaitWindow>(); }

QWidget* ShownUserFilesWaitWidget() { return Shown().data(); }

}  // namespace hy
