#include "halcyra/subsidiary/ui/return_select_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "halcyra/calc/time_searches.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

namespace {
QPointer<ReturnSelectWindow>& Instance() {
  static QPointer<ReturnSelectWindow> window;
  return window;
}
}  // namespace

ReturnSelectWindow::ReturnSelectWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("ReturnSelect");
  setWindowTitle("Return Selection");
  auto* layout = new QVBoxLayout(this);
  label_ret_ = new QLabel(this);
  label_ret_->setObjectName("LabelRet");
  label_ret_->setAlignment(Qt::AlignCenter);
  // A heading longer than the window is wide takes more lines, never more width.
  label_ret_->setWordWrap(true);
  label_prompt_ = new QLabel("Select which chart/s to calculate", this);
  label_prompt_->setObjectName("LabelPrompt");
  list_ = new QListWidget(this);
  list_->setObjectName("ReturnList");
  // A plain click takes one line, Ctrl or Shift with the mouse several.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->installEventFilter(this);
  multi_select_ = new QLabel("Ctrl + Mouse for multiple selections", this);
  multi_select_->setObjectName("lblMultiSelect");
  multi_select_->hide();
  list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance("30 Sep 2026        Retrograde") + 40);
  // Six lines at the designed size; a taller window gives the list the rest.
  list_->setMinimumHeight(6 * list_->fontMetrics().height() * 5 / 4 + 2 * list_->frameWidth() + 4);
  // The buttons sit on a panel at the bottom, in a sunken bevel.
  auto* panel = new QWidget(this);
  panel->setObjectName("picPanel");
  panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* buttons = new QHBoxLayout(panel);
  buttons->setContentsMargins(4, 4, 4, 4);
  ok_ = new QPushButton("&OK", panel);
  ok_->setObjectName("OKButton");
  ok_->setDefault(true);
  cancel_ = new QPushButton("&Cancel", panel);
  cancel_->setObjectName("CancelButton");
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addWidget(label_ret_);
  layout->addWidget(label_prompt_);
  layout->addWidget(list_, 1);
  layout->addWidget(multi_select_);
  layout->addWidget(panel);
  // The labels keep their places when hidden, so that nothing moves between the progress and the
  // choice: the list above the panel, the panel at the bottom.
  for (QWidget* w : {static_cast<QWidget*>(label_ret_), static_cast<QWidget*>(label_prompt_),
                     static_cast<QWidget*>(multi_select_)}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  KeepControlBevels(this, {panel});
  connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel_, &QPushButton::clicked, this, &ReturnSelectWindow::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    if (choosing_) accept();
  });
  connect(list_, &QListWidget::itemClicked, this, [this] {
    // Outside a choice the list acts as a single-selection list.
    if (choosing_ || list_->selectedItems().size() <= 1) return;
    for (QListWidgetItem* item : list_->selectedItems())
      if (item != list_->currentItem()) item->setSelected(false);
  });
  label_ret_->setText("Calculating Return 1 of 1\nPlease Wait...");
  design_size_ = sizeHint();
  label_ret_->clear();
  HoldWidth();
  resize(design_size_);
}

void ReturnSelectWindow::HoldWidth() {
  // One width whatever it shows: longer lines scroll inside the list. Never lower than designed,
  // and as high as the user drags it up to the screen's height.
  FormMinMaxHook(this, design_size_.width(), design_size_.height(), design_size_.width(), 0);
}

// Cancel, Escape and closing the window: a running search stops at its next check; a choice is
// refused.
void ReturnSelectWindow::reject() {
  CancelRequested() = true;
  if (choosing_) QDialog::reject();
  else hide();
}

bool ReturnSelectWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress && choosing_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list_->currentItem()) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

int ReturnSelectWindow::RunChoice() {
  multi_select_->show();
  list_->setFocus(Qt::OtherFocusReason);
  choosing_ = true;
  const int result = Runner() ? Runner()(*this) : exec();
  choosing_ = false;
  multi_select_->hide();
  return result;
}

void ReturnSelectWindow::hideEvent(QHideEvent* event) {
  progress_caption_ = "Return Selection";
  QDialog::hideEvent(event);
}

void ReturnSelectWindow::Begin(const std::string& caption) {
  progress_caption_ = QString::fromStdString(caption);
  setWindowTitle(progress_caption_);
  list_->clear();
}

void ReturnSelectWindow::ShowProgress(const std::string& text) {
  setWindowTitle(progress_caption_);
  label_ret_->setText(QString::fromStdString(text));
  label_ret_->show();
  label_prompt_->hide();
  ok_->setEnabled(false);
  setModal(false);
  show();
  QApplication::processEvents();
}

std::function<int(ReturnSelectWindow&)>& ReturnSelectWindow::Runner() {
  static std::function<int(ReturnSelectWindow&)> runner;
  return runner;
}

bool ReturnSelectWindow::ChooseFromList(const std::string& caption, const std::string& heading,
                                        const std::vector<std::string>& lines, int proposed, std::vector<int>& chosen) {
  hide();
  setWindowTitle(QString::fromStdString(caption));
  list_->clear();
  for (const std::string& line : lines) list_->addItem(QString::fromStdString(line));
  if (proposed >= 0 && proposed < list_->count()) {
    list_->setCurrentRow(proposed);
    list_->item(proposed)->setSelected(true);
  }
  label_ret_->setText(QString::fromStdString(heading));
  label_ret_->setVisible(!heading.empty());
  label_prompt_->setText("Select which chart/s to calculate");
  label_prompt_->show();
  list_->show();
  ok_->setEnabled(true);
  // The height the user gave the window stays.
  HoldWidth();
  BeepIfEnabled();
  const int result = RunChoice();
  CancelRequested() = false;
  // The window as its other users expect it.
  progress_caption_ = "Return Selection";
  setWindowTitle(progress_caption_);
  if (result != QDialog::Accepted) return false;
  chosen.clear();
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) chosen.push_back(i);
  return true;
}

bool ReturnSelectWindow::Choose(const std::vector<std::string>& lines, std::vector<int>& chosen) {
  list_->clear();
  for (const std::string& line : lines) list_->addItem(QString::fromStdString(line));
  if (list_->count() > 0) {
    list_->setCurrentRow(0);
    list_->item(0)->setSelected(true);
  }
  hide();
  label_ret_->hide();
  label_prompt_->show();
  list_->show();
  ok_->setEnabled(true);
  HoldWidth();
  BeepIfEnabled();
  const int result = RunChoice();
  if (result != QDialog::Accepted) return false;
  chosen.clear();
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) chosen.push_back(i);
  return true;
}

namespace {
// Made on first use, over the given window or the active one, and kept for the run.
ReturnSelectWindow& WindowFor(QWidget* parent) {
  if (!Instance()) {
    Instance() = new ReturnSelectWindow(parent ? parent : QApplication::activeWindow());
    ReleaseWithRun([] { delete Instance().data(); });
  }
  return *Instance();
}
}  // namespace

void InstallReturnSelectWindow(QWidget* parent) {
  ReturnSearchHooks& hooks = ReturnWindowHooks();
  hooks.progress = [parent](const std::string& text) {
    WindowFor(parent).ShowProgress(text);
  };
  hooks.hide = [] {
    if (Instance()) Instance()->hide();
  };
  hooks.begin = [parent](const std::string& caption) { WindowFor(parent).Begin(caption); };
  hooks.choose_list = [parent](const ChoiceListRequest& request, std::vector<int>& chosen) {
    return WindowFor(parent).ChooseFromList(request.caption, request.heading, request.lines, request.proposed, chosen);
  };
  hooks.choose = [parent](const std::vector<std::string>& lines, std::vector<int>& chosen) {
    return WindowFor(parent).Choose(lines, chosen);
  };
}

ReturnSelectWindow* ReturnSelectInstance() { return Instance(); }

}  // namespace hy
