#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QPointer>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "halcyra/program/main_settings.h"
#include "halcyra/aspects/ui/aspect_set_editor.h"
#include "halcyra/aspects/ui/extra_point_editor.h"
#include "halcyra/aspects/ui/selection_file_chooser.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pagedraw/wheel_preview.h"
#include "halcyra/userfiles/apply_user_file.h"
#include "halcyra/userfiles/ui/chart_merge_window.h"
#include "halcyra/userfiles/ui/colour_editor.h"
#include "halcyra/userfiles/ui/export_window.h"
#include "halcyra/userfiles/ui/folder_browser.h"
#include "halcyra/userfiles/ui/new_file_dialog.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/userfiles/user_file_commands.h"
#include "halcyra/wheel/colour_files.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Guarded: the window may go with a window it was given to.
QPointer<FileManagerDialog>& Instance() {
  static QPointer<FileManagerDialog> dialog;
  return dialog;
}

FileNameAsker& Asker() {
  static FileNameAsker asker;
  return asker;
}

std::map<int, UserFileCreator>& Creators() {
  static std::map<int, UserFileCreator> creators;
  return creators;
}

std::map<int, UserFileEditor>& Editors() {
  static std::map<int, UserFileEditor> editors;
  return editors;
}

// Extra-point selections (sub-kinds 5 to 7) have an editor of their own, registered under this key.
constexpr int kExtraPointEditorKey = 1000;

int EditorKey(int kind, int sub_kind) {
  return kind == kFileKindPoints && sub_kind >= 5 && sub_kind <= 7 ? kExtraPointEditorKey : kind;
}

// The save dialog of Copy and Rename: any folder; first the file's own extension, then all files.
bool AskTarget(QWidget* parent, const std::string& title, const std::string& extension, std::string& path,
               bool& own_filter) {
  own_filter = true;
  if (Asker()) return Asker()(parent, title, path, own_filter);
  const QString own = QString("*%1 (*%1)").arg(Q(extension));
  const QString all = "*.* (*)";
  QFileDialog dialog(parent, Q(title), Q(FolderPart(path)), extension.empty() ? all : own + ";;" + all);
  dialog.setObjectName("CopyRenameDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The overwrite question is the window's own, asked after the name checks.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setOption(QFileDialog::DontResolveSymlinks, true);
  dialog.selectFile(Q(FileNamePart(path)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().constFirst().toStdString();
  own_filter = !extension.empty() && dialog.selectedNameFilter() == own;
  return true;
}

int Kind() { return CurrentFile().kind; }

// The preview's width at the last close, while the window is being built (0 otherwise).
int& RestoredPreviewSide() {
  static int side = 0;
  return side;
}
int SubKind() { return CurrentFile().sub_kind; }

// The kind's extension(s) from the pattern ("*.pts;*.HYcht").
QStringList PatternList(const std::string& pattern) { return Q(pattern).split(';', Qt::SkipEmptyParts); }

}  // namespace

FileManagerDialog::FileManagerDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FileManager");
  setWindowTitle("File Management");
  auto* outer = new QVBoxLayout(this);
  auto* top = new QFrame(this);
  top->setObjectName("frmTop");
  top->setFrameShape(QFrame::StyledPanel);
  auto* top_layout = new QVBoxLayout(top);
  file_type_ = new QLabel("File Type", top);
  file_type_->setObjectName("FileType");
  QFont bold = file_type_->font();
  bold.setBold(true);
  file_type_->setFont(bold);
  file_path_ = new QLabel(top);
  file_path_->setObjectName("FilePath");
  file_text_ = new QLabel(top);
  file_text_->setObjectName("FileText");
  for (QLabel* l : {file_path_, file_text_}) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  file_path_->setWordWrap(true);
  top_layout->addWidget(file_type_);
  top_layout->addWidget(file_path_);
  top_layout->addWidget(file_text_);
  outer->addWidget(top);
  top_ = top;

  auto* body = new QHBoxLayout;
  body_ = body;
  preview_ = new QLabel(this);
  preview_->setObjectName("picPreview");
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  preview_->setFrameShadow(QFrame::Sunken);
  preview_->setMinimumHeight(120);
  preview_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  preview_->hide();
  body->addWidget(preview_);
  files_ = new QListWidget(this);
  files_->setObjectName("Files");
  files_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* lists = new QVBoxLayout;
  lists->addWidget(files_, 3);
  // The folder list of the chart kinds, under the files.
  folders_ = new FolderList(this);
  folders_->setObjectName("Dir1");
  folders_->hide();
  // Browsing the folder list only shows that folder's files; a folder joins the recent folders when
  // the dialog is next activated on it, or when it is chosen from the recent-folders menu.
  folders_->moved = [this](const std::string& folder) {
    SetFolder(folder);
    Refresh();
  };
  lists->addWidget(folders_, 2);
  body->addLayout(lists, 2);

  auto* panel = new QFrame(this);
  panel->setObjectName("picPanel");
  panel->setFrameShape(QFrame::StyledPanel);
  auto* buttons = new QVBoxLayout(panel);
  auto add = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  select_ = add("OKButton", "&Select");
  select_->setDefault(true);
  edit_ = add("EditButton", "&Edit...");
  copy_ = add("CopyButton", "Co&py...");
  rename_ = add("RenameButton", "&Rename...");
  delete_ = add("DeleteButton", "&Delete...");
  create_ = add("CreateButton", "Cre&ate...");
  buttons->addSpacing(8);
  cancel_ = add("CancelButton", "&Cancel");
  buttons->addStretch(1);
  auto* folder_row = new QHBoxLayout;
  folder_button_ = new QPushButton("&Folder", panel);
  folder_button_->setObjectName("btnDir");
  folder_button_->setAutoDefault(false);
  folder_button_->setToolTip("Choose another folder");
  recent_ = new QToolButton(panel);
  recent_->setObjectName("MRUButton");
  recent_->setArrowType(Qt::DownArrow);
  recent_->setToolTip("Recently used folders");
  folder_row->addWidget(folder_button_, 1);
  folder_row->addWidget(recent_);
  buttons->addLayout(folder_row);
  body->addWidget(panel);
  outer->addLayout(body, 1);

  recent_menu_ = new QMenu(this);
  recent_menu_->setObjectName("mnuMRUList");

  connect(select_, &QPushButton::clicked, this, &FileManagerDialog::SelectFile);
  connect(edit_, &QPushButton::clicked, this, &FileManagerDialog::EditFile);
  connect(copy_, &QPushButton::clicked, this, [this] { CopyOrRename(true); });
  connect(rename_, &QPushButton::clicked, this, [this] { CopyOrRename(false); });
  connect(delete_, &QPushButton::clicked, this, &FileManagerDialog::DeleteFile);
  connect(create_, &QPushButton::clicked, this, &FileManagerDialog::CreateFile);
  connect(cancel_, &QPushButton::clicked, this, &FileManagerDialog::reject);
  connect(files_, &QListWidget::currentRowChanged, this, [this] { ShowDescription(); });
  connect(files_, &QListWidget::itemDoubleClicked, this, [this] { SelectFile(); });
  connect(folder_button_, &QPushButton::clicked, this, &FileManagerDialog::ToggleFolderList);
  connect(recent_, &QToolButton::clicked, this, [this] {
    RebuildRecentFolderMenu();
    recent_menu_->popup(folder_button_->mapToGlobal(QPoint(0, folder_button_->height())));
  });

  FormMinMaxHook(this, 288, 427, 0, 0);
  resize(560, 430);
  RestoreWindowPlacement(this, "FileManager", 0);
  // The placement was saved with the preview as it was then: the preview comes back in that state,
  // the window where it was.
  // It comes back as wide as it was, so that hiding it takes off what showing it added.
  RestoredPreviewSide() = static_cast<int>(ReadFormNumber("FileManager", "PreviewWidth", "", 0));
  ShowDesignPreview(ReadFormNumber("FileManager", "PreviewOn", "", 0) != 0, false);
  RestoredPreviewSide() = 0;
  if (PreviewShown()) {
    width_without_preview_ = static_cast<int>(ReadFormNumber("FileManager", "WidthWithoutPreview", "", 0));
  }
}

void FileManagerDialog::SetFileTypeCaption(const std::string& description) { file_type_->setText(Q(description)); }

void FileManagerDialog::SetFolder(const std::string& folder) {
  folder_ = folder;
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

void FileManagerDialog::SetPattern(const std::string& pattern) {
  pattern_ = pattern;
  Refresh();
}

std::vector<std::string> FileManagerDialog::FileNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < files_->count(); ++i) names.push_back(files_->item(i)->text().toStdString());
  return names;
}

int FileManagerDialog::SelectedIndex() const { return files_->currentRow(); }

void FileManagerDialog::SetSelectedIndex(int index) {
  files_->setCurrentRow(index);
  if (QListWidgetItem* item = files_->currentItem()) files_->scrollToItem(item);
  ShowDescription();
}

std::string FileManagerDialog::SelectedEntry() const {
  const QListWidgetItem* item = files_->currentItem();
  return item ? item->text().toStdString() : std::string();
}

// isHidden, not isVisible: the state holds while the window itself is hidden between openings.
bool FileManagerDialog::PreviewShown() const { return !preview_->isHidden(); }

void FileManagerDialog::ShowModal() {
  // Kept for the run and opened from many windows: it belongs to the one it is opened from while it
  // runs, and to none afterwards, so that closing that window never takes it along.
  BelongTo(*this, OpeningWindow(this));
  Refresh();
  exec();
  BelongTo(*this, nullptr);
}

void FileManagerDialog::Refresh() {
  const int kind = Kind();
  const int row = files_->currentRow();
  QDir dir(Q(folder_));
  const QStringList names =
      dir.entryList(PatternList(pattern_), QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  {
    // The chosen file is described once, at the end, not at each step of listing the files again.
    const QSignalBlocker quiet(files_);
    files_->clear();
    files_->addItems(names);
    if (files_->count() > 0) files_->setCurrentRow(row >= 0 && row < files_->count() ? row : 0);
  }
  std::string shown = folder_;
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  file_path_->setText(Q(shown + "/" + pattern_));
  const bool any = files_->count() > 0;
  const bool has_editor = HasUserFileEditor(kind, SubKind());
  select_->setEnabled(any);
  edit_->setEnabled(any && has_editor);
  copy_->setEnabled(any);
  rename_->setEnabled(any);
  delete_->setEnabled(any);
  // New designs and page layouts are made by their own editors, offered beside a folder that holds
  // some; interpretation files are compiled elsewhere and extra bodies come from outside.
  const bool own_creator = Creators().count(kind) != 0 && static_cast<bool>(Creators()[kind]);
  const bool design = kind == kFileKindWheel || kind == kFileKindDial || kind == kFileKindPage;
  const bool creatable = kind != kFileKindInterpretations && kind != kFileKindExtraBodies &&
                         (design ? any && own_creator : true);
  create_->setEnabled(creatable);
  edit_->setText(kind == kFileKindCharts ? "&Merge..." : "&Edit...");
  const bool folders = kind == kFileKindCharts || kind == kFileKindChartDialogs;
  folder_button_->setEnabled(folders);
  recent_->setEnabled(folders);
  ShowFolderLists();
  ShowDesignPreview(kind == kFileKindWheel || kind == kFileKindDial, true);
  ShowDescription();
}

void FileManagerDialog::ShowDesignPreview(bool show, bool adjust_window) {
  if (show == PreviewShown()) return;
  const QRect g = geometry();
  const int gap = std::max(0, body_->spacing());
  if (show) {
    // A square as high as the row below the top frame, and no wider than the screen leaves room
    // for. Its width does not change until it is hidden, so that hiding takes off what showing added.
    const QMargins m = layout()->contentsMargins();
    int side = g.height() - m.top() - m.bottom() - std::max(0, layout()->spacing()) - TopFrameHeight();
    if (adjust_window) side = std::min(side, maximumWidth() - g.width() - gap);
    side = std::max(side, preview_->minimumHeight());
    if (!adjust_window && RestoredPreviewSide() > 0) side = RestoredPreviewSide();
    preview_->setFixedWidth(side);
    preview_->show();
    const int grow = side + gap;
    width_without_preview_ = adjust_window ? g.width() : 0;
    if (adjust_window) setGeometry(g.x() - grow / 2, g.y(), g.width() + grow, g.height());
  } else {
    // The preview's own width as set when it was shown: its laid-out width may not have caught up.
    int shrink = preview_->maximumWidth() + gap;
    if (width_without_preview_ > 0 && g.width() - width_without_preview_ < shrink) {
      shrink = std::max(0, g.width() - width_without_preview_);
    }
    width_without_preview_ = 0;
    preview_->hide();
    if (adjust_window) setGeometry(g.x() + shrink / 2, g.y(), std::max(minimumWidth(), g.width() - shrink), g.height());
  }
}

int FileManagerDialog::TopFrameHeight() const {
  // Taken from the fonts and the layout, not from the labels' texts: the window is built with them
  // empty and shown with them filled, and the preview restored at load must be as wide as the one
  // added when it was shown, or every restart would take some width off the window.
  const QMargins m = top_->layout()->contentsMargins();
  const int spacing = std::max(0, top_->layout()->spacing());
  return m.top() + m.bottom() + 2 * top_->frameWidth() + 2 * spacing + QFontMetrics(file_type_->font()).height() +
         QFontMetrics(file_path_->font()).height() + QFontMetrics(file_text_->font()).height();
}

void FileManagerDialog::ShowDescription() {
  const std::string entry = SelectedEntry();
  if (entry.empty()) {
    file_text_->setText("(No description found)");
    preview_->clear();
    preview_key_.clear();
    return;
  }
  const int kind = Kind();
  file_text_->setText(Q(UserFileDescription(kind, folder_ + entry)));
  if ((kind == kFileKindWheel || kind == kFileKindDial) && PreviewShown()) {
    // The design in miniature with the current chart in each of its places.
    const int charts = std::clamp(entry.back() - '0', 1, 5);
    const int slot = CurrentChart();
    const int side = std::max(120, std::min(preview_->width(), preview_->height()) - 8);
    if (!IsValidSlot(slot) || ChartTable(slot).ChartId <= 0) {
      preview_->setText("No chart to show\nin the design");
      preview_key_.clear();
      return;
    }
    // Coming back to the window (after the message about a design that cannot be read, among
    // others) lists the files again; the picture stands unless what it shows has changed, so a
    // damaged design is reported once and not again on every return.
    const QFileInfo info(Q(folder_ + entry));
    const std::string key = std::to_string(kind) + "|" + folder_ + entry + "|" +
                            std::to_string(info.lastModified().toMSecsSinceEpoch()) + "|" +
                            std::to_string(info.size()) + "|" + std::to_string(ChartTable(slot).ChartId);
    if (key == preview_key_) return;
    preview_key_ = key;
    const std::string base = entry.substr(0, entry.rfind('.'));
    int& wheel_type = ChartViewWheelType();
    const int keep = wheel_type;
    wheel_type = kind == kFileKindDial ? 1 : 0;
    const qreal dpr = devicePixelRatioF();
    QImage image = DrawPagePreviewForFile(static_cast<int>(side * dpr), static_cast<int>(side * dpr),
                                          std::vector<int>(static_cast<std::size_t>(charts), slot), base,
                                          kind == kFileKindDial);
    wheel_type = keep;
    image.setDevicePixelRatio(dpr);
    preview_->setPixmap(QPixmap::fromImage(image));
  }
}

void FileManagerDialog::SelectFile() {
  const std::string entry = SelectedEntry();
  if (entry.empty()) return;
  const int kind = Kind();
  const std::string path = folder_ + entry;
  ApplyChosenUserFile(kind, SubKind(), folder_, entry);
  if (kind == kFileKindCharts) {
    // The chart database lists the chosen file, from whatever folder it came.
    ChartDB().ListChosenFile(path);
  }
  accept();
  SavePlacement();
  if (kind == kFileKindCharts && !ChartDB().isVisible()) ChartDB().Launch(0, 0);
}

void FileManagerDialog::SavePlacement() const {
  SaveWindowPlacement(this, "FileManager");
  SaveFormNumber("FileManager", "PreviewOn", PreviewShown() ? -1 : 0);
  SaveFormNumber("FileManager", "PreviewWidth", PreviewShown() ? preview_->maximumWidth() : 0);
  SaveFormNumber("FileManager", "WidthWithoutPreview", PreviewShown() ? width_without_preview_ : 0);
}

void FileManagerDialog::ToggleFolderList() {
  folder_lists_shown_ = !folder_lists_shown_;
  ShowFolderLists();
}

bool FileManagerDialog::FolderListShown() const { return !folders_->isHidden(); }

void FileManagerDialog::ShowFolderLists() {
  const bool show = folder_lists_shown_ && folder_button_->isEnabled();
  folders_->setVisible(show);
  if (show) folders_->SetPath(folder_);
}

void FileManagerDialog::reject() {
  if (NewFileDialogExists()) NewFileWindow().hide();
  SavePlacement();
  QDialog::reject();
}

void FileManagerDialog::EditFile() {
  const std::string entry = TrimBlanks(SelectedEntry());
  if (entry.empty()) return;
  OpenUserFileEditor(this, Kind(), SubKind(), folder_, entry);
  // An editor that saved under another name has selected that file; it stays selected.
  const std::string now = TrimBlanks(SelectedEntry());
  Refresh();
  SelectFileInList(*this, now.empty() ? entry : now, "");
  // An editor that closed right after a message of its own (the merge's report) can leave no window
  // active; the keys come back here.
  if (isVisible() && !isActiveWindow()) activateWindow();
}

void FileManagerDialog::CopyOrRename(bool copy) {
  const std::string entry = TrimBlanks(SelectedEntry());
  if (entry.empty()) return;
  const std::size_t dot = entry.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : entry.substr(dot);
  CurrentFile().extension = extension;
  const std::string source = folder_ + entry;
  std::string chosen = source;
  std::string target;
  bool same_file = false;
  for (;;) {
    bool own_filter = true;
    if (!AskTarget(this, copy ? "Copy File to..." : "Rename File to...", extension, chosen, own_filter)) return;
    switch (CheckTargetPath(chosen, extension, own_filter, 80, target)) {
      case TargetName::kBlank: return;
      case TargetName::kTooLong:
        ShowMessage("The requested filename is too long. You may only use up to 80 characters plus the file extension.",
                    kMbIconStop, "Halcyra");
        continue;
      case TargetName::kOk: break;
    }
    if (target == source) return;  // the file itself: nothing to do
    // The same file under another form of its name (letter case) is only renamed, never asked about.
    same_file = QFileInfo(Q(target)).exists() && QFileInfo(Q(target)) == QFileInfo(Q(source));
    if (!same_file && QFileInfo::exists(Q(target)) &&
        ShowMessage("The requested filename already exists. Are you sure you want to overwrite it?",
                    kMbOkCancel | kMbIconQuestion, "Halcyra") != kIdOk) {
      continue;
    }
    break;
  }
  std::string error;
  if (!CopyOrRenameWithComments(copy, Kind(), source, target, error)) {
    ShowMessage(error, kMbIconStop, "Halcyra");
    Refresh();
    return;
  }
  // The file renamed to another letter case of its name is the same file: where it was in use, it
  // stays in use under the name it has now.
  const std::string new_entry = FileNamePart(target);
  if (!copy && FolderPart(target) + "/" == folder_ && QString::compare(Q(new_entry), Q(entry), Qt::CaseInsensitive) == 0) {
    auto base_of = [](const std::string& name) { return name.substr(0, name.rfind('.')); };
    FollowRenamedUserFile(Kind(), folder_, base_of(entry), base_of(new_entry));
  }
  Refresh();
  SelectFileInList(*this, new_entry, "");
}

void FileManagerDialog::DeleteFile() {
  const std::string entry = TrimBlanks(SelectedEntry());
  if (entry.empty()) return;
  if (ShowMessage("Permanently delete the following file?\n\n" + entry, kMbOkCancel | kMbIconQuestion,
                  "Confirm Deletion") != kIdOk) {
    return;
  }
  std::string error;
  if (!DeleteUserFile(Kind(), folder_ + entry, error)) {
    ShowMessage(error, kMbIconExclamation, "Halcyra");
    return;
  }
  Refresh();
  if (files_->count() > 0) SetSelectedIndex(0);
}

void FileManagerDialog::CreateFile() {
  auto own = Creators().find(Kind());
  if (own != Creators().end() && own->second) {
    own->second(this);
    return;
  }
  NewFileDialog& dialog = NewFileWindow();
  dialog.Prepare(this);
  BelongTo(dialog, this);
  dialog.exec();
  BelongTo(dialog, nullptr);
  Refresh();
  if (!dialog.CreatedEntry().empty()) SelectFileInList(*this, dialog.CreatedEntry(), "");
}

void FileManagerDialog::RebuildRecentFolderMenu() {
  recent_menu_->clear();
  QAction* standard = recent_menu_->addAction("&Default Charts Folder");
  standard->setObjectName("MRUStandard");
  connect(standard, &QAction::triggered, this, &FileManagerDialog::DefaultChartsFolder);
  recent_menu_->addSeparator();
  const std::vector<std::string>& list = MainSettings().RecentFolders;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // "Points & Colors" shows its ampersand, not an access key.
    QAction* a = recent_menu_->addAction(Q(std::to_string(i + 1) + " " + list[i]).replace("&", "&&"));
    a->setObjectName(QString("MRUFolder%1").arg(i + 1));
    a->setCheckable(i == 0);
    a->setChecked(i == 0);
    const int index = static_cast<int>(i);
    connect(a, &QAction::triggered, this, [this, index] { ChooseRecentFolder(index); });
  }
}

void FileManagerDialog::ChooseRecentFolder(int index) {
  std::vector<std::string>& list = MainSettings().RecentFolders;
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  const std::string folder = list[static_cast<std::size_t>(index)];
  if (!QDir(Q(folder)).exists()) {
    // A folder that has gone is dropped, unless it is all the list holds.
    if (list.size() > 1) list.erase(list.begin() + index);
    return;
  }
  MoveToFolder(folder);
}

void FileManagerDialog::DefaultChartsFolder() { MoveToFolder(FolderPath(kFolderCharts)); }

void FileManagerDialog::MoveToFolder(const std::string& folder) {
  SetFolder(folder);
  AddRecentFolder(folder_);
  Refresh();
  if (FolderListShown() && folders_->Path() + "/" != folder_) folders_->SetPath(folder_);
}

void FileManagerDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  AddRecentFolder(folder_);
  preview_key_.clear();  // settings may have changed since the last opening
  ShowDescription();
}

void FileManagerDialog::changeEvent(QEvent* event) {
  // Back from an editor it opened: the files may have changed.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
    const std::string keep = SelectedEntry();
    Refresh();
    if (!keep.empty()) SelectFileInList(*this, keep, "");
  }
  QDialog::changeEvent(event);
}

void FileManagerDialog::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double-click on the background reads the folder again (files changed by another program).
  Refresh();
  QDialog::mouseDoubleClickEvent(event);
}

FileManagerDialog& FileManagerWindow() {
  if (!Instance()) {
    Instance() = new FileManagerDialog(nullptr);
    ReleaseWithRun(DestroyFileManager);
  }
  return *Instance();
}

bool FileManagerExists() { return Instance() != nullptr; }

void DestroyFileManager() {
  delete Instance().data();
  Instance() = nullptr;
}

void SetFileNameAsker(FileNameAsker asker) { Asker() = std::move(asker); }

void SetUserFileEditor(int kind, UserFileEditor editor) { Editors()[kind] = std::move(editor); }

void SetUserFileCreator(int kind, UserFileCreator creator) { Creators()[kind] = std::move(creator); }

bool HasUserFileEditor(int kind, int sub_kind) {
  auto it = Editors().find(EditorKey(kind, sub_kind));
  return it != Editors().end() && static_cast<bool>(it->second);
}

void OpenUserFileEditor(QWidget* parent, int kind, int sub_kind, const std::string& folder, const std::string& entry) {
  auto it = Editors().find(EditorKey(kind, sub_kind));
  if (it != Editors().end() && it->second) it->second(parent, sub_kind, folder, entry);
}

void InstallUserFiles() {
  SetFileManagerWindow([] { return static_cast<FileListWindow*>(&FileManagerWindow()); });
  auto strip = [](const std::string& entry) { return entry.substr(0, entry.rfind('.')); };
  // The aspect-set editor.
  for (int kind : {int{kFileKindAspects}, int{kFileKindAspectsNoLoad}}) {
    SetUserFileEditor(kind, [strip](QWidget* parent, int, const std::string&, const std::string& entry) {
      EditAspectSetFile(parent, strip(entry));
    });
  }
  // The extra-point and asteroid selection editors, as their own chooser runs them.
  SetUserFileEditor(kExtraPointEditorKey, [strip](QWidget* parent, int sub_kind, const std::string&,
                                                  const std::string& entry) {
    EditExtraPointFile(parent, strip(entry), sub_kind);
  });
  // The point-selection editor (extra-point sub-kinds go to the editor above).
  SetUserFileEditor(kFileKindPoints, [strip](QWidget*, int, const std::string& folder, const std::string& entry) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    EditPointFile(path + entry, strip(entry));
  });
  SetUserFileEditor(kFileKindAsteroids, [strip](QWidget* parent, int, const std::string&, const std::string& entry) {
    SelectionFileChooser chooser(kFileKindAsteroids, 0, strip(entry), false, parent);
    chooser.EditSelected();
  });
  // The colour editor, on the kind of colour file the window lists.
  SetUserFileEditor(kFileKindColours, [strip](QWidget* parent, int sub_kind, const std::string& folder,
                                              const std::string& entry) {
    EditColourFile(parent, sub_kind, JoinPath(folder, entry), strip(entry));
  });
  // "Merge..." on a chart file: the merge window with that file as the destination.
  SetUserFileEditor(kFileKindCharts, [](QWidget* parent, int, const std::string& folder, const std::string& entry) {
    ChartMergeWindow& window = ChartMergeWindowInstance();
    window.SetDestination(TrimBlanks(folder), TrimBlanks(entry));
    BelongTo(window, parent ? parent : OpeningWindow());
    window.exec();
    BelongTo(window, nullptr);
  });
  // The chart database's exports go through the chart data export window.
  SetChartExportCommand([](QWidget* parent, bool selected_only) { ShowExportWindow(parent, true, selected_only); });
  // The place window's File button chooses among the place files here.
  PlaceDatabaseHooks().choose_place_file = [] {
    ChosenFileBaseName().clear();
    SetupFileList(kFileKindPlaces, MainSettings().PlaceFileName, 0, "");
    return ChosenFileBaseName();
  };
}

}  // namespace hy
