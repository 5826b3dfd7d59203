#include "platform/desktop_opener.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <utility>

namespace hy {
namespace {

DesktopOpenerRunner& Runner() {
  static DesktopOpenerRunner runner;
  return runner;
}

std::atomic<int>& Generation() {
  static std::atomic<int> generation{0};
  return generation;
}

int RunAndWaitForExit(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& a : arguments) list << QString::fromStdString(a);
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(QString::fromStdString(program), list);
  if (!process.waitForStarted()) return -1;
  // An opener that runs the program itself returns only when the user closes it.
  process.waitForFinished(-1);
  if (process.exitStatus() != QProcess::NormalExit) return 4;
  return process.exitCode();
}

// What xdg-mime prints for a query, trimmed; empty when it fails or says nothing.
std::string QueryXdgMime(const QStringList& arguments) {
  QProcess process;
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(QStringLiteral("xdg-mime"), arguments);
  if (!process.waitForStarted() || !process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    return {};
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed().toStdString();
}

// The desktop's program registered for a type or a scheme ("text/rtf", "x-scheme-handler/mailto");
// empty when none is.
std::string DesktopHandlerFor(const std::string& type) {
  return QueryXdgMime({QStringLiteral("query"), QStringLiteral("default"), QString::fromStdString(type)});
}

// With nothing registered for the file's type (or for mail), xdg-open and xdg-email try one text
// browser after another: they take seconds to fail, or "succeed" in a browser nobody sees. Such a
// hand-over is answered at once as not taken (status 3).
bool NothingWouldTakeIt(const std::string& program, const std::vector<std::string>& arguments) {
  std::string type;
  if (program == "xdg-email") {
    type = "x-scheme-handler/mailto";
  } else if (program == "xdg-open" && arguments.size() == 1 && !arguments[0].empty() && arguments[0][0] == '/') {
    type = QueryXdgMime({QStringLiteral("query"), QStringLiteral("filetype"), QString::fromStdString(arguments[0])});
    if (type.empty()) return false;  // no type known: the opener may still know better
  } else {
    return false;
  }
  return DesktopHandlerFor(type).empty();
}

int RunOpener(const DesktopOpenerRunner& runner, const std::string& program, const std::vector<std::string>& arguments) {
  if (runner) return runner(program, arguments);
  if (NothingWouldTakeIt(program, arguments)) return 3;
  return RunAndWaitForExit(program, arguments);
}

DesktopOpenerResult ResultOf(const std::string& program, int code) {
  DesktopOpenerResult r;
  r.ExitCode = code;
  r.Ok = code == 0;
  if (!r.Ok) r.Error = DesktopOpenerError(program, code);
  return r;
}

}  // namespace

std::string DesktopOpenerError(const std::string& program, int exit_code) {
  if (program == "xdg-email" && exit_code == 3) return "No mail program is set up on this computer.";
  switch (exit_code) {
    case 0: return {};
    case -1: return "The program " + program + " could not be started.";
    case 2: return "The file could not be found.";
    case 3: return "No program on this computer is set up to open it.";
    case 5: return "The file could not be read.";
    default: return "The program that should open it reported a failure (" + program + ", status " +
                    std::to_string(exit_code) + ").";
  }
}

void SetDesktopOpenerRunner(DesktopOpenerRunner runner) { Runner() = std::move(runner); }
void ForgetPendingDesktopOpeners() { ++Generation(); }

void RunDesktopOpener(const std::string& program, const std::vector<std::string>& arguments, DesktopOpenerDone done) {
  DesktopOpenerRunner runner = Runner();
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    const int code = RunOpener(runner, program, arguments);
    if (done) done(ResultOf(program, code));
    return;
  }
  const int generation = Generation();
  QThread* thread = QThread::create([program, arguments, runner, done = std::move(done), app, generation] {
    const int code = RunOpener(runner, program, arguments);
    const DesktopOpenerResult result = ResultOf(program, code);
    QMetaObject::invokeMethod(
        app,
        [done, result, generation] {
          if (done && generation == Generation()) done(result);
        },
        Qt::QueuedConnection);
  });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

}  // namespace hy
