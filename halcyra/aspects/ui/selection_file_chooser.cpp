/*
 * Lists the files of one selection kind in that kind's folder and lets the user choose, edit or
 * create one. The constructor turns the kind into a folder and an extension, and after each edit
 * or creation the list is read from disk again, so the rows follow the folder and not a cached
 * state. Rows hold bare names; folder and extension are joined on again when a path is needed. The
 * free functions at the end wrap the window for its callers and differ in what they do with the
 * result. They all show it through one replaceable runner, so a caller can stand in for the modal
 * loop.
 */
#include "halcyra/aspects/ui/selection_file_chooser.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fstream>

#include "halcyra/aspects/asteroid_selection_files.h"
#include "halcyra/aspects/extra_point_files.h"
#include "halcyra/aspects/ui/asteroid_selection_editor.h"
#include "halcyra/aspects/ui/extra_point_editor.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/file_io.h"
#include "platform/folders.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Empty until SetSelectionChooserRunner fills it; the function-local static makes one runner serve
// every chooser.
SelectionChooserRunner& Runner() {
  static SelectionChooserRunner runner;
  return runner;
}

// A runner's return value is read like that of exec(), so it must return QDialog::Accepted for a
// choice to count.
int Run(SelectionFileChooser& chooser) { return Runner() ? Runner()(chooser) : chooser.exec(); }

// Relies on the extra-point sub-kinds being consecutive codes from kExtraTransiting up to
// kExtraRadix. Any other sub-kind of kFileKindPoints goes to the point-selection editor instead.
bool IsExtraPointKind(int kind, int sub_kind) {
  return kind == kFileKindPoints && sub_kind >= kExtraTransiting && sub_kind <= kExtraRadix;
}

// The first line of a text file (the description of asteroid selections), or "".
std::string FirstLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);
  // The file is opened in binary mode, so a line ending in CR LF still carries its CR here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Keeps a typed name inside the chooser's folder: the name is joined straight onto the folder
// path, so "a/b" or ".." would lead elsewhere. The other characters refused are those Windows does
// not allow in file names.
bool UsableFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:*?\"<>|") == std::string::npos;
}

}  // namespace

SelectionFileChooser::SelectionFileChooser(int kind, int sub_kind, const std::string& current, bool can_select,
                                           QWidget* parent)
    : QDialog(parent), kind_(kind), sub_kind_(sub_kind) {
  setObjectName("FileManager");
  std::string description;
  // Sets extension_, which Fill needs for its file pattern, so it has to come before the first
  // Fill.
  GetFileTypeInfo(kind, sub_kind, description, extension_);
  folder_ = FileKindFolder(kind);
  setWindowTitle(Q(description + " Files"));
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(Q(description + " in " + folder_), this);
  caption->setObjectName("FileType");
  caption->setWordWrap(true);
  layout->addWidget(caption);
  files_ = new QTreeWidget(this);
  files_->setObjectName("Files");
  files_->setRootIsDecorated(false);
  files_->setHeaderLabels({"File", "Description"});
  files_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  files_->header()->setStretchLastSection(true);
  layout->addWidget(files_, 1);
  auto* buttons = new QDialogButtonBox(this);
  select_ = buttons->addButton("&Select", QDialogButtonBox::AcceptRole);
  select_->setObjectName("btnSelect");
  select_->setVisible(can_select);
  edit_ = buttons->addButton("&Edit...", QDialogButtonBox::ActionRole);
  edit_->setObjectName("btnEdit");
  QPushButton* create = buttons->addButton("&New...", QDialogButtonBox::ActionRole);
  create->setObjectName("btnNew");
  edit_->setVisible(HasEditor());
  create->setVisible(HasEditor());
  QPushButton* cancel = buttons->addButton(can_select ? "Cancel" : "Close", QDialogButtonBox::RejectRole);
  cancel->setObjectName("btnCancel");
  layout->addWidget(buttons);
  connect(select_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(edit_, &QPushButton::clicked, this, &SelectionFileChooser::EditSelected);
  connect(create, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const std::string name = TrimBlanks(
        QInputDialog::getText(this, windowTitle(), "Name of the new file:", QLineEdit::Normal, "", &ok).toStdString());
    // A cancelled prompt and a name of blanks alone both end here without a message.
    if (ok && !name.empty()) CreateNew(name);
  });
  connect(files_, &QTreeWidget::itemSelectionChanged, this, &SelectionFileChooser::ShowSelected);
  // Double click does what the window is for: it accepts where Select is offered, otherwise it
  // edits. For a kind without an editor EditSelected returns at once.
  connect(files_, &QTreeWidget::itemDoubleClicked, this, [this, can_select] {
    if (can_select) accept();
    else EditSelected();
  });
  // Comes last because Fill ends in ShowSelected, which uses select_ and edit_.
  Fill(current);
  resize(560, 380);
}

bool SelectionFileChooser::HasEditor() const {
  return kind_ == kFileKindAsteroids || kind_ == kFileKindPoints;
}

void SelectionFileChooser::Fill(const std::string& current) {
  files_->clear();
  const QString pattern = "*" + Q(extension_);
  const QStringList names = QDir(Q(folder_)).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& file : names) {
    auto* item = new QTreeWidgetItem(files_);
    // "mine.ast" is listed as "mine"; EditSelected puts the extension back when it needs the path.
    const std::string bare = StripExtension(file.toStdString());
    item->setText(0, Q(bare));
    if (kind_ == kFileKindAsteroids) item->setText(1, Q(FirstLine(folder_ + file.toStdString())));
  }
  // When the wanted name is gone or empty the first row is taken, so a list with files always has
  // a current one.
  if (!SelectFile(current) && files_->topLevelItemCount() > 0) files_->setCurrentItem(files_->topLevelItem(0));
  // Called directly because an empty folder gives no row to select, and the buttons must still be
  // disabled then.
  ShowSelected();
}

// Blanks around the name and letter case are ignored, so " Mine " finds "mine". Without a match
// the current row stays as it was.
bool SelectionFileChooser::SelectFile(const std::string& bare_name) {
  for (int i = 0; i < files_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = files_->topLevelItem(i);
    if (item->text(0).compare(Q(TrimBlanks(bare_name)), Qt::CaseInsensitive) == 0) {
      files_->setCurrentItem(item);
      return true;
    }
  }
  return false;
}

std::string SelectionFileChooser::ChosenFile() const {
  const QTreeWidgetItem* item = files_->currentItem();
  return item ? item->text(0).toStdString() : std::string();
}

void SelectionFileChooser::ShowSelected() {
  select_->setEnabled(!ChosenFile().empty());
  edit_->setEnabled(!ChosenFile().empty());
}

void SelectionFileChooser::EditSelected() {
  const std::string name = ChosenFile();
  if (name.empty() || !HasEditor()) return;
  if (kind_ == kFileKindPoints && !IsExtraPointKind(kind_, sub_kind_)) {
    // The point-selection editor may save under another name: that file is then the one shown.
    PointSelections().EditedFileName.clear();
    CurrentFileSubKind() = sub_kind_;
    EditPointFile(folder_ + name + extension_, name);
    // Empty when the editor reported no name. Opening "a" and saving it as "b" refills the list
    // with "b" current; otherwise "a" stays current.
    const std::string saved = PointSelections().EditedFileName;
    Fill(saved.empty() || saved == name ? name : saved);
    return;
  }
  const bool saved = kind_ == kFileKindAsteroids ? EditAsteroidSelectionFile(this, name)
                                                 : EditExtraPointFile(this, name, sub_kind_);
  if (saved) Fill(name);
}

bool SelectionFileChooser::CreateNew(const std::string& bare_name) {
  const std::string name = TrimBlanks(bare_name);
  if (!UsableFileName(name)) {
    ShowMessage("\"" + name + "\" cannot be used as a file name.", kMbIconExclamation, windowTitle().toStdString());
    return false;
  }
  const std::string path = folder_ + name + extension_;
  // Tested before any branch writes, so that New does not start over a file that is already there.
  if (FileExists(MatchFileNameNoCase(path))) {
    ShowMessage("The file \"" + name + "\" already exists.", kMbIconExclamation, windowTitle().toStdString());
    return false;
  }
  MakeFolderPath(folder_);
  if (kind_ == kFileKindAsteroids) {
    CreateAsteroidFile(path, name);  // writes the file and opens the editor
  } else if (kind_ == kFileKindPoints && !IsExtraPointKind(kind_, sub_kind_)) {
    // Starts as the displayed points and opens the point-selection editor on it.
    CurrentFileSubKind() = sub_kind_;
    CreatePointFile(path, name);
    const std::string saved = PointSelections().EditedFileName;
    Fill(saved.empty() ? name : saved);
    return FileExists(path);
  } else if (IsExtraPointKind(kind_, sub_kind_)) {
    std::string error;
    // An extra-point selection starts as an empty file, which its editor then opens.
    if (!WriteFileAtomically(path, "", &error)) {
      ShowMessage("The file " + path + " could not be created: " + error, kMbIconExclamation,
                  windowTitle().toStdString());
      return false;
    }
    EditExtraPointFile(this, name, sub_kind_);
  }
  Fill(name);
  // CreateAsteroidFile returns nothing, so the disk tells whether the file was made. Cancelling
  // the editor afterwards still counts as created.
  return FileExists(path);
}

// Hands back the previous runner so the caller can restore it; setting an empty one brings exec()
// back.
SelectionChooserRunner SetSelectionChooserRunner(SelectionChooserRunner runner) {
  SelectionChooserRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

// `current` is written only after an accepted choice with a row selected; on cancel or an empty
// list it keeps its value.
bool ChooseSelectionFile(QWidget* parent, int kind, int sub_kind, std::string& current) {
  SelectionFileChooser chooser(kind, sub_kind, current, true, parent);
  const int result = Run(chooser);
  const std::string chosen = chooser.ChosenFile();
  if (result != QDialog::Accepted || chosen.empty()) return false;
  current = chosen;
  // The engine reads the chosen asteroid file again before its next calculation.
  if (kind == kFileKindAsteroids) {
    // ReadAsteroidFile skips reading when its count is at least 1 and equals this one for the same
    // path. Zero can never match, so even choosing the same file again, perhaps just edited,
    // forces a read.
    Asteroids().LastAsteroidCount = 0;
    Asteroids().LastAsteroidFile.clear();
  }
  return true;
}

// Leaves the engine's asteroid tables alone, unlike ChooseSelectionFile, since the name goes only
// to the caller.
std::string PickSelectionFile(QWidget* parent, int kind, const std::string& current) {
  SelectionFileChooser chooser(kind, 0, current, true, parent);
  const int result = Run(chooser);
  return result == QDialog::Accepted ? chooser.ChosenFile() : std::string();
}

void ManageSelectionFiles(QWidget* parent, int kind, int sub_kind) {
  SelectionFileChooser chooser(kind, sub_kind, "", false, parent);
  Run(chooser);
}

void InstallSelectionEditorHooks() {
  AsteroidEditorHooks hooks;
  hooks.ShowAsteroidEditor = [](const std::string& name) {
    // An open modal window is preferred as parent, so the editor comes up over the chooser that
    // started the creation and is not blocked by it.
    EditAsteroidSelectionFile(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                : QApplication::activeWindow(),
                              name);
  };
  // Replaces the whole set of hooks. HideCreateDialog stays empty here, which CreateAsteroidFile
  // allows for by testing each hook before calling it.
  SetAsteroidEditorHooks(std::move(hooks));
}

}  // namespace hy
