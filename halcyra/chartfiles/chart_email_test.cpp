// Charts leaving the program: the message handed to the mail program, and the backup of the user's
// files and restore of chart files (the whole user-files tree, the Charts folder whichever folder
// charts were last opened from, and a failure reported as one).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/desktop_opener.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ChartBackupTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetFolderTable();
    InitFolders(0);
    user_ = FolderPath(kFolderUserFiles);
    for (const char* f : {"Charts/Ada.HYcht", "Charts/Old.cht", "Charts/Old.chm", "Charts/notes.txt",
                          "Pages/Mine.pag", "Wheels & Dials/Mine.wh1", "Settings/Halcyra9.ini",
                          "Databases/myClients", "top.txt"}) {
      Put(user_ + f, f);
    }
  }
  void TearDown() override {
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  static void Put(const std::string& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  static bool Has(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }
  std::string user_;
};

TEST_F(ChartBackupTest, AFullBackupCopiesTheWholeTreeAndChartsOnlyTheChartsFolder) {
  // Charts were last opened from another folder: the charts backup still takes the user's own.
  const std::string elsewhere = home() + "elsewhere/";
  Put(elsewhere + "Stranger.HYcht", "x");
  FolderTable().paths[kFolderCharts] = elsewhere;

  const std::string all = home() + "backup all/";
  int copied = 0;
  ASSERT_TRUE(BackupChartFiles(false, all, copied));
  EXPECT_EQ(copied, 9);
  for (const char* f : {"Charts/Ada.HYcht", "Charts/Old.chm", "Pages/Mine.pag", "Wheels & Dials/Mine.wh1",
                        "Settings/Halcyra9.ini", "Databases/myClients", "top.txt"}) {
    EXPECT_TRUE(Has(all + f)) << f;
  }

  const std::string charts = home() + "backup charts/";
  EXPECT_EQ(BackupSourceFolder(true), user_ + "Charts/");
  ASSERT_TRUE(BackupChartFiles(true, charts, copied));
  EXPECT_EQ(copied, 3);  // "*ch?": the chart files and their comment companions
  EXPECT_TRUE(Has(charts + "Ada.HYcht"));
  EXPECT_TRUE(Has(charts + "Old.cht"));
  EXPECT_TRUE(Has(charts + "Old.chm"));
  EXPECT_FALSE(Has(charts + "notes.txt"));
  EXPECT_FALSE(Has(charts + "Stranger.HYcht"));

  // A target inside the user-files folder does not copy the backup into itself.
  const std::string inside = user_ + "Backup/";
  ASSERT_TRUE(BackupChartFiles(false, inside, copied));
  EXPECT_EQ(copied, 9);
  EXPECT_FALSE(Has(inside + "Backup"));
}

TEST_F(ChartBackupTest, AFileThatCannotBeCopiedMakesTheBackupFail) {
  // A folder stands in the target where one file's copy would go: that file cannot be copied.
  const std::string backup = home() + "backup/";
  QDir().mkpath(QString::fromStdString(backup + "Pages/Mine.pag"));
  int copied = 0;
  EXPECT_FALSE(BackupChartFiles(false, backup, copied));
  EXPECT_EQ(copied, 8);  // every other file is still copied
  EXPECT_TRUE(Has(backup + "Charts/Ada.HYcht"));
}

TEST_F(ChartBackupTest, RestoreWritesIntoTheCurrentChartFolder) {
  const std::string backup = home() + "backup/";
  Put(backup + "Ada.HYcht", "new");
  const std::string current = home() + "current/";
  QDir().mkpath(QString::fromStdString(current));
  FolderTable().paths[kFolderCharts] = current;
  EXPECT_EQ(RestoreChartFiles(backup), 1);
  EXPECT_TRUE(Has(current + "Ada.HYcht"));
}

TEST(ChartMailTest, TheMessageReachesTheMailProgramWithSingleLineEnds) {
  // The program runs on a thread of its own: the arguments are looked at once its answer is back.
  std::vector<std::string> handed;
  std::atomic<bool> ran{false};
  SetDesktopOpenerRunner([&handed, &ran](const std::string&, const std::vector<std::string>& arguments) {
    handed = arguments;
    ran = true;
    return 0;
  });
  SendMailWithMailProgram("Halcyra Charts", "\r\nCharts from Halcyra v9\r\n\r\nAda\r\n", "", "a@example.org");
  QDeadlineTimer deadline(20000);
  while (!ran && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  SetDesktopOpenerRunner({});
  ASSERT_TRUE(ran);
  std::string body;
  for (std::size_t i = 0; i + 1 < handed.size(); ++i) {
    if (handed[i] == "--body") body = handed[i + 1];
  }
  EXPECT_EQ(body, "\nCharts from Halcyra v9\n\nAda\n");
}

}  // namespace
}  // namespace hy
