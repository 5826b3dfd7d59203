// A first start on a fresh home as the user sees it: the user-files folders are made under the
// wait window, whose closing pause lets it keep painting (nothing on the window thread sleeps);
// the rest of the start-up and the main window are made during that pause, and the main window
// shows once the pause is over. A question a start-up step asks meanwhile is not covered.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/program/startup.h"
#include "halcyra/userfiles/ui/wait_window.h"
#include "platform/ui/qt_message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class FirstStartPauseStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetProgramRun();
  }
  void TearDown() override {
    window_.reset();
    // The splash of a shown start goes by a timer of the main window, which the test's end stops:
    // it is not left for the next test to find.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "Initial") delete top;
    }
    SetUserFilesWaitWindow(nullptr);
    MigrateFinalPauseMs() = 0;
    ResetProgramRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(FirstStartPauseStartTest, TheWaitWindowKeepsPaintingThroughTheClosingPause) {
  // Long enough that the rest of the start-up fits in it on a loaded machine and in instrumented
  // builds: the test is about what runs during the pause, not how quickly.
  constexpr int kPause = 5000;
  MigrateFinalPauseMs() = kPause;
  // A timer of the window thread: it can only tick while start-up lets events through.
  int ticks_in_rest = 0, left_at_rest = -1, progress_at_end = 0, progress_max = 0;
  bool main_shown_under_wait = false;
  std::string folder_caption;
  PaintCounter counter;
  QPointer<QWidget> seen;
  QTimer watch;
  watch.setInterval(25);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* w = ShownUserFilesWaitWidget();
    if (!w || !w->isVisible()) return;
    if (seen != w) {
      seen = w;
      w->installEventFilter(&counter);
    }
    // The last state seen before the window goes is the one the pause shows.
    if (auto* bar = w->findChild<QProgressBar*>("pbWait")) {
      progress_at_end = bar->value();
      progress_max = bar->maximum();
    }
    if (auto* folder = w->findChild<QLabel*>("lblFolder")) folder_caption = folder->text().toStdString();
    // Once the main window is made, only what is left of the pause is waited, the window thread
    // free to tick and paint.
    if (TheMainWindow()) {
      if (left_at_rest < 0) left_at_rest = UserFilesPauseLeftMs();
      if (TheMainWindow()->isVisible()) main_shown_under_wait = true;
      ++ticks_in_rest;
    }
    w->update();  // a repaint asked for during the pause is carried out during the pause
  });
  watch.start();
  QElapsedTimer clock;
  clock.start();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, true);
  const qint64 took = clock.elapsed();
  watch.stop();
  ASSERT_TRUE(window_) << stop;
  window_->SkipUnsavedCheck = true;

  // The pause is kept, and the window thread went on ticking and painting through it.
  EXPECT_GE(took, kPause);
  // The start-up went on during the pause: the main window was made while the finished wait window
  // was still being read, and shown only after it.
  ASSERT_GT(left_at_rest, 0) << "the main window was not made during the pause";
  EXPECT_FALSE(main_shown_under_wait);
  EXPECT_GE(ticks_in_rest, left_at_rest / 25 / 3);
  EXPECT_GE(counter.paints, 2);
  EXPECT_EQ(progress_max, 14);
  EXPECT_EQ(progress_at_end, progress_max);  // every folder done before the pause
  EXPECT_FALSE(folder_caption.empty());
  // The wait window is gone once the folders are made; the main window is up over the new tree.
  EXPECT_EQ(ShownUserFilesWaitWidget(), nullptr);
  EXPECT_TRUE(seen.isNull());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(FolderExists(FolderPath(kFolderCharts)));
}

TEST_F(FirstStartPauseStartTest, AQuestionAskedDuringThePauseIsNotCoveredByTheWaitWindow) {
  // A user's tree of an older version whose last run ended without its shut-down: the tree is
  // brought up to date under the wait window, and during its pause the start-up asks whether the
  // previous session's charts are to be retrieved.
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  window_->SkipUnsavedCheck = true;
  window_.reset();
  const std::string settings = FolderPath(kFolderSettings) + "Halcyra9.ini";
  WriteIniNumber(kMainSection, "VersionMark", 7000, settings);
  const std::string crashed = MakeChartSlotFileName(1, 1, false);
  WriteFile(crashed.substr(home().size()), std::string(64, '\0'));
  ResetProgramRun();

  MigrateFinalPauseMs() = 5000;
  auto recording = SetMessageBackend(std::make_unique<QtMessageBackend>());
  bool asked = false, wait_window_over_question = false;
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    asked = true;
    QWidget* wait = ShownUserFilesWaitWidget();
    if (wait && wait->isVisible()) wait_window_over_question = true;
    if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
    else box->reject();
  });
  answer.start();
  QElapsedTimer clock;
  clock.start();
  window_ = StartMainProgram("", nullptr, &stop, true);
  answer.stop();
  SetMessageBackend(std::move(recording));
  ASSERT_TRUE(window_) << stop;
  window_->SkipUnsavedCheck = true;

  EXPECT_TRUE(asked);
  // The wait window, which stays above the others, went out of the question's way, and with it the
  // rest of its pause: the main window came up after the answer.
  EXPECT_FALSE(wait_window_over_question);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(ShownUserFilesWaitWidget(), nullptr);
  EXPECT_TRUE(window_->isVisible());
}

}  // namespace
}  // namespace hy
