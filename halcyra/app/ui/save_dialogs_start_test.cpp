// Where the save dialogs start on a fresh home when the program was started from another folder:
// each in the user folder it belongs to, never in the folder the program was started from; and a
// name typed without an extension takes the chosen file type's.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"

namespace hy {
namespace {

class SaveDialogsStartInUserFoldersTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    started_from_ = QDir::currentPath();
    elsewhere_ = QString::fromStdString(home() + "started here");
    QDir().mkpath(elsewhere_);
    QDir::setCurrent(elsewhere_);
  }
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ResetPracticeWindows();
    QDir::setCurrent(started_from_);
    ProgramRunTest::TearDown();
  }
  // When the next file dialog shows: its folder into `folder`, then `answer` (Cancel when empty).
  static void WhenSaveDialogShows(QString* folder, std::function<void(QFileDialog&)> answer = {}) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, folder, answer] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        poll->stop();
        poll->deleteLater();
        *folder = dialog->directory().absolutePath();
        if (answer) answer(*dialog);
        if (dialog->isVisible()) dialog->reject();
        return;
      }
    });
    poll->start();
  }
  QString started_from_;
  QString elsewhere_;
};

TEST_F(SaveDialogsStartInUserFoldersTest, EachSaveDialogStartsInItsUserFolder) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  struct Caller {
    const char* name;
    int folder;
    std::function<void()> open;
  };
  const std::vector<Caller> callers = {
      {"Appointments > Client List > Export List", kFolderReports,
       [&w] {
         w.Action("mnuClients")->trigger();
         ClientListForm().findChild<QPushButton*>("btnExport")->click();
       }},
      {"Print to PDF File (no printer)", kFolderReports, [&w] { AskPdfPath(&w, "Chart Listing"); }},
  };
  for (const Caller& caller : callers) {
    QString folder;
    WhenSaveDialogShows(&folder);
    caller.open();
    ASSERT_FALSE(folder.isEmpty()) << caller.name << ": no save dialog";
    EXPECT_EQ(QDir(folder).absolutePath(), QDir(QString::fromStdString(FolderPath(caller.folder))).absolutePath())
        << caller.name;
    EXPECT_NE(QDir(folder).absolutePath(), QDir(elsewhere_).absolutePath()) << caller.name;
  }

  // The list exported under a name typed without an extension: the chosen type's extension is
  // added, and the file lies in Reports & Graphics.
  QString folder;
  WhenSaveDialogShows(&folder, [](QFileDialog& dialog) {
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->setText("My Clients");
    static_cast<QDialog&>(dialog).accept();
  });
  ClientListForm().findChild<QPushButton*>("btnExport")->click();
  const std::string saved = FolderPath(kFolderReports) + "My Clients.csv";
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(saved))) << saved;
  EXPECT_FALSE(QFileInfo::exists(elsewhere_ + "/My Clients"));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(FolderPath(kFolderReports) + "My Clients")));
}

}  // namespace
}  // namespace hy
