#include "halcyra/userfiles/ui/import_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/userfiles/ui/folder_browser.h"

namespace hy {

ImportDialog::ImportDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmImport");
  setWindowTitle("Import Charts and Settings");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Where to import from", this));
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setMaximumHeight(60);
  layout->addWidget(List1);
  layout->addWidget(new QLabel("What to import", this));
  lstWhatToImport = new QListWidget(this);
  lstWhatToImport->setObjectName("lstWhatToImport");
  layout->addWidget(lstWhatToImport, 1);
  layout->addWidget(new QLabel("Import options", this));
  auto* frame = new QGroupBox(" Existing files of same name ", this);
  auto* frame_layout = new QVBoxLayout(frame);
  auto* group = new QButtonGroup(this);
  const char* const captions[] = {"Rename and keep existing files", "Prompt me for each (skip/overwrite)",
                                  "Overwrite existing files", "Only import files with different names"};
  for (int i = 0; i < 4; ++i) {
    optExisting[i] = new QRadioButton(captions[i], frame);
    optExisting[i]->setObjectName("optExisting" + QString::number(i));
    group->addButton(optExisting[i], i);
    frame_layout->addWidget(optExisting[i]);
    BoldWhileChecked(optExisting[i]);
  }
  optExisting[3]->setChecked(true);
  layout->addWidget(frame);
  MergeCharts = new QCheckBox("Merge Chart files with the same name", this);
  MergeCharts->setObjectName("MergeCharts");
  MergeCharts->setChecked(ReadIniStringFile("ImportSettings", "MergeCharts", "False", MainSettingsPath()) == "True");
  layout->addWidget(MergeCharts);
  auto* buttons = new QHBoxLayout;
  btnAll = new QPushButton("&All On", this);
  btnNone = new QPushButton("All &Off", this);
  btnImport = new QPushButton("&Import", this);
  btnImport->setObjectName("btnImport");
  btnCancel = new QPushButton("&Cancel", this);
  for (QPushButton* b : {btnAll, btnNone}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {btnImport, btnCancel}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(btnAll, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(btnNone, &QPushButton::clicked, this, [this] { TickAll(false); });
  // The import lets events pass before it starts: a second click meanwhile is not a second import.
  connect(btnImport, &QPushButton::clicked, this, [this] { work_.Run([this] { Import(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(List1, &QListWidget::itemClicked, this, [this] { ChooseSource(); });

  // No older installation of the program exists here: the one source is a folder the user picks.
  source_.ProgramFolder = ReadFormString("frmImport", "OtherPath", QDir::homePath().toStdString() + "/");
  List1->addItem(QString::fromStdString(source_.Caption + "\t" + source_.ProgramFolder));
  List1->setCurrentRow(0);
  resize(560, 520);
}

void ImportDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!chosen_once_) {
    chosen_once_ = true;
    ChooseSource();
  }
}

void ImportDialog::done(int result) {
  WriteIniString("ImportSettings", "MergeCharts", MergeCharts->isChecked() ? "True" : "False");
  QDialog::done(result);
}

void ImportDialog::FillItems(int last_item) {
  lstWhatToImport->clear();
  for (int item = 0; item <= last_item; ++item) {
    auto* line = new QListWidgetItem(ImportItemText(item), lstWhatToImport);
    line->setData(Qt::UserRole, item);
    line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
    line->setCheckState(item <= kImportCompliments ? Qt::Checked : Qt::Unchecked);
  }
  lstWhatToImport->setCurrentRow(-1);
}

void ImportDialog::TickAll(bool on) {
  for (int i = 0; i < lstWhatToImport->count(); ++i) {
    lstWhatToImport->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  lstWhatToImport->setCurrentRow(-1);
}

void ImportDialog::ChooseSource() {
  if (List1->currentRow() < 0) return;
  std::string chosen =
      BrowseForFolderFrom("Select the folder containing Halcyra User Files", source_.ProgramFolder, false, this);
  if (!chosen.empty()) chosen = JoinFolderPath(chosen, "/");
  if (!chosen.empty() && IsCurrentUserFilesFolder(chosen)) {
    ShowMessage("You have selected your current Halcyra user files folder.  You already have this data, and cannot "
                "import it.",
                kMbIconExclamation, "Halcyra");
    source_ = ImportSource();
    lstWhatToImport->clear();
  } else if (!chosen.empty()) {
    source_ = SourceFromChosenFolder(chosen);
  }
  if (!source_.ProgramFolder.empty() && FolderExists(source_.ProgramFolder)) {
    FillItems(kImportInterps);
  } else {
    source_.ProgramFolder.clear();
    lstWhatToImport->clear();
  }
  List1->item(0)->setText(QString::fromStdString(source_.Caption + "\t" + source_.ProgramFolder));
  SaveFormString("frmImport", "OtherPath", source_.ProgramFolder);
}

bool ImportDialog::Import() {
  // A source whose folder was refused or not found has no items: that is said below.
  if (List1->currentRow() < 0) return false;
  std::vector<int> items;
  for (int i = 0; i < lstWhatToImport->count(); ++i) {
    if (lstWhatToImport->item(i)->checkState() == Qt::Checked) {
      items.push_back(lstWhatToImport->item(i)->data(Qt::UserRole).toInt());
    }
  }
  if (items.empty()) {
    ShowMessage("Nothing is selected to import.", kMbIconExclamation, "Halcyra");
    return false;
  }
  QApplication::processEvents();
  int mode = 3;  // "Only import files with different names"
  for (int i = 0; i < 4; ++i) {
    if (optExisting[i]->isChecked()) mode = i;
  }
  const bool merge = MergeCharts->isChecked();
  ImportCounts counts;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    counts = RunImport(source_, items, mode, merge);
    QApplication::restoreOverrideCursor();
  }
  ShowMessage(ImportFinishedText(counts, merge), kMbIconInformation, "Halcyra");
  work_.Forget();
  accept();
  return true;
}

void ShowImportDialog(QWidget* parent) {
  ImportDialog dialog(parent);
  dialog.exec();
}

}  // namespace hy
