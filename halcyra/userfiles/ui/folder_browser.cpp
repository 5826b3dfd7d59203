#include "halcyra/userfiles/ui/folder_browser.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>

#include "halcyra/foundation/ui/window_services.h"

namespace hy {
namespace {

FolderBrowserAnswer& Answer() {
  static FolderBrowserAnswer answer;
  return answer;
}

}  // namespace

void SetFolderBrowserAnswer(FolderBrowserAnswer answer) { Answer() = std::move(answer); }

std::string BrowseForFolderFrom(const std::string& title, const std::string& start_folder, bool new_style,
                                QWidget* parent) {
  if (Answer()) return Answer()(title, start_folder);
  QFileDialog::Options options = QFileDialog::ShowDirsOnly;
  if (!new_style) options |= QFileDialog::ReadOnly;
  const QString chosen = QFileDialog::getExistingDirectory(parent ? parent : OpeningWindow(), QString::fromStdString(title),
                                                           QString::fromStdString(start_folder), options);
  return chosen.toStdString();
}

FolderList::FolderList(QWidget* parent) : QTreeView(parent) {
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath("/");
  setModel(model_);
  for (int c = 1; c < model_->columnCount(); ++c) hideColumn(c);
  header()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    if (setting_ || !index.isValid() || !moved) return;
    moved(model_->filePath(index).toStdString());
  });
}

void FolderList::SetPath(const std::string& folder) {
  const QModelIndex index = model_->index(QString::fromStdString(folder));
  if (!index.isValid()) return;
  setting_ = true;
  setCurrentIndex(index);
  scrollTo(index);
  setting_ = false;
}

std::string FolderList::Path() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? model_->filePath(index).toStdString() : std::string();
}

}  // namespace hy
