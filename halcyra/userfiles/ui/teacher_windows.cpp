#include "halcyra/userfiles/ui/teacher_windows.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/userfiles/teacher_package.h"
#include "halcyra/userfiles/ui/wait_window.h"

namespace hy {
namespace {

TeacherPackageAnswer& PackageAnswer() {
  static TeacherPackageAnswer answer;
  return answer;
}
FileSelectAnswer& SelectAnswer() {
  static FileSelectAnswer answer;
  return answer;
}

// The hourglass while the work runs, back to the pointer however the work ends.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() {
    QApplication::restoreOverrideCursor();
    CloseWaitWindow();
  }
};

}  // namespace

FileSelectWindow::FileSelectWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("frmFileSelLv");
  setWindowTitle("Select Files");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Select Chart Files to Distribute", this));
  lvFiles = new QTreeWidget(this);
  lvFiles->setObjectName("lvFiles");
  lvFiles->setHeaderLabels({"Files"});
  lvFiles->setRootIsDecorated(false);
  layout->addWidget(lvFiles, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton("&OK", this);
  btnOK->setObjectName("btnOK");
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  const QStringList charts =
      QDir(QString::fromStdString(FolderPath(kFolderCharts))).entryList({"*.*cht"}, QDir::Files, QDir::Name);
  for (const QString& name : charts) {
    auto* item = new QTreeWidgetItem(lvFiles, {name});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
  }
  if (lvFiles->topLevelItemCount() > 0) {
    lvFiles->setCurrentItem(lvFiles->topLevelItem(0));
    lvFiles->scrollToItem(lvFiles->topLevelItem(0));
  }
  resize(360, 420);
  RestoreWindowPlacement(this, "frmFileSelLv", 0);
}

std::vector<std::string> FileSelectWindow::Ticked() const {
  std::vector<std::string> names;
  for (int i = 0; i < lvFiles->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = lvFiles->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked) names.push_back(item->text(0).toStdString());
  }
  return names;
}

void FileSelectWindow::done(int result) {
  // OK and Cancel alike keep the place the user left the window at.
  SaveWindowPlacement(this, "frmFileSelLv");
  QDialog::done(result);
}

void SetTeacherPackageAnswer(TeacherPackageAnswer answer) { PackageAnswer() = std::move(answer); }
void SetFileSelectAnswer(FileSelectAnswer answer) { SelectAnswer() = std::move(answer); }

void CreateTeacherSettingsCommand(QWidget* parent) {
  if (ShowMessage("About to create a Settings file for students from your current Halcyra's settings. Do you wish "
                  "to continue?",
                  kMbYesNo | kMbIconExclamation, "Halcyra") != kIdYes) {
    return;
  }
  UserInputRequest request;
  request.caption = "Get Teacher name";
  request.prompt = "Enter the teacher's name for the Settings zip filename.\r\nExample: JaneDoe";
  const std::string typed = RunUserInput(parent, request);
  if (QString::fromStdString(typed).trimmed().isEmpty()) return;
  if (TeacherPackageBaseName(typed).empty()) {
    ShowMessage("A teacher's name for the Settings file must hold letters or digits.", kMbIconExclamation, "Halcyra");
    return;
  }
  FileSelectWindow select(parent);
  bool accepted = false;
  if (SelectAnswer()) {
    SelectAnswer()(select);
    accepted = select.result() == QDialog::Accepted;
  } else {
    accepted = select.exec() == QDialog::Accepted;
  }
  if (!accepted) return;
  std::string zip_path;
  std::string error;
  bool made = false;
  {
    BusyCursor busy;
    TheWaitWindow().ShowMessageCentred("Creating the Teacher settings file !!");
    made = CreateTeacherPackage(typed, select.Ticked(), zip_path, error);
  }
  if (!made) {
    ShowMessage("The Settings file could not be made.\r\n\r\n" + error, kMbIconExclamation, "Halcyra");
    return;
  }
  ShowMessage("The Setting file is now ready at this location: \r\n" + zip_path, kMbIconExclamation, "Halcyra");
}

bool RemoveTeacherSettingsCommand(QWidget*, bool quiet) {
  std::string error;
  if (!RemoveTeacherSettings(error)) {
    ShowMessage("The teacher settings could not be removed.\r\n\r\n" + error, kMbIconExclamation, "Halcyra");
    return false;
  }
  if (!quiet) ShowMessage("The current teacher settings have been removed.", kMbIconExclamation, "Halcyra");
  return true;
}

bool LoadTeacherSettingsCommand(QWidget* parent) {
  const std::string start = FolderPath(kFolderUserFiles);
  std::string chosen;
  if (PackageAnswer()) {
    chosen = PackageAnswer()(start);
  } else {
    chosen = QFileDialog::getOpenFileName(parent, "Select Teacher ZIP File...", QString::fromStdString(start),
                                          "Teacher Settings (*.zip)")
                 .toStdString();
  }
  if (chosen.empty()) return false;
  std::string error;
  // A damaged or hostile package is refused before the loaded teacher settings go.
  if (!CheckTeacherPackage(chosen, error)) {
    ShowMessage("The teacher settings package was not loaded.\r\n\r\n" + error, kMbIconExclamation, "Halcyra");
    return false;
  }
  // The teacher settings in use go first, and the user is told so, whether or not any were loaded.
  if (!RemoveTeacherSettingsCommand(parent, false)) return false;
  bool loaded = false;
  {
    BusyCursor busy;
    TheWaitWindow().ShowMessageCentred("Loading the Teacher settings file !!");
    loaded = LoadTeacherSettings(chosen, error);
  }
  if (!loaded) {
    ShowMessage("The teacher settings package was not loaded.\r\n\r\n" + error, kMbIconExclamation, "Halcyra");
    return false;
  }
  return SwitchTeacherSettings(true);
}

}  // namespace hy
