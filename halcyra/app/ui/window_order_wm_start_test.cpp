// Which window is active after a dialog or a message box closes, as a real window manager decides
// it: the program runs on a virtual X display (Xvfb) under openbox, and the window manager's own
// record of the active window (_NET_ACTIVE_WINDOW on the root window) is read after each step.
// Skipped where Xvfb, openbox or xprop is missing.
//
// The outer test starts the display and the window manager and runs this test binary again on
// them, for the inner (otherwise disabled) test, which walks the steps.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_fit_check.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/foundation/message_box.h"
#include "platform/ui/qt_message_backend.h"

namespace hy {
namespace {

constexpr const char* kInnerTest = "WindowOrderInnerStartTest.DISABLED_ClosingReturnsToTheOpener";

void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The window the window manager holds active (0 for none).
unsigned long ActiveWindowId() {
  QProcess xprop;
  xprop.start("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
  if (!xprop.waitForFinished(5000)) return 0;
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  const qsizetype hash = out.indexOf("# ");
  if (hash < 0) return 0;
  bool ok = false;
  const unsigned long id = out.mid(hash + 2).trimmed().section(',', 0, 0).toULong(&ok, 16);
  return ok ? id : 0;
}

// The title of our window with that id, or the id itself.
std::string WindowName(unsigned long id) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->testAttribute(Qt::WA_WState_Created) && static_cast<unsigned long>(top->winId()) == id) {
      return (top->windowTitle().isEmpty() ? top->objectName() : top->windowTitle()).toStdString();
    }
  }
  return "window 0x" + QString::number(id, 16).toStdString() + " (not the program's)";
}

// Waits (up to five seconds, for a loaded machine) for the window manager to make `window` active.
bool BecomesActive(QWidget& window) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 5000) {
    Wait(100);
    if (ActiveWindowId() == static_cast<unsigned long>(window.winId())) return true;
  }
  return false;
}

class WindowOrderInnerStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetMessageBackend(std::make_unique<test::AnsweringBackend>());
    window_.reset();
    features_.reset();
    ProgramRunTest::TearDown();
  }
  std::unique_ptr<test::FeaturesInstalled> features_;
};

// Runs only on the display the outer test made.
TEST_F(WindowOrderInnerStartTest, DISABLED_ClosingReturnsToTheOpener) {
  features_ = std::make_unique<test::FeaturesInstalled>();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, true);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  // The splash goes (and hands the keyboard to the main window) a second after the start.
  auto splash_shown = [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->windowType() == Qt::SplashScreen) return true;
    }
    return false;
  };
  QElapsedTimer started;
  started.start();
  while (splash_shown() && started.elapsed() < 10000) Wait(100);
  Wait(1200);
  ASSERT_TRUE(BecomesActive(w)) << "the main window is not active at start: " << WindowName(ActiveWindowId());
  test::CastThroughChartNew(w, {"Order", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);

  // A dialog opened from the chart view, cancelled: the chart view is active again, not the main
  // window under it.
  w.Action("ViewChart")->trigger();
  QWidget* view = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "ChartView" && top->isVisible()) view = top;
  }
  ASSERT_TRUE(view);
  EXPECT_TRUE(BecomesActive(*view)) << "the chart view did not come to the front: " << WindowName(ActiveWindowId());
  for (const char* button : {"ImageButton", "btnCharts", "btnPage"}) {
    auto* b = view->findChild<QPushButton*>(button);
    if (!b || !b->isEnabled() || !b->isVisible()) continue;
    // Cancelled as a user cancels it: once the window manager has made it the active window.
    std::string dialog;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      if (ActiveWindowId() != static_cast<unsigned long>(d->winId()) && waited.elapsed() < 5000) return;
      poll.stop();
      dialog = d->windowTitle().toStdString();
      d->reject();
    });
    poll.start(100);
    b->click();
    poll.stop();
    Wait(300);
    EXPECT_FALSE(dialog.empty()) << button << " opened no dialog";
    EXPECT_TRUE(BecomesActive(*view)) << "after " << dialog << " (from " << button << ") was cancelled, "
                                      << WindowName(ActiveWindowId()) << " is active, not the chart view";
    // Windows that are not modal (the page browser) are closed for the next step.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != view && top != &w && test::IsShownWindow(top)) test::CloseWindow(top);
    }
  }
  view->close();
  ASSERT_TRUE(BecomesActive(w)) << WindowName(ActiveWindowId());

  // An error box, then the report window: the report window is active and in front.
  SetMessageBackend(std::make_unique<QtMessageBackend>());
  QTimer::singleShot(600, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  ShowMessage("The report file could not be written.", kMbIconExclamation, "Report Error");
  w.Action("ReportCurrent")->trigger();
  QWidget* report = nullptr;
  QElapsedTimer clock;
  clock.start();
  while (!report && clock.elapsed() < 5000) {
    Wait(100);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "ReportView" && top->isVisible()) report = top;
    }
  }
  ASSERT_TRUE(report) << "no report window";
  EXPECT_TRUE(BecomesActive(*report)) << "after the error box, " << WindowName(ActiveWindowId())
                                      << " is active, not the report window";
  report->close();
}

bool Found(const char* program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// Ends a process started here, by its own handle.
void End(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(3000)) {
    process.kill();
    process.waitForFinished(3000);
  }
}

TEST(WindowOrderUnderWindowManagerTest, ClosingADialogOrABoxReturnsToTheWindowItWasOpenedFrom) {
  for (const char* program : {"Xvfb", "openbox", "xprop"}) {
    if (!Found(program)) GTEST_SKIP() << program << " is not installed";
  }
  // The display: Xvfb picks a free number and writes it on the given descriptor (its output).
  QProcess xvfb;
  xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
  ASSERT_TRUE(xvfb.waitForStarted(5000));
  QString number;
  QElapsedTimer clock;
  clock.start();
  while (number.isEmpty() && clock.elapsed() < 10000 && xvfb.state() == QProcess::Running) {
    xvfb.waitForReadyRead(500);
    number = QString::fromLatin1(xvfb.readAllStandardOutput()).trimmed();
  }
  if (number.isEmpty()) {
    End(xvfb);
    GTEST_SKIP() << "Xvfb did not start here";
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", ":" + number);
  QProcess openbox;
  openbox.setProcessEnvironment(env);
  openbox.start("openbox", {});
  // Ready once it has put its check window on the root window.
  bool wm_ready = false;
  for (int i = 0; i < 50 && !wm_ready; ++i) {
    QProcess xprop;
    xprop.setProcessEnvironment(env);
    xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    xprop.waitForFinished(3000);
    wm_ready = xprop.readAllStandardOutput().contains("window id");
    if (!wm_ready) Wait(100);
  }
  if (!wm_ready) {
    End(openbox);
    End(xvfb);
    GTEST_SKIP() << "openbox did not start here";
  }

  env.insert("QT_QPA_PLATFORM", "xcb");
  QProcess inner;
  inner.setProcessEnvironment(env);
  inner.setProcessChannelMode(QProcess::MergedChannels);
  inner.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=") + kInnerTest, "--gtest_also_run_disabled_tests"});
  const bool finished = inner.waitForFinished(180000);
  if (!finished) End(inner);
  const std::string output = inner.readAll().toStdString();
  End(openbox);
  End(xvfb);
  ASSERT_TRUE(finished) << "the program did not finish the steps:\n" << output;
  EXPECT_EQ(inner.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(inner.exitCode(), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace hy
