#include "halcyra/userfiles/ui/updated_files_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "halcyra/foundation/message_box.h"
#include "halcyra/program/startup.h"
#include "halcyra/userfiles/updated_files.h"

namespace hy {

UpdatedFilesWindow::UpdatedFilesWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("frmUpdatedFiles");
  setWindowTitle("Updated File List");
  auto* layout = new QVBoxLayout(this);
  Label = new QLabel(this);
  Label->setWordWrap(true);
  Label->setText(QString("Halcyra %1 has some updated files.\nDo you wish to overwrite these files to your Halcyra "
                         "User Files?\n\nAny changes you may have made to the following user files will be lost if "
                         "you select them to be updated.")
                     .arg(QString::fromStdString(Startup().VersionText)));
  layout->addWidget(Label);
  FileList = new QListWidget(this);
  FileList->setObjectName("FileList");
  FileList->setSelectionMode(QAbstractItemView::MultiSelection);
  layout->addWidget(FileList, 1);
  lblStatus = new QLabel(this);
  lblStatus->setWordWrap(true);
  lblStatus->hide();
  layout->addWidget(lblStatus);
  PBar = new QProgressBar(this);
  PBar->hide();
  layout->addWidget(PBar);
  SSFrame = new QWidget(this);
  auto* buttons = new QHBoxLayout(SSFrame);
  buttons->setContentsMargins(0, 0, 0, 0);
  SSCommandAll = new QPushButton("Select &All", SSFrame);
  SSCommandNone = new QPushButton("Select &None", SSFrame);
  SSCommandOk = new QPushButton("&Yes", SSFrame);
  SSCommandOk->setObjectName("SSCommandOk");
  SSCommandCncl = new QPushButton("N&o", SSFrame);
  SSCommandCncl->setObjectName("SSCommandCncl");
  buttons->addWidget(SSCommandAll);
  buttons->addWidget(SSCommandNone);
  buttons->addStretch(1);
  buttons->addWidget(SSCommandOk);
  buttons->addWidget(SSCommandCncl);
  layout->addWidget(SSFrame);
  connect(SSCommandAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(SSCommandNone, &QPushButton::clicked, this, [this] { SelectAll(false); });
  // Copying lets events pass between files: "&Yes" or "N&o" clicked meanwhile waits for the copy,
  // which answers the list and closes the window (nothing asked for meanwhile runs then).
  connect(SSCommandOk, &QPushButton::clicked, this, [this] { work_.Run([this] { Yes(); }); });
  connect(SSCommandCncl, &QPushButton::clicked, this, [this] { work_.Run([this] { No(); }); });

  const UpdatedFilesList list = ReadUpdatedFilesList(UserUpdatedFilesListPath());
  new_files_ = list.new_files;
  for (const std::string& entry : list.updated_files) FileList->addItem(QString::fromStdString(entry));
  resize(520, 420);
}

void UpdatedFilesWindow::SelectAll(bool on) {
  for (int i = 0; i < FileList->count(); ++i) FileList->item(i)->setSelected(on);
}

void UpdatedFilesWindow::Yes() {
  std::vector<std::string> failed;
  std::vector<std::string> reasons;
  CopyUpdatedFiles(new_files_, failed, &reasons);
  QApplication::processEvents();
  if (FileList->count() > 0) {
    SSFrame->hide();
    lblStatus->show();
    PBar->show();
    PBar->setRange(1, FileList->count() + 1);
    for (int i = 0; i < FileList->count(); ++i) {
      if (!FileList->item(i)->isSelected()) continue;
      const std::string entry = FileList->item(i)->text().toStdString();
      const UpdatedFileEntry where = ResolveUpdatedFileEntry(entry);
      lblStatus->setText("Updating ..........\nSource : \n" + QString::fromStdString(where.source) +
                         "\n\nDestination : " + QString::fromStdString(where.destination));
      CopyUpdatedFiles({entry}, failed, &reasons);
      PBar->setValue(i + 1);
      QApplication::processEvents();
    }
    SSFrame->show();
  }
  AnswerUpdatedFilesList(failed);
  if (!failed.empty()) {
    std::string text = "These updated files could not be copied; they will be offered again at the next start:\r\n";
    for (std::size_t i = 0; i < failed.size(); ++i) text += "\r\n" + failed[i] + " (" + reasons[i] + ")";
    ShowMessage(text, kMbIconExclamation, "Halcyra");
  }
  work_.Forget();
  accept();
}

void UpdatedFilesWindow::No() {
  AnswerUpdatedFilesList({});
  work_.Forget();
  reject();
}

void OfferUpdatedFiles(QWidget* parent) {
  if (!PrepareUpdatedFilesList()) return;
  UpdatedFilesWindow window(parent);
  window.exec();
}

}  // namespace hy
