// A first instance that does not answer (stopped, as a busy or hung window thread would be) and a
// second start with a chart file: the second waits for the hand-over, tells the user the first does
// not answer, and starts beside it without touching the first's recovery files. The first instance
// is this test program run again with the disabled case below, on the same home.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <sys/types.h>
#include <signal.h>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/program/instance_handover.h"
#include "halcyra/chartfiles/chart_test_charts.h"

namespace hy {
namespace {

constexpr char kInnerTest[] = "StalledFirstInstanceStartTest.DISABLED_FirstInstanceWithAChartOpen";

// The crash-recovery files below a home: each chart's own files and the retained ones, by path.
std::map<std::string, std::string> RecoveryFiles(const std::string& home) {
  std::map<std::string, std::string> files;
  QDirIterator it(QString::fromStdString(home), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString name = QFileInfo(path).fileName();
    if (!name.startsWith("~S") && !name.startsWith("retain", Qt::CaseInsensitive)) continue;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) files[path.toStdString()] = f.readAll().toStdString();
  }
  return files;
}

std::string OneChartFile(const std::string& path, const std::string& name) {
  OpenChartFileEntry e;
  e.Header.Description = name;
  ChartListEntry c;
  c.Record = test::MakeChart(name, 1970, 3, 4, 5, 6, 0, 0.0f, 51.5f, 0.0f, "GMT", "London", "England");
  e.Charts.push_back(c);
  EXPECT_TRUE(SaveChartFile(path, ChartFileFormat::kCurrent, e));
  return path;
}

class StalledFirstInstanceStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (first_.state() != QProcess::NotRunning) {
      const auto pid = static_cast<pid_t>(first_.processId());
      ::kill(pid, SIGCONT);
      ::kill(pid, SIGKILL);
      first_.waitForFinished(10000);
    }
    handover_.reset();
    test::ProgramRunTest::TearDown();
  }
  QProcess first_;
  std::unique_ptr<InstanceHandover> handover_;
};

TEST_F(StalledFirstInstanceStartTest, ASecondStartBesideAStoppedFirstTellsTheUserAndLeavesItsRecoveryFilesAlone) {
  const std::string quentin = OneChartFile(home() + "quentin.HYcht", "Quentin");
  const std::string zebulon = OneChartFile(home() + "zebulon.HYcht", "Zebulon");
  const std::string ready = home() + "first-ready";

  // The first instance: started on this home with Quentin's chart, until its chart is listed.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HALCYRA_HOME", QString::fromStdString(home()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HY_FIRST_INSTANCE_CHARTS", QString::fromStdString(quentin));
  env.insert("HY_FIRST_INSTANCE_READY", QString::fromStdString(ready));
  first_.setProcessEnvironment(env);
  first_.setProcessChannelMode(QProcess::MergedChannels);
  first_.start(QCoreApplication::applicationFilePath(),
               {QString("--gtest_filter=") + kInnerTest, "--gtest_also_run_disabled_tests"});
  ASSERT_TRUE(first_.waitForStarted(10000));
  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(QString::fromStdString(ready)) && clock.elapsed() < 90000 &&
         first_.state() == QProcess::Running) {
    first_.waitForReadyRead(100);
  }
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(ready))) << first_.readAll().toStdString();
  const std::map<std::string, std::string> before = RecoveryFiles(home());
  ASSERT_FALSE(before.empty()) << "the first instance wrote no recovery file";
  bool quentins = false;
  for (const auto& [path, bytes] : before) quentins = quentins || bytes.find("Quentin") != std::string::npos;
  EXPECT_TRUE(quentins);

  // Stopped, it keeps its socket but answers nobody.
  ASSERT_EQ(::kill(static_cast<pid_t>(first_.processId()), SIGSTOP), 0);

  // The second start, as main() makes it: the hand-over finds no answer, then the program starts.
  const std::string command = "LOAD " + zebulon;
  EXPECT_EQ(InstanceHandover::HandOver(command), HandoverResult::kNoAnswer);
  InstallFeatures();
  handover_ = std::make_unique<InstanceHandover>();
  handover_->Listen();
  std::string stop;
  window_ = StartMainProgram(command, handover_.get(), &stop, false);
  ASSERT_TRUE(window_) << stop;
  test::WaitFor([this] { return window_->GetChartCount() != 0; });
  EXPECT_EQ(window_->GetChartCount(), 1) << "the second start's chart opens all the same";

  bool told = false;
  for (const MessageRequest& m : boxes_->shown) {
    told = told || m.prompt.find("does not answer") != std::string::npos;
    EXPECT_EQ(m.prompt.find("Calculated charts exist from the previous session"), std::string::npos) << m.prompt;
  }
  EXPECT_TRUE(told) << "the user was not told that the first instance does not answer";

  // Every recovery file of the first instance is as it was, byte for byte.
  const std::map<std::string, std::string> after = RecoveryFiles(home());
  for (const auto& [path, bytes] : before) {
    const auto found = after.find(path);
    ASSERT_NE(found, after.end()) << path << " is gone";
    EXPECT_EQ(found->second, bytes) << path << " was overwritten";
  }
  window_.reset();
}

// The first instance of the case above, run in a process of its own on the home it is given.
TEST_F(StalledFirstInstanceStartTest, DISABLED_FirstInstanceWithAChartOpen) {
  const char* charts = std::getenv("HY_FIRST_INSTANCE_CHARTS");
  const char* ready = std::getenv("HY_FIRST_INSTANCE_READY");
  const char* home = std::getenv("HY_FIRST_INSTANCE_HOME");
  if (!charts || !ready) GTEST_SKIP() << "run by StalledFirstInstanceStartTest only";
  // The fixture made a home of its own; the first instance works on the one it was given.
  const QString given = QFileInfo(QString::fromUtf8(ready)).absolutePath() + "/";
  setenv("HALCYRA_HOME", home ? home : given.toUtf8().constData(), 1);
  ResetProgramRun();
  InstallFeatures();
  handover_ = std::make_unique<InstanceHandover>();
  ASSERT_TRUE(handover_->Listen());
  std::string stop;
  window_ = StartMainProgram(std::string("LOAD ") + charts, handover_.get(), &stop, false);
  ASSERT_TRUE(window_) << stop;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000 && (window_->GetChartCount() == 0 || RecoveryFiles(given.toStdString()).empty())) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  ASSERT_GT(window_->GetChartCount(), 0);
  QFile marker(QString::fromUtf8(ready));
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  // Runs until the test that started it ends it; a safety net should it be left behind.
  QTimer::singleShot(180000, [] { QCoreApplication::exit(0); });
  QApplication::exec();
}

}  // namespace
}  // namespace hy
