// The folder tree of Chart > Open... > File... as a user meets it beside a crowded folder: the chart
// folder shares its parent with 20,000 entries (files and folders). The tree opens at the chart
// folder, expanded and scrolled to it, and the window keeps answering while the folders are listed.
#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/folder_browser.h"

namespace hy {
namespace {

class FolderTreeStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    theme_paths_ = QIcon::themeSearchPaths();
    theme_name_ = QIcon::themeName();
    // An icon theme with a folder and a text-file picture, as a desktop has: a tree that looked
    // its entries up in the theme would give the files their own picture.
    const QString theme = QString::fromStdString(home()) + "icons/hytest/";
    ASSERT_TRUE(QDir().mkpath(theme + "16x16"));
    QFile index(theme + "index.theme");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=hytest\nDirectories=16x16\n\n[16x16]\nSize=16\nType=Fixed\n");
    index.close();
    int shade = 0;
    for (const char* name : {"folder", "text-plain", "text-x-generic", "unknown", "inode-directory"}) {
      QImage picture(16, 16, QImage::Format_ARGB32);
      picture.fill(QColor(40 * shade++, 90, 160));
      ASSERT_TRUE(picture.save(theme + "16x16/" + name + ".png"));
    }
    QIcon::setThemeSearchPaths({QString::fromStdString(home()) + "icons"});
    QIcon::setThemeName("hytest");
  }
  void TearDown() override {
    QIcon::setThemeSearchPaths(theme_paths_);
    QIcon::setThemeName(theme_name_);
    DestroyFileManager();
    ResetChartDB();
    ResetOpenChartFiles();
    ProgramRunTest::TearDown();
  }
  QStringList theme_paths_;
  QString theme_name_;
};

TEST_F(FolderTreeStartTest, TheTreeOpensAtTheChartFolderBesideTwentyThousandEntriesAndTheWindowAnswers) {
  InstallUserFiles();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  // The chart folder's parent holds 10,000 files and 10,000 folders beside it, named to be listed
  // before it: the tree must scroll down to it once they are in.
  const QString charts = QDir::cleanPath(QString::fromStdString(FolderPath(kFolderCharts)));
  ASSERT_TRUE(QDir(charts).exists()) << charts.toStdString();
  const QString crowd = QFileInfo(charts).path();
  for (int i = 0; i < 10000; ++i) {
    ASSERT_TRUE(QDir(crowd).mkdir(QStringLiteral("aa%1").arg(i, 5, 10, QLatin1Char('0'))));
    QFile file(crowd + QStringLiteral("/aa%1.txt").arg(i, 5, 10, QLatin1Char('0')));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }

  ChartDatabaseDialog& db = ChartDB(&w);
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(db.isVisible());

  bool answered = false;
  QTimer::singleShot(0, [&] {
    auto* fm = dynamic_cast<FileManagerDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(fm, nullptr) << "no File Management window";
    auto* tree = fm->findChild<FolderList*>();
    ASSERT_NE(tree, nullptr);
    // A timer of the window's own, counted while the tree lists the folders above the chart folder.
    int served = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&served] { ++served; });
    tick.start(0);
    fm->findChild<QPushButton*>("btnDir")->click();
    ASSERT_TRUE(fm->FolderListShown());
    const int served_at_opening = served;
    QTRY_VERIFY_WITH_TIMEOUT(!tree->Loading(), 120000);
    tick.stop();
    EXPECT_GT(served, served_at_opening) << "no timer event was served while the tree was listed";

    // Open at the chart folder, every folder above it expanded, and scrolled so that it is seen.
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(tree->Path())), charts);
    const QModelIndex at = tree->currentIndex();
    ASSERT_TRUE(at.isValid());
    for (QModelIndex above = at.parent(); above.isValid(); above = above.parent())
      EXPECT_TRUE(tree->isExpanded(above)) << above.data().toString().toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualRect(at)))
        << "the chart folder is not in view: " << tree->visualRect(at).y();

    // The crowded folder's folders are listed (its files are not), and every entry, a file among
    // them, is given the one folder picture without a look-up of its own.
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex parent = at.parent();
    QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(parent) > 10000, 60000);
    const qint64 picture = at.data(Qt::DecorationRole).value<QIcon>().cacheKey();
    for (const int row : {0, 500, 5000, 9999})
      EXPECT_EQ(model->index(row, 0, parent).data(Qt::DecorationRole).value<QIcon>().cacheKey(), picture) << row;
    ASSERT_NE(model->iconProvider(), nullptr);
    EXPECT_EQ(model->iconProvider()->icon(QFileInfo(crowd + "/aa00001.txt")).cacheKey(), picture);
    answered = true;
    fm->findChild<QPushButton*>("CancelButton")->click();
  });
  db.findChild<QPushButton*>("FileButton")->click();
  EXPECT_TRUE(answered);
  db.close();
}

}  // namespace
}  // namespace hy
