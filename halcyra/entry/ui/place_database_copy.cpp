/*
 * Lists the .plc files of the places folder and copies the places selected in the Place Database
 * into the one picked. Filling the list picks its first row, and each change of row decides afresh
 * whether OK may run. The button, a double-click and Enter in the list all end in one handler,
 * which tests that state again. The source file and the selection are read from the shared file
 * state and the Place Database window when needed, so the dialog keeps no copy of them.
 */
#include "halcyra/entry/ui/place_database_copy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "halcyra/entry/place_copy.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_dialog.h"

namespace hy {

PlaceCopyDialog::PlaceCopyDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("CopyCharts");
  setWindowTitle("Copy Selected Places");
  File1 = new QListWidget(this);
  File1->setObjectName("File1");
  FromLabel = new QLabel(this);
  FromLabel->setObjectName("FromLabel");
  btnCreate = new QPushButton("Cre&ate...", this);
  btnCreate->setObjectName("btnCreate");
  OKButton = new QPushButton("&OK", this);
  OKButton->setObjectName("OKButton");
  CancelButton = new QPushButton("&Cancel", this);
  CancelButton->setObjectName("CancelButton");
  // Each caption stands centred over the box it names.
  auto* from_caption = new QLabel("Copy From", this);
  from_caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  auto* to_caption = new QLabel("Copy To", this);
  to_caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  auto* left = new QVBoxLayout;
  left->addWidget(from_caption);
  left->addWidget(FromLabel);
  left->addWidget(to_caption);
  left->addWidget(File1, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(OKButton);
  right->addWidget(btnCreate);
  right->addWidget(CancelButton);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  // This can also fire while Refresh empties the list, so FileChosen has to cope with there being
  // no current item.
  connect(File1, &QListWidget::currentRowChanged, this, [this] { FileChosen(); });
  connect(File1, &QListWidget::itemDoubleClicked, this, [this] {
    if (OKButton->isEnabled()) OkClicked();
  });
  // Enter in the list is the list's own: it copies when OK may, and never reaches a button.
  File1->installEventFilter(this);
  connect(OKButton, &QPushButton::clicked, this, &PlaceCopyDialog::OkClicked);
  connect(btnCreate, &QPushButton::clicked, this, &PlaceCopyDialog::CreateClicked);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it fills the label and the list and sets the state of OK, which must all
  // exist by then.
  Refresh();
}

bool PlaceCopyDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == File1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (OKButton->isEnabled()) OkClicked();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void PlaceCopyDialog::Refresh() {
  FromLabel->setText(QString::fromStdString(" " + CurrentPlaceFile().file_name + ".plc"));
  File1->clear();
  const QStringList files =
      QDir(QString::fromStdString(PlacesFolder())).entryList(QStringList() << "*.plc", QDir::Files, QDir::Name);
  File1->addItems(files);
  if (File1->count() > 0) {
    File1->setCurrentRow(0);
    FileChosen();
  } else {
    // Filling from an empty folder picks no row, so FileChosen may never run and OK has to be
    // turned off here.
    OKButton->setEnabled(false);
  }
}

void PlaceCopyDialog::FileChosen() {
  const QListWidgetItem* item = File1->currentItem();
  // The target is passed with its extension and the current file without, for example "Europe.plc"
  // against "Europe".
  OKButton->setEnabled(item && PlaceCopyTargetAllowed(item->text().toStdString(), CurrentPlaceFile().file_name));
}

void PlaceCopyDialog::OkClicked() {
  const QListWidgetItem* item = File1->currentItem();
  if (!item || !OKButton->isEnabled()) return;
  // Cancel at the first question, or a file that cannot be opened, leaves the window up for
  // another choice; it closes once the copying has run.
  if (CopySelectedPlaces(item->text().toStdString(), PlaceDatabaseWindow().SelectedPositions()) < 0) return;
  accept();
}

void PlaceCopyDialog::CreateClicked() {
  QInputDialog ask(this);
  ask.setWindowTitle("Places");
  ask.setLabelText("New place file name:");
  if (RunAtlasModal(ask) != QDialog::Accepted) return;
  const QString trimmed = ask.textValue().trimmed();
  // A plain name only: no folder parts, no leading dot.
  if (trimmed.isEmpty() || trimmed.contains('/') || trimmed.startsWith('.') || trimmed.size() > 80) return;
  // The folder and the name are joined as they are, so PlacesFolder() has to end in a separator.
  QFile f(QString::fromStdString(PlacesFolder()) + trimmed + ".plc");
  // Opening for writing would empty a file, so a name that already exists is left untouched and
  // simply appears in the list.
  if (!f.exists() && f.open(QIODevice::WriteOnly)) f.close();
  // Reading the folder again puts the choice back on the first name, which need not be the file
  // just made.
  Refresh();
}

void ShowPlaceCopyDialog() {
  // The Place Database is the parent and keeps its selection while this modal dialog is up;
  // OkClicked reads it from there.
  PlaceCopyDialog dialog(&PlaceDatabaseWindow());
  RunAtlasModal(dialog);
}

}  // namespace hy
