// A user's files taken to safety and brought back as the menus do it: every file of the user-files
// tree in the backup, the charts restored into a fresh home, and the import of a backup bringing
// back the charts, the default place, the designs and the interpretations, but no settings key.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/userfiles/ui/folder_browser.h"
#include "halcyra/userfiles/ui/import_dialog.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class BackupRestoreStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetFolderBrowserAnswer({});
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  // Starts the program on a home of its own, as a user whose files lie there.
  void StartIn(const std::string& home_folder) {
    if (window_) {
      window_->SkipUnsavedCheck = true;
      window_.reset();
      ResetProgramRun();
    }
    QDir().mkpath(QString::fromStdString(home_folder));
    setenv("HALCYRA_HOME", home_folder.c_str(), 1);
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  // Answers the next folder dialog with `folder`, as the user picks it there.
  static void PickFolder(const std::string& folder) {
    const QString wanted = QDir(QString::fromStdString(folder)).absolutePath();
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, wanted] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        dialog->setDirectory(wanted);
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(wanted);
        const QStringList chosen = dialog->selectedFiles();
        if (chosen.isEmpty() || QDir(chosen.first()).absolutePath() != wanted) return;  // asked again
        poll->stop();
        poll->deleteLater();
        static_cast<QDialog*>(dialog)->accept();
        return;
      }
    });
    poll->start();
  }
  static void Put(const std::string& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  static bool Has(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }
  static std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    const QDir root(QString::fromStdString(folder));
    QDirIterator it(root.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files.push_back(root.relativeFilePath(it.next()).toStdString());
    return files;
  }
  std::string LastMessage() const { return boxes_->shown.empty() ? "" : boxes_->shown.back().prompt; }
};

TEST_F(BackupRestoreStartTest, EveryUserFileIsBackedUpAndComesBackInAFreshHome) {
  StartIn(home() + "first/");
  // ---- The user's own files: charts, settings, pages, designs, tasks, clients and appointments.
  const std::string user = FolderPath(kFolderUserFiles);
  OpenChartFileEntry entry;
  entry.Charts.push_back(ChartListEntry{test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.1f, 51.48f, 0.0f), {}, {}});
  entry.Header.ChartCount = 1;
  ASSERT_TRUE(SaveChartFile(FolderPath(kFolderCharts) + "Clients.HYcht", ChartFileFormat::kCurrent, entry));
  WriteIniString("Halcyra", "BackupMarker", "first home");
  const std::vector<std::pair<int, std::string>> own = {
      {kFolderPlaces, "Place0.fil"},      {kFolderPages, "Mine.pag"},          {kFolderWheelsDials, "Mine.wh1"},
      {kFolderTasks, "Mine.tsk"},         {kFolderInterpretations, "Mine.int"}, {kFolderDatabases, "myClients"},
      {kFolderDatabases, "myAppointments"}};
  for (const auto& [folder, name] : own) Put(FolderPath(folder) + name, "the user's " + name);

  // ---- Utilities > Backup All User Files...: the whole tree, reported as done.
  const std::string backup = home() + "backup/";
  QDir().mkpath(QString::fromStdString(backup));
  PickFolder(backup);
  window_->Action("UtilBackup")->trigger();
  EXPECT_EQ(LastMessage(), "Files were successfully backed up.");
  const std::vector<std::string> files = FilesBelow(user);
  ASSERT_FALSE(files.empty());
  for (const std::string& f : files) EXPECT_TRUE(Has(backup + f)) << f;
  for (const auto& [folder, name] : own) {
    const std::string relative = FolderPath(folder).substr(user.size()) + name;
    EXPECT_TRUE(Has(backup + relative)) << relative;
  }

  // ---- Chart > Backup & Restore > Backup Charts...: the chart files of the Charts folder alone.
  const std::string charts_backup = home() + "charts backup/";
  QDir().mkpath(QString::fromStdString(charts_backup));
  PickFolder(charts_backup);
  window_->Action("mnuBackupCharts")->trigger();
  EXPECT_EQ(LastMessage(), "Files were successfully backed up.");
  EXPECT_TRUE(Has(charts_backup + "Clients.HYcht"));
  EXPECT_FALSE(Has(charts_backup + "Mine.pag"));

  // ---- A fresh home: Restore Charts... writes into its chart folder.
  StartIn(home() + "fresh/");
  const std::string fresh_charts = FolderPath(kFolderCharts);
  ASSERT_FALSE(Has(fresh_charts + "Clients.HYcht"));
  PickFolder(charts_backup);
  window_->Action("mnuRestore")->trigger();
  EXPECT_NE(LastMessage().find("chart files were restored."), std::string::npos) << LastMessage();
  EXPECT_TRUE(Has(fresh_charts + "Clients.HYcht"));

  // ---- Import Charts and Settings from the backup ("Other location..."), items 0 to 4.
  QFile::remove(QString::fromStdString(fresh_charts + "Clients.HYcht"));
  SetFolderBrowserAnswer([backup](const std::string&, const std::string&) { return backup; });
  test::WhenReady([] { return dynamic_cast<ImportDialog*>(QApplication::activeModalWidget()) != nullptr; }, [] {
    auto* dialog = dynamic_cast<ImportDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no Import Charts and Settings window";
      return;
    }
    EXPECT_EQ(dialog->lstWhatToImport->count(), 5);
    dialog->TickAll(true);
    dialog->btnImport->click();
    if (dialog->isVisible()) dialog->close();
  });
  window_->Action("UtilImport")->trigger();
  EXPECT_NE(LastMessage().find("Import finished."), std::string::npos) << LastMessage();
  EXPECT_TRUE(Has(FolderPath(kFolderCharts) + "Clients.HYcht"));
  for (const auto& [folder, name] : own) {
    // No import item takes clients or appointments: they are found in the backup only.
    if (folder == kFolderDatabases) EXPECT_FALSE(Has(FolderPath(folder) + name)) << name;
    else EXPECT_EQ(ReadFile(FolderPath(folder) + name), "the user's " + name);
  }
  EXPECT_EQ(ReadIniString("Halcyra", "BackupMarker", ""), "");
}

}  // namespace
}  // namespace hy
