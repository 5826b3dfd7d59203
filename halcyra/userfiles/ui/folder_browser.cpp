#include "halcyra/userfiles/ui/folder_browser.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

#include "halcyra/foundation/ui/window_services.h"

namespace hy {
namespace {

FolderBrowserAnswer& Answer() {
  static FolderBrowserAnswer answer;
  return answer;
}

// One folder picture for every entry. The model asks its icon provider about each entry of each
// folder it lists (files too), on the window's thread; the platform's provider looks each one up in
// the icon theme and the type database, which holds the window up for minutes in a folder of some
// thousand entries. A tree of folders needs no more than this one picture.
class FixedFolderIcons : public QAbstractFileIconProvider {
 public:
  FixedFolderIcons() : folder_(PaintFolder()) {}
  QIcon icon(IconType) const override { return folder_; }
  QIcon icon(const QFileInfo&) const override { return folder_; }
  QString type(const QFileInfo&) const override { return QStringLiteral("Folder"); }

 private:
  static QIcon PaintFolder() {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(150, 110, 30));
    QPainterPath tab;
    tab.moveTo(1.5, 4.5);
    tab.lineTo(1.5, 2.5);
    tab.lineTo(6.5, 2.5);
    tab.lineTo(8.0, 4.5);
    p.setBrush(QColor(222, 180, 80));
    p.drawPath(tab);
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    return QIcon(QPixmap::fromImage(image));
  }
  QIcon folder_;
};

QString CleanFolder(const std::string& folder) {
  QString path = QDir::cleanPath(QString::fromStdString(folder));
  return path.isEmpty() ? QStringLiteral("/") : path;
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
  // Made on the window's thread, where its picture may be painted; kept for the program's run, as
  // the model's gathering thread may still ask it while the model goes.
  static QAbstractFileIconProvider* const icons = new FixedFolderIcons;
  model_->setIconProvider(icons);
  model_->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath("/");
  setModel(model_);
  for (int c = 1; c < model_->columnCount(); ++c) hideColumn(c);
  header()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    if (setting_ || !index.isValid()) return;
    shown_.clear();  // the user's own choice stays where it is
    following_ = false;
    if (!moved) return;
    moved(model_->filePath(index).toStdString());
  });
  // The folders above the one shown are listed a little at a time, away from the window's thread,
  // and sorted as they come in: the folder is shown again where each listing puts it, until the
  // user scrolls or chooses another.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    const QString folder = QDir::cleanPath(loaded);
    listed_.insert(folder);
    if (shown_.isEmpty()) return;
    if (folder == QLatin1String("/") || shown_.startsWith(folder + QLatin1Char('/'))) ShowPath();
    if (!listed_.contains(QFileInfo(shown_).path())) return;
    // The model sorts what it has just listed on its next turn: shown once more after that.
    QTimer::singleShot(0, this, [this, folder = shown_] {
      if (shown_ == folder) ShowPath();
      if (shown_ == folder) shown_.clear();
    });
  });
  auto follow = [this] {
    if (!following_ || follow_queued_) return;
    follow_queued_ = true;
    QTimer::singleShot(0, this, [this] {
      follow_queued_ = false;
      if (following_ && currentIndex().isValid()) scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    });
  };
  connect(model_, &QAbstractItemModel::rowsInserted, this, follow);
  connect(model_, &QAbstractItemModel::layoutChanged, this, follow);
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { following_ = false; });
}

void FolderList::SetPath(const std::string& folder) {
  // The folder already chosen here (a click on it moved the files to it) stays as it is: scrolling
  // to it in the middle of the click would put another folder under the pointer, and the click
  // would end by highlighting that one. A folder still being brought into view goes on being so.
  const QModelIndex current = currentIndex();
  if (current.isValid() && QDir::cleanPath(model_->filePath(current)) == CleanFolder(folder)) return;
  shown_ = CleanFolder(folder);
  following_ = true;
  if (!ShowPath() || listed_.contains(QFileInfo(shown_).path())) shown_.clear();
}

bool FolderList::ShowPath() {
  const QModelIndex index = model_->index(shown_);
  if (!index.isValid()) return false;
  setting_ = true;
  for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) expand(above);
  setCurrentIndex(index);
  scrollTo(index, QAbstractItemView::PositionAtCenter);
  setting_ = false;
  return true;
}

void FolderList::mousePressEvent(QMouseEvent* event) {
  following_ = false;
  QTreeView::mousePressEvent(event);
}

void FolderList::keyPressEvent(QKeyEvent* event) {
  following_ = false;
  QTreeView::keyPressEvent(event);
}

bool FolderList::Loading() const { return !shown_.isEmpty(); }

std::string FolderList::Path() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? model_->filePath(index).toStdString() : std::string();
}

}  // namespace hy
