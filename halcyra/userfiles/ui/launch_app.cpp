#include "halcyra/userfiles/ui/launch_app.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <sys/types.h>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/userfiles/stellarium_script.h"
#include "halcyra/userfiles/ui/folder_browser.h"
#include "platform/file_io.h"

namespace hy {
namespace {

ProcessWatch& Watch() {
  static ProcessWatch watch;
  return watch;
}

constexpr const char* kSection = "External Programs";
constexpr const char* kProgramName = "stellarium";
constexpr const char* kDefaultWeb = "https://stellarium.org/";

std::string Joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& a : arguments) text += (text.empty() ? "" : " ") + a;
  return text;
}

void ReportFailure(const std::string& target, const std::vector<std::string>& arguments) {
  ReportLaunchFailure(target, Joined(arguments));
}

bool IsAddress(const std::string& target) {
  const QUrl url(QString::fromStdString(target), QUrl::StrictMode);
  return url.isValid() && url.scheme().size() > 1 && target.find('/') != 0;
}

std::int64_t StartWatched(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder) {
  if (Watch().start) return Watch().start(program, arguments, folder);
  QStringList list;
  for (const std::string& a : arguments) list << QString::fromStdString(a);
  qint64 pid = 0;
  if (!QProcess::startDetached(QString::fromStdString(program), list, QString::fromStdString(folder), &pid)) return 0;
  return pid;
}

bool Running(std::int64_t process) {
  if (Watch().running) return Watch().running(process);
  return ::kill(static_cast<pid_t>(process), 0) == 0;
}

// The folder of the planetarium program: the remembered one, else where the search path finds it.
std::string DefaultProgramFolder() {
  const QString found = QStandardPaths::findExecutable(kProgramName);
  return found.isEmpty() ? std::string() : QFileInfo(found).absolutePath().toStdString();
}

bool HasProgram(const std::string& folder) {
  if (folder.empty()) return false;
  const QFileInfo info(QString::fromStdString(JoinPath(folder, kProgramName)));
  return info.isFile() && info.isExecutable();
}

}  // namespace

bool LaunchApp(QWidget*, const std::string& target, const std::vector<std::string>& arguments) {
  if (target.empty()) {
    ReportFailure(target, arguments);
    return false;
  }
  const QFileInfo file(QString::fromStdString(target));
  const bool document = arguments.empty() && file.isFile() && !file.isExecutable();
  if (document || (arguments.empty() && IsAddress(target))) {
    const QUrl url = document ? QUrl::fromLocalFile(file.absoluteFilePath()) : QUrl(QString::fromStdString(target));
    if (OpenUrl(url)) return true;
    ReportFailure(target, arguments);
    return false;
  }
  // LaunchProgram reports its own failure.
  return LaunchProgram({target, arguments});
}

void SetProcessWatch(ProcessWatch watch) { Watch() = std::move(watch); }

bool IsProcessRunning(std::int64_t& process) {
  if (process == 0) return false;
  if (Running(process)) return true;
  process = 0;
  return false;
}

bool WaitForProcess(std::int64_t& process) {
  std::int64_t watched = process;
  while (IsProcessRunning(watched)) {
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

std::int64_t& StartedProcessHandle() {
  static std::int64_t handle = 0;
  return handle;
}

std::string& StellariumScriptPath() {
  static std::string path;
  return path;
}

void LaunchStellarium(QWidget* owner, const ChartRecord* chart) {
  std::string folder = ReadIniString(kSection, "Stellarium", DefaultProgramFolder());
  if (!HasProgram(folder)) {
    const int answer = ShowMessage(
        std::string(kProgramName) + " was not found in its usual location.\r\n\r\n"
        "This may be because it is not installed, or because it is installed, but to a non-standard location."
        "\r\n\r\nHave you already installed it?\r\n\r\n"
        "Choose YES if you have installed it. You will then be able to browse for it by looking through your "
        "folders.\r\n\r\n"
        "Choose NO if you have not installed it yet, and would like to visit its website to download it.",
        kMbYesNoCancel | kMbIconQuestion, "Halcyra");
    if (answer == kIdCancel) return;
    if (answer == kIdNo) {
      OpenUrl(QUrl(QString::fromStdString(ReadIniString(kSection, "StellariumWeb", kDefaultWeb))));
      return;
    }
    const std::string chosen =
        BrowseForFolderFrom(std::string("Select folder containing ") + kProgramName, folder.empty() ? "/" : folder, false);
    // Closing the folder dialog ends the start: there is no program to start.
    if (chosen.empty()) return;
    if (!HasProgram(chosen)) {
      ShowMessage(std::string(kProgramName) + " was not found in the specified folder: " + chosen, kMbIconExclamation,
                  "Halcyra");
      return;
    }
    folder = chosen;
    WriteIniString(kSection, "Stellarium", folder);
  }
  if (!chart) return;
  // A script of our own beside the user's settings: the program's own scripts are never touched.
  const std::string script = FolderPath(kFolderSettings) + "StellariumChart.ssc";
  MakeFolderPath(FolderPath(kFolderSettings));
  std::string error;
  std::vector<std::string> arguments;
  if (WriteFileAtomically(script, StellariumScriptText(*chart), &error)) {
    StellariumScriptPath() = script;
    arguments = {"--startup-script", script};
  } else {
    ShowMessage("The start script could not be written: " + script + "\r\n\r\n" + error, kMbIconExclamation,
                "Halcyra");
  }
  const std::string program = JoinPath(folder, kProgramName);
  const std::int64_t process = StartWatched(program, arguments, folder);
  if (process == 0) {
    ReportFailure(program, arguments);
    return;
  }
  StartedProcessHandle() = process;
  (void)owner;
}

void DeleteTempFiles() {
  if (StellariumScriptPath().empty()) return;
  QFile::remove(QString::fromStdString(StellariumScriptPath()));
}

void CheckStartedProcess() {
  std::int64_t& handle = StartedProcessHandle();
  if (handle != 0 && !IsProcessRunning(handle)) DeleteTempFiles();
}

}  // namespace hy
