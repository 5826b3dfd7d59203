#pragma once
// What the tests share that run the program under a real window manager: a virtual X display
// (Xvfb) with openbox on it, the test binary run again there for inner (otherwise disabled)
// tests, and what the window manager and the X server say about a window. Skipped where Xvfb,
// openbox or the X utilities are missing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_fit_check.h"
#include "halcyra/foundation/drawing_scope.h"
#include "halcyra/program/startup.h"
#include "platform/message_backend.h"
#include "tests/wait_for.h"

namespace hy::test {

inline void WaitMs(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

inline bool ProgramFound(const char* program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// Ends a process started here, by its own handle.
inline void EndProcess(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(3000)) {
    process.kill();
    process.waitForFinished(3000);
  }
}

// The window the window manager holds active (0 for none).
inline unsigned long ActiveWindowId() {
  QProcess xprop;
  xprop.start("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
  if (!xprop.waitForFinished(kWaitBoundMs)) return 0;
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  const qsizetype hash = out.indexOf("# ");
  if (hash < 0) return 0;
  bool ok = false;
  const unsigned long id = out.mid(hash + 2).trimmed().section(',', 0, 0).toULong(&ok, 16);
  return ok ? id : 0;
}

// Makes `window` the active one as a user does by choosing it in a task list (wmctrl asks as a
// pager, which the window manager always grants; a program's own request may be refused by its
// focus-stealing rule when another window of the program was used later), and waits until it has
// stayed active for a second. A window of the program shown just before may still take the focus
// after it (its own request to be activated, sent once it is mapped, can come after the user's
// choice), so the choice is made again, every two seconds, whenever the window is not active.
inline bool ActivateAsUser(QWidget& window) {
  const QString id = "0x" + QString::number(static_cast<qulonglong>(window.winId()), 16);
  const bool wmctrl_found = ProgramFound("wmctrl");
  QElapsedTimer since_asked, held;
  auto ask = [&] {
    if (wmctrl_found) {
      QProcess wmctrl;
      wmctrl.start("wmctrl", {"-i", "-a", id});
      wmctrl.waitForFinished(kWaitBoundMs);
    } else {
      window.activateWindow();
    }
    since_asked.start();
  };
  ask();
  return WaitFor([&] {
    if (ActiveWindowId() == static_cast<unsigned long>(window.winId()) && QApplication::activeWindow() == &window) {
      if (!held.isValid()) held.start();
      return held.elapsed() >= 1000;
    }
    held.invalidate();
    if (since_asked.elapsed() > 2000) ask();
    return false;
  });
}

// True when the X server has `window` mapped and viewable (the window manager framed and showed it).
inline bool IsViewable(const QWidget& window) {
  if (!window.testAttribute(Qt::WA_WState_Created)) return false;
  QProcess xwininfo;
  xwininfo.start("xwininfo", {"-id", "0x" + QString::number(static_cast<qulonglong>(window.winId()), 16)});
  if (!xwininfo.waitForFinished(kWaitBoundMs)) return false;
  return xwininfo.readAllStandardOutput().contains("Map State: IsViewable");
}

// Waits (within the bound of a loaded machine) for `window` to be viewable.
inline bool BecomesViewable(const QWidget& window) {
  return WaitFor([&window] { return IsViewable(window); });
}

// What the X server says of `window`'s frame once the window manager has framed and placed it
// (waited for within the bound of a loaded machine): the window's own area with the frame extents the window manager
// declares round it, in screen coordinates; empty when the window is not framed by then. The window
// manager may declare the extents before it has placed the window, so a frame counts only once the
// window is viewable and two readings in a row agree.
inline QRect FrameOnScreen(const QWidget& window) {
  if (!window.testAttribute(Qt::WA_WState_Created)) return {};
  const QString id = "0x" + QString::number(static_cast<qulonglong>(window.winId()), 16);
  auto run = [](const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(kWaitBoundMs);
    return QString::fromLatin1(p.readAllStandardOutput());
  };
  QRect last;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kWaitBoundMs) {
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QString extents = run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"});
    const QStringList parts = extents.section('=', 1).split(',', Qt::SkipEmptyParts);
    if (parts.size() == 4) {
      const QString info = run("xwininfo", {"-id", id});
      auto field = [&](const char* name) {
        const qsizetype at = info.indexOf(name);
        return at < 0 ? -1 : info.mid(at + qsizetype(strlen(name))).section('\n', 0, 0).trimmed().toInt();
      };
      const QRect inner(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                        field("Height:"));
      const QRect frame = inner.adjusted(-parts[0].trimmed().toInt(), -parts[2].trimmed().toInt(),
                                         parts[1].trimmed().toInt(), parts[3].trimmed().toInt());
      const bool viewable = info.contains("Map State: IsViewable");
      if (viewable && frame == last) return frame;
      last = viewable ? frame : QRect();
    }
    WaitMs(150);
  }
  return last;
}

// Our windows from the bottom of the window manager's stacking order to the top.
inline std::vector<unsigned long> StackingOrder() {
  QProcess xprop;
  xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  std::vector<unsigned long> ids;
  if (!xprop.waitForFinished(kWaitBoundMs)) return ids;
  const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
  const qsizetype hash = out.indexOf("# ");
  if (hash < 0) return ids;
  for (const QString& part : out.mid(hash + 2).split(',')) {
    bool ok = false;
    const unsigned long id = part.trimmed().toULong(&ok, 16);
    if (ok) ids.push_back(id);
  }
  return ids;
}

// True when the window manager stacks `upper` above `lower`.
inline bool StackedAbove(QWidget& upper, QWidget& lower) {
  const std::vector<unsigned long> ids = StackingOrder();
  const auto at = [&ids](QWidget& w) {
    return std::find(ids.begin(), ids.end(), static_cast<unsigned long>(w.winId())) - ids.begin();
  };
  const auto u = at(upper), l = at(lower);
  return u < static_cast<long>(ids.size()) && l < static_cast<long>(ids.size()) && u > l;
}

// The window manager's id of a window of the program, and its title (else its name) for messages.
inline unsigned long IdOf(QWidget& w) { return static_cast<unsigned long>(w.winId()); }

inline std::string WindowName(unsigned long id) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->testAttribute(Qt::WA_WState_Created) && static_cast<unsigned long>(top->winId()) == id)
      return (top->windowTitle().isEmpty() ? top->objectName() : top->windowTitle()).toStdString();
  }
  return "window 0x" + QString::number(id, 16).toStdString();
}

inline QWidget* ShownWindowNamed(const char* name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == name && top->isVisible()) return top;
  }
  return nullptr;
}

// The program's boxes answered as a user answers them: Return, once the window manager has made
// the box the active window. The titles answered and the window each box stood over are kept.
class BoxAnswerer {
 public:
  BoxAnswerer() {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || ActiveWindowId() != static_cast<unsigned long>(box->winId())) return;
      titles.push_back(box->windowTitle().toStdString());
      owners.push_back(box->parentWidget() ? box->parentWidget()->window() : nullptr);
      QTest::keyClick(box, Qt::Key_Return);
    });
    poll_.start(100);
  }
  std::vector<std::string> titles;
  std::vector<QWidget*> owners;

 private:
  QTimer poll_;
};

// Waits until every box the work met has been answered and the window manager's active window has
// stayed the same for two seconds; that window's id.
inline unsigned long SettledActiveWindow() {
  unsigned long last = 0;
  QElapsedTimer held;
  WaitFor([&] {
    if (QApplication::activeModalWidget() || DrawingMessagesWaiting()) {
      held.invalidate();
      return false;
    }
    const unsigned long now = ActiveWindowId();
    if (now != last || !held.isValid()) {
      last = now;
      held.start();
      return false;
    }
    return held.elapsed() >= 2000;
  });
  return last;
}

// How far a frame centred by the program may stand off the centre: before a window is mapped the
// program allows for a frame of its own guess, and the window manager's frame differs from it.
inline constexpr int kFrameSlack = 24;

inline std::string RectText(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
         std::to_string(r.y());
}

// The inner tests' start: the program as a user starts it, on the display the outer test made.
class WindowManagerStartTest : public ProgramRunTest {
 protected:
  void TearDown() override {
    SetMessageBackend(std::make_unique<AnsweringBackend>());
    window_.reset();
    features_.reset();
    ProgramRunTest::TearDown();
  }
  // Starts the program as a user does, with every feature (and the command line given), and waits
  // until the splash has gone (it hands the keyboard to the main window a second after the start).
  // With `settle`, also until the work after the first window has run and a window of the program
  // holds the keyboard, as a user finds it once the start is over.
  void StartPastTheSplash(bool settle, const std::string& command_line = std::string()) {
    features_ = std::make_unique<FeaturesInstalled>();
    std::string stop;
    window_ = StartMainProgram(command_line, nullptr, &stop, true);
    ASSERT_TRUE(window_) << stop;
    WaitFor([] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowType() == Qt::SplashScreen) return false;
      }
      return true;
    });
    if (settle) WaitFor([] { return !AfterFirstWindowWorkPending() && QApplication::activeWindow() != nullptr; });
  }
  std::unique_ptr<FeaturesInstalled> features_;
};

// Starts a virtual display of `screen` ("1280x800") with openbox on it and runs this test binary
// again there for the inner tests `inner_tests` (a gtest filter); expects `count` of them to pass
// within `time_ms`. Skipped where Xvfb, openbox, xprop or xwininfo is missing or the display does
// not start.
inline void RunUnderWindowManager(const char* screen, const QString& inner_tests, int count, int time_ms = 400000) {
  for (const char* program : {"Xvfb", "openbox", "xprop", "xwininfo"}) {
    if (!ProgramFound(program)) GTEST_SKIP() << program << " is not installed";
  }
  // The display: Xvfb picks a free number and writes it on the given descriptor (its output).
  QProcess xvfb;
  xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", QString(screen) + "x24", "-nolisten", "tcp"});
  ASSERT_TRUE(xvfb.waitForStarted(kWaitBoundMs));
  QString number;
  QElapsedTimer clock;
  clock.start();
  while (number.isEmpty() && clock.elapsed() < kWaitBoundMs && xvfb.state() == QProcess::Running) {
    xvfb.waitForReadyRead(500);
    number = QString::fromLatin1(xvfb.readAllStandardOutput()).trimmed();
  }
  if (number.isEmpty()) {
    EndProcess(xvfb);
    GTEST_SKIP() << "Xvfb did not start here";
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", ":" + number);
  QProcess openbox;
  openbox.setProcessEnvironment(env);
  openbox.start("openbox", {});
  // Ready once it has put its check window on the root window.
  const bool wm_ready = WaitFor([&env] {
    QProcess xprop;
    xprop.setProcessEnvironment(env);
    xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    xprop.waitForFinished(kWaitBoundMs);
    return xprop.readAllStandardOutput().contains("window id");
  });
  if (!wm_ready) {
    EndProcess(openbox);
    EndProcess(xvfb);
    GTEST_SKIP() << "openbox did not start here";
  }

  env.insert("QT_QPA_PLATFORM", "xcb");
  QProcess inner;
  inner.setProcessEnvironment(env);
  inner.setProcessChannelMode(QProcess::MergedChannels);
  inner.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=") + inner_tests, "--gtest_also_run_disabled_tests"});
  const bool finished = inner.waitForFinished(time_ms);
  if (!finished) EndProcess(inner);
  const std::string output = inner.readAll().toStdString();
  EndProcess(openbox);
  EndProcess(xvfb);
  ASSERT_TRUE(finished) << "the program did not finish the steps:\n" << output;
  EXPECT_EQ(inner.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(inner.exitCode(), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] " + std::to_string(count) + " test"), std::string::npos) << output;
}

}  // namespace hy::test
