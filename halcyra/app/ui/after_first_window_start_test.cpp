// Start-up work the first window does not need runs once the main window is up: the test calculation
// of the ephemeris folder (a file the folder lacks is reported over the main window) and the page
// designer's object definitions.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <string>

#include "tests/wait_for.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/program/startup.h"

namespace hy {
namespace {

// Answers every box (leaving "Do not show this again" alone), noting whether the main window was
// there when the report of the missing file came.
class WindowAwareBackend : public test::AnsweringBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    // The points left out are named in one line (the orbital elements file's too, where the folder
    // has none).
    const std::size_t left_out = request.prompt.find("Left out: ");
    if (left_out != std::string::npos &&
        request.prompt.find("Chiron and the main asteroids (seas_18.se1)", left_out) != std::string::npos) {
      missing_file_reported_over_window = TheMainWindow() != nullptr;
    }
    MessageAnswer answer = AnsweringBackend::Show(request);
    answer.ticked = false;
    return answer;
  }
  int missing_file_reported_over_window = -1;  // -1: never reported
};

class AfterFirstWindowStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    auto backend = std::make_unique<WindowAwareBackend>();
    watching_ = backend.get();
    boxes_ = backend.get();
    SetMessageBackend(std::move(backend));
    InstallChartPages();  // the feature that writes the definitions, as the program installs it
  }
  void TearDown() override {
    ClearLateStartupSteps();
    unsetenv("SE_EPHE_PATH");
    ProgramRunTest::TearDown();
  }
  // The system's ephemeris files but the one of Chiron and the main asteroids for 1800 to 2400.
  std::string FolderWithoutChiron() {
    const std::string folder = home() + "ephe/";
    QDir().mkpath(QString::fromStdString(folder));
    const QDir system("/usr/share/libswe/ephe");
    for (const QFileInfo& file : system.entryInfoList({"*.se1"}, QDir::Files)) {
      if (file.fileName() == "seas_18.se1") continue;
      QFile::link(file.absoluteFilePath(), QString::fromStdString(folder) + file.fileName());
    }
    return folder;
  }
  WindowAwareBackend* watching_ = nullptr;
};

TEST_F(AfterFirstWindowStartTest, AMissingEphemerisFileIsReportedAndTheDefinitionsWrittenOnceTheWindowIsUp) {
  if (!QFileInfo::exists("/usr/share/libswe/ephe/seas_18.se1")) GTEST_SKIP() << "no system ephemeris files";
  setenv("SE_EPHE_PATH", FolderWithoutChiron().c_str(), 1);
  std::string stop;

  // Not shown: the test runs at the end of the start-up, the main window made.
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  EXPECT_FALSE(AfterFirstWindowWorkPending());
  EXPECT_EQ(watching_->missing_file_reported_over_window, 1);

  // Shown: the start-up steps only set the folder; the test follows the window's first exposure.
  const QString definitions = QString::fromStdString(FolderPath(kFolderAppDataLocal) + "objects.dfn");
  EXPECT_TRUE(QFile::exists(definitions));
  window_.reset();
  ResetProgramRun();
  ASSERT_TRUE(QFile::remove(definitions));
  watching_->missing_file_reported_over_window = -1;
  ASSERT_TRUE(RunStartupSteps("").outcome != StartupOutcome::kStop);
  EXPECT_TRUE(AfterFirstWindowWorkPending());
  EXPECT_TRUE(SwissEphState().PathSet);
  EXPECT_EQ(watching_->missing_file_reported_over_window, -1);
  EXPECT_FALSE(QFile::exists(definitions));
  ResetProgramRun();
  window_ = StartMainProgram("", nullptr, &stop, true);
  ASSERT_TRUE(window_) << stop;
  test::WaitFor([] { return !AfterFirstWindowWorkPending(); });
  EXPECT_FALSE(AfterFirstWindowWorkPending());
  EXPECT_EQ(watching_->missing_file_reported_over_window, 1);
  EXPECT_TRUE(QFile::exists(definitions));
}

}  // namespace
}  // namespace hy
