#pragma once
// Tests that need a real window manager: the outer test starts a virtual X display (Xvfb) with
// openbox on it and runs its own test binary again there for inner tests (otherwise disabled),
// which start the program and walk their steps with the window manager deciding activation and
// focus. Skipped where Xvfb, openbox or xprop is missing or does not start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTimer>

#include <string>

namespace hy::test {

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

inline void WaitMs(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Starts a virtual display of `screen` ("1280x800") with openbox on it and runs this test binary
// again there for the inner tests `inner_tests`; expects `count` of them to pass.
inline void RunUnderWindowManager(const char* screen, const QString& inner_tests, int count) {
  for (const char* program : {"Xvfb", "openbox", "xprop"}) {
    if (!ProgramFound(program)) GTEST_SKIP() << program << " is not installed";
  }
  // The display: Xvfb picks a free number and writes it on the given descriptor (its output).
  QProcess xvfb;
  xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", QString(screen) + "x24", "-nolisten", "tcp"});
  ASSERT_TRUE(xvfb.waitForStarted(5000));
  QString number;
  QElapsedTimer clock;
  clock.start();
  while (number.isEmpty() && clock.elapsed() < 10000 && xvfb.state() == QProcess::Running) {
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
  bool wm_ready = false;
  for (int i = 0; i < 50 && !wm_ready; ++i) {
    QProcess xprop;
    xprop.setProcessEnvironment(env);
    xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    xprop.waitForFinished(3000);
    wm_ready = xprop.readAllStandardOutput().contains("window id");
    if (!wm_ready) WaitMs(100);
  }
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
  const bool finished = inner.waitForFinished(240000);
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
