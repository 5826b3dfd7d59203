/*
 * Lets the user gather chart files in a sorted list and merge them into one destination file. The
 * left list shows the files of folder_, and adding copies the selected ones to the merge list. Its
 * entries are bare names as long as they share merge_folder_, and full paths once a second folder
 * joins in; full_path_mode_ tells which, and ItemPath turns either form into a path. The
 * destination is held in destination_path_, while its label is for display. Merging and closing
 * both go through work_ so that they cannot overlap, and one window instance is reused from one
 * merge to the next.
 */
#include "halcyra/userfiles/ui/chart_merge_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QPointer>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/userfiles/file_merger.h"
#include "halcyra/userfiles/ui/folder_browser.h"
#include "halcyra/userfiles/user_file_commands.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Guarded: the window may go with a window it was given to.
QPointer<ChartMergeWindow>& Instance() {
  static QPointer<ChartMergeWindow> window;
  return window;
}

// folder_ is kept in this form so that a file name can be appended to it directly. An empty folder
// stays empty, since a slash would turn it into the root.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string Lower(const std::string& s) { return AsciiLower(s); }

}  // namespace

ChartMergeWindow::ChartMergeWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("MergeCharts");
  setWindowTitle("Chart Merge Utility");
  auto* outer = new QVBoxLayout(this);
  auto* top = new QFrame(this);
  top->setObjectName("frmTop");
  top->setFrameShape(QFrame::StyledPanel);
  auto* top_layout = new QVBoxLayout(top);
  auto* type = new QLabel("Merge Chart Files", top);
  type->setObjectName("FileType");
  QFont bold = type->font();
  bold.setBold(true);
  type->setFont(bold);
  file_path_ = new QLabel(top);
  file_path_->setObjectName("FilePath");
  file_path_->setWordWrap(true);
  file_text_ = new QLabel("(No description found)", top);
  file_text_->setObjectName("FileText");
  top_layout->addWidget(type);
  top_layout->addWidget(file_path_);
  top_layout->addWidget(file_text_);
  outer->addWidget(top);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  files_ = new QListWidget(this);
  files_->setObjectName("Files");
  files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  left->addWidget(files_, 3);
  folders_ = new FolderList(this);
  folders_->setObjectName("Dir1");
  // Starts hidden; the Folder button shows it, and it gets its path at that moment.
  folders_->hide();
  left->addWidget(folders_, 2);
  body->addLayout(left, 1);

  auto* panel = new QFrame(this);
  panel->setObjectName("picPanel");
  auto* buttons = new QVBoxLayout(panel);
  auto add = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(name);
    // In a QDialog, Enter presses an auto-default button. Turning that off keeps Enter from
    // starting a merge or closing the window by accident.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  add_ = add("AddButton", "&Add ->");
  remove_ = add("RemoveButton", "<- &Remove");
  set_destination_ = add("SetDestinationButton", "Set Destination");
  buttons->addSpacing(8);
  merge_ = add("OKButton", "&Merge");
  auto* cancel = add("CancelButton", "&Cancel");
  buttons->addStretch(1);
  auto* folder_row = new QHBoxLayout;
  folder_button_ = new QPushButton("&Folder", panel);
  folder_button_->setObjectName("btnDir");
  folder_button_->setAutoDefault(false);
  recent_ = new QToolButton(panel);
  recent_->setObjectName("MRUButton");
  recent_->setArrowType(Qt::DownArrow);
  recent_->setToolTip("Recently used folders");
  folder_row->addWidget(folder_button_, 1);
  folder_row->addWidget(recent_);
  buttons->addLayout(folder_row);
  body->addWidget(panel);

  auto* right = new QVBoxLayout;
  merge_list_ = new QListWidget(this);
  merge_list_->setObjectName("MergeList");
  merge_list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  right->addWidget(merge_list_, 1);
  auto* label = new QLabel("Destination File:", this);
  label->setObjectName("Label1");
  right->addWidget(label);
  destination_ = new QLabel(this);
  destination_->setObjectName("DestinationFileName");
  destination_->setWordWrap(true);
  destination_->setFrameShape(QFrame::StyledPanel);
  right->addWidget(destination_);
  body->addLayout(right, 1);
  outer->addLayout(body, 1);

  recent_menu_ = new QMenu(this);
  recent_menu_->setObjectName("mnuMRUList");

  connect(add_, &QPushButton::clicked, this, &ChartMergeWindow::AddSelected);
  connect(remove_, &QPushButton::clicked, this, &ChartMergeWindow::RemoveSelected);
  connect(set_destination_, &QPushButton::clicked, this, &ChartMergeWindow::SetDestinationFromSelection);
  // A merge lets events pass between files: a second Merge, Cancel or Escape meanwhile waits for
  // it (the merge closes the window when it ends, and nothing asked for meanwhile runs then).
  connect(merge_, &QPushButton::clicked, this, [this] { work_.Run([this] { Merge(); }, kMergeWork); });
  connect(cancel, &QPushButton::clicked, this, &ChartMergeWindow::reject);
  connect(folder_button_, &QPushButton::clicked, this, &ChartMergeWindow::ToggleFolderList);
  connect(recent_, &QToolButton::clicked, this, [this] {
    // Rebuilt on each click, as the recent folders may have changed since the last one.
    RebuildRecentMenu();
    recent_menu_->popup(folder_button_->mapToGlobal(QPoint(0, folder_button_->height())));
  });
  // Browsing the folder list only shows that folder's files; the recent folders are not touched.
  folders_->moved = [this](const std::string& folder) {
    // Sets folder_ directly, because ShowFolder would also set the path of the very list that
    // reports the move.
    folder_ = WithSlash(folder);
    RefreshFiles();
  };
  // Clicking in one list clears the other's selection, so one destination is meant at a time.
  connect(files_, &QListWidget::itemSelectionChanged, this, [this] {
    // Clearing the other list's selection makes it send this same signal. The guard lets that
    // nested call return at once, so it neither clears back nor updates the buttons halfway.
    if (selection_guard_) return;
    if (!files_->selectedItems().isEmpty()) {
      selection_guard_ = true;
      merge_list_->clearSelection();
      selection_guard_ = false;
      if (QListWidgetItem* item = files_->currentItem()) ShowDescription(folder_ + item->text().toStdString());
    }
    // Also reached when the selection has become empty, so that Add and Set Destination are
    // disabled again.
    UpdateMergeButtons();
  });
  connect(merge_list_, &QListWidget::itemSelectionChanged, this, [this] {
    if (selection_guard_) return;
    if (!merge_list_->selectedItems().isEmpty()) {
      selection_guard_ = true;
      files_->clearSelection();
      selection_guard_ = false;
      // The entry may be a bare name, so it goes through ItemPath to get a path that can be read.
      if (QListWidgetItem* item = merge_list_->currentItem()) ShowDescription(ItemPath(item->text().toStdString()));
    }
    UpdateMergeButtons();
  });
  connect(files_, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(); });
  // Enter in the file list adds, as a double click does, rather than choosing a file.
  files_->installEventFilter(this);

  FormMinMaxHook(this, 288, 427, 0, 0);
  // No smaller than 7400 by 6660 twips.
  setMinimumSize(7400 / kTwipsPerPixel, 6660 / kTwipsPerPixel);
  resize(720, 480);
  // Comes after the resize, which would otherwise overwrite a restored size.
  RestoreWindowPlacement(this, "MergeCharts", 0);
}

// Starts a new merge: the list is replaced by the destination itself as its one entry, shown by
// name. Merge later skips that entry. merge_folder_ is held without a slash at the end, except for
// the root, because AddSelected compares folders as plain text.
void ChartMergeWindow::SetDestination(const std::string& folder, const std::string& file_name) {
  merge_folder_ = TrimBlanks(folder);
  while (merge_folder_.size() > 1 && merge_folder_.back() == '/') merge_folder_.pop_back();
  destination_path_ = JoinPath(merge_folder_, TrimBlanks(file_name));
  full_path_mode_ = false;
  merge_list_->clear();
  merge_list_->addItem(Q(TrimBlanks(file_name)));
  destination_->setText(Q(TrimBlanks(file_name)));
  ShowFolder(merge_folder_);
}

// Makes a folder the current one and records it among the recent folders. A hidden folder list is
// left alone, as ToggleFolderList sets its path when it is shown.
void ChartMergeWindow::ShowFolder(const std::string& folder) {
  folder_ = WithSlash(folder);
  AddRecentFolder(folder_);
  RefreshFiles();
  if (!folders_->isHidden()) folders_->SetPath(folder_);
}

// Lists every readable file, whatever its kind, ordered without regard to case. The "*.*" is shown
// in the label and filters nothing. A folder that does not exist gives an empty list.
void ChartMergeWindow::RefreshFiles() {
  files_->clear();
  const QStringList names = QDir(Q(folder_)).entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  files_->addItems(names);
  files_->clearSelection();
  file_path_->setText(Q(folder_ + "*.*"));
  UpdateMergeButtons();
}

void ChartMergeWindow::ShowDescription(const std::string& path) {
  file_text_->setText(Q(path.empty() ? "(No description found)" : UserFileDescription(kFileKindCharts, path)));
}

// Works for entries in the form the list has now. Code that changes full_path_mode_ or
// merge_folder_ must change the entries' texts along with them, or the paths built here are wrong.
std::string ChartMergeWindow::ItemPath(const std::string& item) const {
  return full_path_mode_ ? item : JoinPath(merge_folder_, item);
}

// Gives the texts as shown, bare names or full paths; a caller needs ItemPath to reach the files.
std::vector<std::string> ChartMergeWindow::MergeItems() const {
  std::vector<std::string> items;
  for (int i = 0; i < merge_list_->count(); ++i) items.push_back(merge_list_->item(i)->text().toStdString());
  return items;
}

std::string ChartMergeWindow::DestinationShown() const { return destination_->text().toStdString(); }

// Needs the list to hold bare names and merge_folder_ to be still their common folder, so it must
// run before entries from another folder go in. The same folder is put before each name, which
// leaves the sorted order intact.
void ChartMergeWindow::ShowFullPaths() {
  for (int i = 0; i < merge_list_->count(); ++i) {
    QListWidgetItem* item = merge_list_->item(i);
    item->setText(Q(JoinPath(merge_folder_, item->text().toStdString())));
  }
  destination_->setText(Q(destination_path_));
  full_path_mode_ = true;
}

// The way back from full paths, tried after entries were removed. An emptied list also forgets its
// folder, so the next file added decides it anew.
void ChartMergeWindow::ShowNamesIfOneFolder() {
  if (merge_list_->count() == 0) {
    full_path_mode_ = false;
    merge_folder_.clear();
    return;
  }
  if (!full_path_mode_) return;
  const std::string first = FolderPart(merge_list_->item(0)->text().toStdString());
  for (int i = 1; i < merge_list_->count(); ++i) {
    // One entry from elsewhere is enough to keep full paths, since bare names would then be
    // ambiguous.
    if (FolderPart(merge_list_->item(i)->text().toStdString()) != first) return;
  }
  merge_folder_ = first;
  for (int i = 0; i < merge_list_->count(); ++i) {
    QListWidgetItem* item = merge_list_->item(i);
    item->setText(Q(FileNamePart(item->text().toStdString())));
  }
  // Shortens the label alone; destination_path_ keeps its folder, and it is what Merge writes to.
  destination_->setText(Q(FileNamePart(destination_path_)));
  full_path_mode_ = false;
}

void ChartMergeWindow::InsertSorted(const std::string& entry) {
  // Ascending by bytes, without duplicates.
  for (int i = 0; i < merge_list_->count(); ++i) {
    const std::string item = merge_list_->item(i)->text().toStdString();
    if (item == entry) return;
    // The list is sorted, so the first greater entry marks the place and no equal one can follow
    // it. Adding "B" to "A", "C" stops at row 1 and inserts there. The new entry must have the
    // same form, name or full path, as the rest.
    if (item > entry) {
      merge_list_->insertItem(i, Q(entry));
      return;
    }
  }
  merge_list_->addItem(Q(entry));
}

void ChartMergeWindow::AddSelected() {
  const QList<QListWidgetItem*> selected = files_->selectedItems();
  if (selected.isEmpty()) return;
  // folder_ ends in a slash and merge_folder_ does not, so the slash comes off before the two are
  // compared.
  std::string folder = folder_;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The first file added to an empty list sets the common folder.
  if (merge_list_->count() == 0 && !full_path_mode_) merge_folder_ = folder;
  // Must come before the entries are built, because their form depends on the mode. With A from
  // "/c" listed, adding B from "/d" first turns A into a full path, then adds B as one.
  if (folder != merge_folder_ && !full_path_mode_) ShowFullPaths();
  std::vector<std::string> entries;
  for (int i = 0; i < files_->count(); ++i) {
    if (!files_->item(i)->isSelected()) continue;
    const std::string name = files_->item(i)->text().toStdString();
    entries.push_back(full_path_mode_ ? JoinPath(folder, name) : name);
  }
  for (const std::string& e : entries) InsertSorted(e);
  UpdateMergeButtons();
}

void ChartMergeWindow::RemoveSelected() {
  // Runs backwards because taking out a row moves the later ones up. takeItem hands the item over
  // to the caller, hence the delete.
  for (int i = merge_list_->count() - 1; i >= 0; --i) {
    if (merge_list_->item(i)->isSelected()) delete merge_list_->takeItem(i);
  }
  ShowNamesIfOneFolder();
  UpdateMergeButtons();
}

// Takes exactly one selected file from the two lists together. A file from the left list can be
// the destination without being in the merge list.
void ChartMergeWindow::SetDestinationFromSelection() {
  const QList<QListWidgetItem*> files = files_->selectedItems();
  const QList<QListWidgetItem*> listed = merge_list_->selectedItems();
  if (files.size() + listed.size() != 1) return;
  if (files.size() == 1) {
    destination_path_ = folder_ + files.front()->text().toStdString();
    // The label follows the list's form, while destination_path_ is a full path in either case.
    destination_->setText(full_path_mode_ ? Q(destination_path_) : files.front()->text());
  } else {
    const std::string item = listed.front()->text().toStdString();
    destination_path_ = ItemPath(item);
    destination_->setText(Q(item));
  }
}

// Called after changes to a selection or to the merge list. Set Destination needs one selected
// file in total, so two in one list, or none in both, disable it.
void ChartMergeWindow::UpdateMergeButtons() {
  const int files = static_cast<int>(files_->selectedItems().size());
  const int listed = static_cast<int>(merge_list_->selectedItems().size());
  set_destination_->setEnabled(files + listed == 1);
  add_->setEnabled(files >= 1);
  remove_->setEnabled(listed >= 1);
  merge_->setEnabled(merge_list_->count() > 0);
}

void ChartMergeWindow::Merge() {
  const std::vector<std::string> items = MergeItems();
  const std::string destination = Lower(destination_path_);
  // With no entries, or with the destination as the single one, there is nothing to merge: the
  // window closes without a message.
  if (items.empty() || (items.size() == 1 && Lower(ItemPath(items.front())) == destination)) {
    CloseMergeWindow();
    return;
  }
  FileMerger merger;
  std::int64_t files_merged = 0, charts_added = 0;
  std::string not_merged;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (const std::string& item : items) {
    const std::string path = ItemPath(item);
    // The destination is not merged into itself and not counted. With A, B and C listed and A as
    // the destination, at most 2 files are reported as merged.
    if (Lower(path) == destination) continue;
    const MergeOutcome outcome = merger.MergeCharts(path, destination_path_, charts_added);
    if (outcome == MergeOutcome::kMerged) {
      ++files_merged;
    } else {
      // A file that fails does not stop the others; it is listed with its reason, and the message
      // then carries a warning icon.
      not_merged += "\r\n" + path + ": " + MergeOutcomeText(outcome);
    }
    QApplication::processEvents();
  }
  // Each override cursor needs its own restore, and it comes before the message so that the box
  // does not show the wait cursor.
  QApplication::restoreOverrideCursor();
  // Built before the window closes, because closing clears destination_path_.
  std::string text = "Merge finished.\r\n\r\n" + std::to_string(files_merged) + " files were merged into \"" +
                     destination_path_ + "\", bringing in " + std::to_string(charts_added) + " merged charts.";
  if (!not_merged.empty()) text += "\r\n\r\nThese files were not merged:" + not_merged;
  ShowMessage(text, not_merged.empty() ? kMbIconInformation : kMbIconExclamation, "Halcyra");
  CloseMergeWindow();
}

void ChartMergeWindow::ToggleFolderList() {
  // isHidden tells whether the list itself was hidden, even while the whole window is not on
  // screen; isVisible would be false in that case.
  folders_->setVisible(folders_->isHidden());
  if (!folders_->isHidden()) folders_->SetPath(folder_);
}

void ChartMergeWindow::RebuildRecentMenu() {
  recent_menu_->clear();
  QAction* standard = recent_menu_->addAction("&Default Charts Folder");
  standard->setObjectName("MRUStandard");
  connect(standard, &QAction::triggered, this, [this] { ShowFolder(FolderPath(kFolderCharts)); });
  recent_menu_->addSeparator();
  // A copy, and each action keeps its own folder text, so a chosen entry does not depend on the
  // settings list staying as it was.
  const std::vector<std::string> list = MainSettings().RecentFolders;
  for (std::size_t i = 0; i < list.size(); ++i) {
    QAction* a = recent_menu_->addAction(Q(std::to_string(i + 1) + " " + list[i]));
    a->setObjectName(QString("MRUFolder%1").arg(i + 1));
    const std::string folder = list[i];
    connect(a, &QAction::triggered, this, [this, folder, i] {
      if (QDir(Q(folder)).exists()) {
        ShowFolder(folder);
        return;
      }
      std::vector<std::string>& folders = MainSettings().RecentFolders;
      // A recent folder that no longer exists is dropped when chosen, though the last remaining
      // one is kept. The index is checked again because the list may have become shorter since the
      // menu was built.
      if (folders.size() > 1 && i < folders.size()) folders.erase(folders.begin() + static_cast<long>(i));
    });
  }
}

void ChartMergeWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window is reused after closing has emptied the merge list, so the buttons are worked out
  // afresh each time it appears.
  UpdateMergeButtons();
}

bool ChartMergeWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == files_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !files_->selectedItems().isEmpty()) {
      AddSelected();
      // Returning true keeps the key from the list. With nothing selected, Enter takes its usual
      // way.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ChartMergeWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click that reaches the window itself rereads the folder, which brings in files
  // created there meanwhile.
  RefreshFiles();
  QDialog::mouseDoubleClickEvent(event);
}

// The common end of a merge and of a cancel. It calls QDialog::reject directly, since the window's
// own reject would lead back here through work_. The list, folder and mode are reset because the
// same window is shown again next time.
void ChartMergeWindow::CloseMergeWindow() {
  work_.Forget();
  SaveWindowPlacement(this, "MergeCharts");
  merge_list_->clear();
  merge_folder_.clear();
  destination_path_.clear();
  full_path_mode_ = false;
  QDialog::reject();
}

// Cancel, Escape and the title bar's close button all arrive here, so none of them can close the
// window in the middle of a merge.
void ChartMergeWindow::reject() {
  work_.Run([this] { CloseMergeWindow(); }, kCloseWork);
}

ChartMergeWindow& ChartMergeWindowInstance() {
  // The pointer is empty before the first use and again after the window was destroyed, so a new
  // window is made in both cases and its release is registered along with it.
  if (!Instance()) {
    Instance() = new ChartMergeWindow(nullptr);
    ReleaseWithRun(DestroyChartMergeWindow);
  }
  return *Instance();
}

void DestroyChartMergeWindow() {
  // Deleting a null pointer does nothing, so this may be called when no window exists.
  delete Instance().data();
  Instance() = nullptr;
}

}  // namespace hy
