/*
 * Lists the aspect-set files of the aspects folder in a dialog and stores the user's pick with the
 * aspect manager. Fill reads each file into a row holding the bare name, the description and a
 * ready text of its enabled aspects, so the other methods work on rows without reading again. Rows
 * of unreadable files are disabled, and the lookups skip them. ChooseAspectSetFile wraps the
 * dialog: it switches the manager to the wanted kind, shows the chooser, stores an accepted pick
 * and switches the manager back.
 */
#include "halcyra/aspects/ui/aspect_set_chooser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/aspects/ui/aspect_set_editor.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Empty until SetAspectChooserRunner puts something in; ChooseAspectSetFile tests it and falls
// back to exec.
AspectChooserRunner& Runner() {
  static AspectChooserRunner runner;
  return runner;
}

const char* const kKindCaptions[] = {"", "Planets", "Fixed Stars", "Arabic Parts", "Asteroids and Others"};

QString OrbText(double orb) {
  return std::fabs(orb - std::round(orb)) < 1e-9 ? QString::number(orb, 'f', 0) : QString::number(orb, 'f', 1);
}

// "Conjunction 9°, Opposition 9°, ..." for the enabled aspects of a set (natal, other column).
QString EnabledAspectsText(const AspectSet& set) {
  QStringList parts;
  for (const AspectDefinition& a : set.Aspects) {
    if (!a.Enabled) continue;
    parts << Q(a.Name) + " " + OrbText(a.OrbOf(kOrbNatal, kOrbOther, kOrbApplying)) + QChar(0x00B0);
  }
  return parts.isEmpty() ? QString("No aspect is switched on in this set.") : parts.join(", ");
}

}  // namespace

AspectSetChooser::AspectSetChooser(int kind, const std::string& current, QWidget* parent) : QDialog(parent) {
  setObjectName("frmAspectSets");
  // Indexes kKindCaptions, so a kind outside 1 to 4 gets the caption of kind 1 instead of reading
  // past the table.
  const int k = kind >= 1 && kind <= 4 ? kind : 1;
  setWindowTitle(QString("Aspect Set for ") + kKindCaptions[k]);
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(QString("Aspect sets in %1").arg(Q(FolderPath(kFolderAspects))), this);
  caption->setObjectName("lblFolder");
  caption->setWordWrap(true);
  layout->addWidget(caption);
  files_ = new QTreeWidget(this);
  files_->setObjectName("lstFiles");
  files_->setRootIsDecorated(false);
  files_->setHeaderLabels({"Aspect Set", "Description"});
  files_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  files_->header()->setStretchLastSection(true);
  layout->addWidget(files_, 1);
  aspects_ = new QLabel(this);
  aspects_->setObjectName("lblAspects");
  aspects_->setWordWrap(true);
  aspects_->setMinimumHeight(48);
  aspects_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(aspects_);
  auto* buttons = new QDialogButtonBox(this);
  select_ = buttons->addButton("&Select", QDialogButtonBox::AcceptRole);
  select_->setObjectName("btnSelect");
  edit_ = buttons->addButton("&Edit...", QDialogButtonBox::ActionRole);
  edit_->setObjectName("btnEdit");
  QPushButton* create = buttons->addButton("&New...", QDialogButtonBox::ActionRole);
  create->setObjectName("btnNew");
  connect(edit_, &QPushButton::clicked, this, &AspectSetChooser::EditSelected);
  connect(create, &QPushButton::clicked, this, &AspectSetChooser::CreateNew);
  QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("btnCancel");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(files_, &QTreeWidget::itemSelectionChanged, this, &AspectSetChooser::ShowSelected);
  connect(files_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  // Fill comes after the widgets and connections because it writes to the list, the aspects label
  // and both buttons.
  Fill(current);
  resize(560, 380);
}

void AspectSetChooser::Fill(const std::string& current) {
  files_->clear();
  const QStringList names =
      QDir(Q(FolderPath(kFolderAspects))).entryList({"*.asp", "*.ASP", "*.Asp"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& file : names) {
    AspectSet set;
    LoadStandardAspectSet(set);
    bool failed = true;
    const std::string path = FolderPath(kFolderAspects) + file.toStdString();
    ReadAspectSetFile(path, false, false, set, failed);
    auto* item = new QTreeWidgetItem(files_);
    item->setText(0, Q(StripExtension(file.toStdString())));
    item->setText(1, failed ? QString("(cannot be read)") : Q(set.Header.Description));
    // Kept on the row for ShowSelected, which shows it without opening the file again.
    item->setData(0, Qt::UserRole, failed ? QString() : EnabledAspectsText(set));
    item->setDisabled(failed);
  }
  // An unknown or unreadable `current` falls back to the first row. That row can itself be
  // disabled; ChosenFile is then empty and Select and Edit are grey.
  if (!SelectFile(current) && files_->topLevelItemCount() > 0) files_->setCurrentItem(files_->topLevelItem(0));
  // Needed for an empty folder, where no selection signal would set the label and the buttons.
  ShowSelected();
}

// Compares whole names without regard to case, so "Close" finds close.asp. An unreadable set
// counts as not found, and the selection stays as it was.
bool AspectSetChooser::SelectFile(const std::string& bare_name) {
  for (int i = 0; i < files_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = files_->topLevelItem(i);
    if (item->text(0).compare(Q(bare_name), Qt::CaseInsensitive) == 0 && !item->isDisabled()) {
      files_->setCurrentItem(item);
      return true;
    }
  }
  return false;
}

std::string AspectSetChooser::ChosenFile() const {
  const QTreeWidgetItem* item = files_->currentItem();
  return item && !item->isDisabled() ? item->text(0).toStdString() : std::string();
}

void AspectSetChooser::ShowSelected() {
  const QTreeWidgetItem* item = files_->currentItem();
  aspects_->setText(item ? item->data(0, Qt::UserRole).toString() : QString());
  select_->setEnabled(!ChosenFile().empty());
  edit_->setEnabled(!ChosenFile().empty());
}

void AspectSetChooser::EditSelected() {
  const std::string name = ChosenFile();
  if (name.empty()) return;
  // True comes only after a save. The row's description and aspect text may then be out of date,
  // so the list is read again with the same name selected.
  if (EditAspectSetFile(this, name)) Fill(name);
}

void AspectSetChooser::CreateNew() {
  bool ok = false;
  const std::string name = TrimBlanks(
      QInputDialog::getText(this, "New Aspect Set", "Name of the new aspect set:", QLineEdit::Normal, "", &ok)
          .toStdString());
  if (!ok || name.empty()) return;
  // A slash or backslash would lead to another folder, and the other characters are not allowed in
  // Windows file names.
  if (name.find_first_of("/\\:*?\"<>|") != std::string::npos || name == "." || name == "..") {
    ShowMessage("\"" + name + "\" cannot be used as a file name.", kMbIconExclamation, "New Aspect Set");
    return;
  }
  const std::string path = FolderPath(kFolderAspects) + name + ".asp";
  if (FileExists(AspectSetFilePath(name))) {
    ShowMessage("The aspect set \"" + name + "\" already exists.", kMbIconExclamation, "New Aspect Set");
    return;
  }
  // The result is not needed: after a failed write no row has the name, and Fill goes to the first
  // one.
  CreateAspectSetFile(this, path, name);
  Fill(name);
}

AspectChooserRunner SetAspectChooserRunner(AspectChooserRunner runner) {
  AspectChooserRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

bool ChooseAspectSetFile(QWidget* parent, int kind) {
  AspectManagerClass& manager = AspectManager();
  // Comes before AspectFile() is asked, so that the chooser opens at the file of this kind.
  manager.SetCurrentFileType(kind, false);
  AspectSetChooser chooser(kind, manager.AspectFile(), parent);
  const int result = Runner() ? Runner()(chooser) : chooser.exec();
  const std::string chosen = chooser.ChosenFile();
  // Accepting with no usable row, as in an empty folder, counts as no choice.
  const bool picked = result == QDialog::Accepted && !chosen.empty();
  if (picked) manager.SetAspectFile(chosen, 0, manager.CurrentType() == kAspectFileStandard);
  // Runs after a cancel too, so the manager does not stay on this kind.
  manager.ResetAspectFile(false);
  return picked;
}

}  // namespace hy
