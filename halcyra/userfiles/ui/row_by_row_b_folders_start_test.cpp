// The file-management window as a user meets it on a fresh HALCYRA_HOME. Chart > Save to File
// (F12), Folder, a click on the folder "Aspects" in the folder list: the files of that folder are
// listed and the folder list highlights that folder, not the one that came under the pointer. And
// the displayed points file chosen in Chart Options, renamed to another letter case of its name,
// stays the file in use under its new spelling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/userfiles/ui/chart_merge_window.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/folder_browser.h"

namespace hy {
namespace {

// True when `folder` is among the recent folders of the recent-folders menu.
bool InRecentFolders(const QString& folder) {
  for (const std::string& f : MainSettings().RecentFolders)
    if (QDir::cleanPath(QString::fromStdString(f)).compare(folder, Qt::CaseInsensitive) == 0) return true;
  return false;
}

class RowByRowBFoldersStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetFileNameAsker({});
    DestroyChartMergeWindow();
    DestroyFileManager();
    ResetChartDB();
    ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    InstallUserFiles();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
};

TEST_F(RowByRowBFoldersStartTest, TheFolderListHighlightsTheFolderClicked) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Folder Child", "1 Jan 2000", "12:00", "0:00"});
  const QString aspects = QDir::cleanPath(QString::fromStdString(FolderPath(kFolderAspects)));
  ASSERT_TRUE(QDir(aspects).exists()) << aspects.toStdString();

  bool answered = false;
  std::string listed, highlighted, current;
  bool browsed_into_recent = true;
  QTimer::singleShot(0, [&] {
    auto* fm = dynamic_cast<FileManagerDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(fm, nullptr) << "no File Management window";
    // Closed whatever the checks find.
    struct Closer {
      FileManagerDialog* d;
      ~Closer() { d->findChild<QPushButton*>("CancelButton")->click(); }
    } closer{fm};
    auto* tree = fm->findChild<FolderList*>("Dir1");
    ASSERT_NE(tree, nullptr);
    fm->findChild<QPushButton*>("btnDir")->click();
    ASSERT_TRUE(fm->FolderListShown());
    QTRY_VERIFY_WITH_TIMEOUT(!tree->Loading(), 60000);
    QApplication::processEvents();
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex target = model->index(aspects);
    ASSERT_TRUE(target.isValid());
    // The user scrolls until the folder comes into view (at the list's edge) and stays there while
    // the folders around it are still being listed.
    QRect at;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
      tree->scrollTo(target, QAbstractItemView::EnsureVisible);
      at = tree->visualRect(target);
      return tree->viewport()->rect().contains(at.center()) && tree->indexAt(at.center()) == target;
    }()), 60000);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
    QApplication::processEvents();
    listed = fm->Folder();
    // Browsing is not choosing: the folder joins the recent folders only when the dialog is
    // activated on it or it is chosen from the menu.
    browsed_into_recent = InRecentFolders(aspects);
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    if (selected.size() == 1) highlighted = QDir::cleanPath(model->filePath(selected.front())).toStdString();
    current = QDir::cleanPath(QString::fromStdString(tree->Path())).toStdString();
    answered = true;
  });
  w.Action("ChartSave")->trigger();
  ASSERT_TRUE(answered);
  EXPECT_EQ(listed, aspects.toStdString() + "/");
  EXPECT_EQ(highlighted, aspects.toStdString());
  EXPECT_EQ(current, aspects.toStdString());
  EXPECT_FALSE(browsed_into_recent) << "a folder clicked in the folder list went to the recent folders";
}

// In a window with a folder list (Dir1) and its Folder button: the list shown, `folder` clicked
// once it is in view. The folder the list then highlights and holds as current (empty when not one).
struct FolderClick {
  std::string highlighted, current;
};
FolderClick ClickFolderInList(QWidget& window, const QString& folder) {
  FolderClick result;
  auto* tree = window.findChild<FolderList*>("Dir1");
  EXPECT_NE(tree, nullptr);
  if (!tree) return result;
  window.findChild<QPushButton*>("btnDir")->click();
  EXPECT_TRUE(tree->isVisible());
  if (!QTest::qWaitFor([tree] { return !tree->Loading(); }, 60000)) ADD_FAILURE() << "the folder list is still loading";
  auto* model = qobject_cast<QFileSystemModel*>(tree->model());
  const QModelIndex target = model ? model->index(folder) : QModelIndex();
  EXPECT_TRUE(target.isValid()) << folder.toStdString();
  if (!target.isValid()) return result;
  QRect at;
  const bool in_view = QTest::qWaitFor(
      [&] {
        tree->scrollTo(target, QAbstractItemView::EnsureVisible);
        at = tree->visualRect(target);
        return tree->viewport()->rect().contains(at.center()) && tree->indexAt(at.center()) == target;
      },
      60000);
  EXPECT_TRUE(in_view) << "the folder does not come into view";
  if (!in_view) return result;
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
  QApplication::processEvents();
  const QModelIndexList selected = tree->selectionModel()->selectedRows();
  if (selected.size() == 1) result.highlighted = QDir::cleanPath(model->filePath(selected.front())).toStdString();
  result.current = QDir::cleanPath(QString::fromStdString(tree->Path())).toStdString();
  return result;
}

TEST_F(RowByRowBFoldersStartTest, TheChartMergeFolderListHighlightsTheFolderClicked) {
  MainWindow& w = Start();
  const std::string charts = FolderPath(kFolderCharts);
  ASSERT_TRUE(test::WriteTwoChartFile(charts + "pair.HYcht"));
  const QString aspects = QDir::cleanPath(QString::fromStdString(FolderPath(kFolderAspects)));
  // Chart > Open..., File..., the chart file chosen, Merge...: the Chart Merge Utility.
  bool merged_window = false;
  FolderClick click;
  QString files_of;
  bool browsed_into_recent = true;
  ChartDatabaseDialog& db = ChartDB(&w);
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(db.isVisible());
  test::AnswerFileManager("", nullptr, [&](FileManagerDialog& d) {
    const std::vector<std::string> names = d.FileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "pair.HYcht") d.SetSelectedIndex(static_cast<int>(i));
    }
    ASSERT_EQ(d.SelectedEntry(), "pair.HYcht");
    QTimer::singleShot(0, [&] {
      QWidget* merge = QApplication::activeModalWidget();
      ASSERT_TRUE(merge && merge->objectName() == "MergeCharts");
      merged_window = true;
      click = ClickFolderInList(*merge, aspects);
      files_of = merge->findChild<QLabel*>("FilePath")->text();
      browsed_into_recent = InRecentFolders(aspects);
      merge->close();
    });
    d.findChild<QPushButton*>("EditButton")->click();
  });
  db.findChild<QPushButton*>("FileButton")->click();
  db.close();
  ASSERT_TRUE(merged_window);
  EXPECT_TRUE(files_of.startsWith(aspects + "/")) << files_of.toStdString();
  EXPECT_EQ(click.highlighted, aspects.toStdString());
  EXPECT_EQ(click.current, aspects.toStdString());
  EXPECT_FALSE(browsed_into_recent) << "a folder clicked in the folder list went to the recent folders";
}

TEST_F(RowByRowBFoldersStartTest, TheFileInUseRenamedToAnotherLetterCaseStaysInUse) {
  MainWindow& w = Start();
  const std::string folder = FileKindFolder(kFileKindPoints);
  const std::string shipped = folder + MainSettings().PointFileName + ".pts";
  ASSERT_TRUE(QFile::copy(QString::fromStdString(shipped), QString::fromStdString(folder + "mine.pts")))
      << shipped;

  // Chart Options > Displayed Points: mine.pts.
  bool shown = false;
  test::AnswerFileManager("mine.pts", &shown);
  w.Action("SelectPoints")->trigger();
  ASSERT_TRUE(shown);
  ASSERT_EQ(MainSettings().PointFileName, "mine");

  // Again, and Rename... to MINE.pts.
  SetFileNameAsker([folder](QWidget*, const std::string&, std::string& path, bool& own_filter) {
    path = folder + "MINE.pts";
    own_filter = true;
    return true;
  });
  bool renamed = false;
  test::AnswerFileManager("", nullptr, [&renamed](FileManagerDialog& d) {
    const std::vector<std::string> names = d.FileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "mine.pts") d.SetSelectedIndex(static_cast<int>(i));
    }
    ASSERT_EQ(d.SelectedEntry(), "mine.pts");
    d.findChild<QPushButton*>("RenameButton")->click();
    renamed = d.SelectedEntry() == "MINE.pts";
  });
  w.Action("SelectPoints")->trigger();
  ASSERT_TRUE(renamed);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "MINE.pts")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "mine.pts")));
  // The settings name the file as it is spelt now; nothing asked about the file.
  EXPECT_EQ(MainSettings().PointFileName, "MINE");
  EXPECT_EQ(PointSelections().PointFileName, "MINE");
  for (const MessageRequest& m : boxes_->shown) EXPECT_EQ(m.prompt.find("mine.pts"), std::string::npos) << m.prompt;
}

}  // namespace
}  // namespace hy
