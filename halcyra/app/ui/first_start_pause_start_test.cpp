// A first start on a fresh home as the user sees it: the user-files folders are made under the
// wait window, whose closing pause lets it keep painting (nothing on the window thread sleeps),
// and the main window follows.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/program/startup.h"
#include "halcyra/userfiles/ui/wait_window.h"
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
    SetUserFilesWaitWindow(nullptr);
    MigrateFinalPauseMs() = 0;
    ResetProgramRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(FirstStartPauseStartTest, TheWaitWindowKeepsPaintingThroughTheClosingPause) {
  constexpr int kPause = 600;
  MigrateFinalPauseMs() = kPause;
  // A timer of the window thread: it can only tick while start-up lets events through.
  int ticks_with_window = 0, progress_at_end = 0, progress_max = 0;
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
    ++ticks_with_window;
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
  EXPECT_GE(ticks_with_window, kPause / 25 / 3);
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

}  // namespace
}  // namespace hy
