#include "halcyra/entry/ui/place_database_copy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QInputDialog>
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
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Copy From", this));
  left->addWidget(FromLabel);
  left->addWidget(new QLabel("Copy To", this));
  left->addWidget(File1, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(OKButton);
  right->addWidget(btnCreate);
  right->addWidget(CancelButton);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  connect(File1, &QListWidget::currentRowChanged, this, [this] { FileChosen(); });
  connect(File1, &QListWidget::itemDoubleClicked, this, [this] {
    if (OKButton->isEnabled()) OkClicked();
  });
  connect(OKButton, &QPushButton::clicked, this, &PlaceCopyDialog::OkClicked);
  connect(btnCreate, &QPushButton::clicked, this, &PlaceCopyDialog::CreateClicked);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  Refresh();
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
    OKButton->setEnabled(false);
  }
}

void PlaceCopyDialog::FileChosen() {
  const QListWidgetItem* item = File1->currentItem();
  OKButton->setEnabled(item && PlaceCopyTargetAllowed(item->text().toStdString(), CurrentPlaceFile().file_name));
}

void PlaceCopyDialog::OkClicked() {
  const QListWidgetItem* item = File1->currentItem();
  if (!item || !OKButton->isEnabled()) return;
  CopySelectedPlaces(item->text().toStdString(), PlaceDatabaseWindow().SelectedPositions());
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
  QFile f(QString::fromStdString(PlacesFolder()) + trimmed + ".plc");
  if (!f.exists() && f.open(QIODevice::WriteOnly)) f.close();
  Refresh();
}

void ShowPlaceCopyDialog() {
  PlaceCopyDialog dialog(&PlaceDatabaseWindow());
  RunAtlasModal(dialog);
}

}  // namespace hy
