/*
 * Reads the entries of the Utilities menu and starts outside programs. The menu file is cut into
 * fields and every three fields make an entry, which stays plain text until it is chosen.
 * StartUtilityEntry then passes it through ResolveUtilityProgram to LaunchProgram, while
 * StartTaskProgram is a second way in with other error messages. Both meet in StartDetached, where
 * a launcher installed with SetProgramLauncher takes the place of the real start; that launcher is
 * the one piece of state kept here.
 */
#include "halcyra/program/outside_programs.h"

#include <cerrno>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QProcess>
#include <QStringList>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/desktop_apps.h"
#include "platform/file_access.h"
#include "platform/file_io.h"
#include "platform/folders.h"

namespace hy {
namespace {

// Held in a function so that it exists at its first use; while it is empty, programs are really
// started.
ProgramLauncher& Launcher() {
  static ProgramLauncher launcher;
  return launcher;
}

// The fields of the file in order: commas and line breaks end a field; double quotes keep both.
std::vector<std::string> Fields(const std::string& text, bool& last_complete) {
  std::vector<std::string> fields;
  std::string field;
  // "any" records that the field being read has content or quotes, which decides whether a last
  // field without a comma after it counts.
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') quoted = false;
      else field += c;
      continue;
    }
    if (c == '"') {
      quoted = true;
      // Quotes alone make a field: a line ending in ,"" still gives an empty last field, so the
      // entry keeps its three.
      any = true;
    } else if (c == ',' || c == '\n') {
      fields.push_back(TrimBlanks(field));
      field.clear();
      any = false;
    } else if (c != '\r') {
      field += c;
      any = any || c != ' ';
    }
  }
  last_complete = !quoted;
  if (any || !TrimBlanks(field).empty()) fields.push_back(TrimBlanks(field));
  return fields;
}

}  // namespace

std::vector<UtilityMenuEntry> ReadUtilitiesMenuFile(const std::string& path) {
  std::vector<UtilityMenuEntry> entries;
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return entries;
  // Entries are read line by line so that a blank line between entries does not shift the fields.
  std::vector<std::string> fields;
  // The quote state is tracked here as well as in Fields, so a line break inside quotes does not
  // end the line.
  std::size_t start = 0;
  const std::string text = Cp1252ToUtf8(*bytes);
  while (start < text.size()) {
    std::size_t end = start;
    bool quoted = false;
    while (end < text.size() && (quoted || text[end] != '\n')) {
      if (text[end] == '"') quoted = !quoted;
      ++end;
    }
    const std::string line = text.substr(start, end - start);
    // Steps over the line break; at the end of the text this passes the size and ends the loop.
    start = end + 1;
    if (TrimBlanksAndTabs(line).empty()) continue;
    bool complete = true;
    for (std::string& f : Fields(line, complete)) fields.push_back(std::move(f));
    // An open quote has already run to the end of the text, so no line can follow.
    if (!complete) break;
  }
  // Seven fields give two entries, and the seventh is dropped.
  for (std::size_t i = 0; i + 3 <= fields.size(); i += 3) {
    entries.push_back({fields[i], fields[i + 1], fields[i + 2]});
  }
  return entries;
}

std::vector<UtilityMenuEntry> LoadUtilitiesMenu() {
  const std::string path = FolderPath(kFolderSettings) + "Halcyra9.mnu";
  if (!EnsureUserFile("Halcyra9.mnu", kFolderSettings)) {
    if (ShowMessage("Missing File: " + path + "\r\n\r\nThis may indicate a problem with your Halcyra installation."
                    "\r\n\r\nHide this warning in future?",
                    kMbYesNo, "Missing File") == kIdYes) {
      // Opening the file for writing creates the file but not its folder, so the folder has to
      // come first.
      MakeFolderPath(FolderPath(kFolderSettings));
      QFile empty(QString::fromStdString(path));
      if (empty.open(QIODevice::WriteOnly)) empty.close();
    }
    return {};
  }
  // The file on disk may be spelled in other letter case, so the matched name is used from here
  // on.
  const std::string file = MatchFileNameNoCase(path);
  // Checked before reading because ReadUtilitiesMenuFile returns an empty list for a file it
  // cannot read, without a word to the user.
  if (FileExistsButIsUnreadable(file)) {
    const int error = ErrorNumberFromErrno(EACCES, file);
    ShowMessage(file + "\r\n\r\nError " + std::to_string(error) + ": " + ErrorDescription(error), kMbOk,
                "File Open Error");
    return {};
  }
  return ReadUtilitiesMenuFile(file);
}

bool IsDesktopUtility(const std::string& text) { return TrimBlanks(text).rfind("xdg:", 0) == 0; }

ProgramLaunch ResolveUtilityProgram(const std::string& text, const std::string& program_folder) {
  if (IsDesktopUtility(text)) {
    const std::string what = TrimBlanks(text).substr(4);
    // A slash marks a file type, as in "text/plain"; without one the text is a menu category.
    const std::optional<DesktopApp> app =
        what.find('/') != std::string::npos ? DefaultAppForType(what) : FirstAppInCategory(what);
    if (!app) return {};
    return {app->program, app->arguments};
  }
  // The whole text is taken as the program, so blanks inside it belong to its name and no
  // arguments are split off. "%U" goes before the trim, which then also takes the blank in front
  // of it: "app %U" becomes "app".
  QString program = QString::fromStdString(text);
  program.remove("%U");
  program = program.trimmed();
  program.replace("%S", QString::fromStdString(FolderPath(kFolderProgram)));
  std::string resolved = program.toStdString();
  // A name with a slash already says where it is, so just a bare name is tried in the program's
  // own folder.
  if (!resolved.empty() && resolved.find('/') == std::string::npos && !program_folder.empty()) {
    const std::string own = JoinPath(program_folder, resolved);
    if (FileExists(own)) resolved = own;
  }
  return {resolved, {}};
}

bool StartUtilityEntry(const UtilityMenuEntry& entry, const std::string& program_folder) {
  const ProgramLaunch launch = ResolveUtilityProgram(entry.Program, program_folder);
  if (IsDesktopUtility(entry.Program) && launch.Program.empty()) {
    QString caption = QString::fromStdString(entry.Caption);
    // A doubled "&" stands for a real one, so it is parked as character 1 while the access key
    // marks are removed: "R&&D &Tools" becomes "R&D Tools".
    caption.replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), "&");
    ShowMessage("No program for \"" + caption.toStdString() + "\" is installed on this desktop.\r\n\r\n" +
                    "Install one, or choose another program for this entry with Assign to Menu...",
                kMbOk | kMbIconExclamation, "Halcyra");
    return false;
  }
  return LaunchProgram(launch);
}

// An empty launcher brings back the real start.
void SetProgramLauncher(ProgramLauncher launcher) { Launcher() = std::move(launcher); }

namespace {

// Starts the program without waiting and without a word to the user; true when it started.
bool StartDetached(const ProgramLaunch& launch) {
  // The installed launcher is asked before the check for an empty name, so it sees such launches
  // too.
  if (Launcher()) return Launcher()(launch);
  if (launch.Program.empty()) return false;
  QStringList arguments;
  for (const std::string& a : launch.Arguments) arguments << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(launch.Program), arguments);
}

// For messages alone: the arguments are joined with blanks and not quoted, so the text must not be
// used to start anything.
std::string JoinedArguments(const ProgramLaunch& launch) {
  std::string parameters;
  for (const std::string& a : launch.Arguments) parameters += (parameters.empty() ? "" : " ") + a;
  return parameters;
}

// Whether the program is there to start: a path names its file, a bare name is looked up on the
// search path.
bool ProgramFound(const std::string& program) {
  const QString name = QString::fromStdString(program);
  if (name.isEmpty()) return false;
  if (!name.contains('/')) return !QStandardPaths::findExecutable(name).isEmpty();
  return QFileInfo::exists(name);
}

}  // namespace

bool LaunchProgram(const ProgramLaunch& launch) {
  const bool started = StartDetached(launch);
  if (!started) ReportLaunchFailure(launch.Program, JoinedArguments(launch));
  return started;
}

bool StartTaskProgram(const ProgramLaunch& launch) {
  const std::string parameters = JoinedArguments(launch);
  const std::string command = parameters.empty() ? launch.Program : launch.Program + " " + parameters;
  // This looks at the real file system even when a launcher is installed, so a recorded launch
  // still needs a program that exists.
  if (!ProgramFound(launch.Program)) {
    ShowTaskError(command, 53);
    return false;
  }
  if (StartDetached(launch)) return true;
  const QFileInfo file(QString::fromStdString(launch.Program));
  // A path to a folder, or to a file without execute permission, gives 70.
  ShowTaskError(command, file.exists() && (!file.isFile() || !file.isExecutable()) ? 70 : 5);
  return false;
}

// Judges by the state of the disk after the failure. For "/opt/x/app" a missing /opt/x gives 3,
// and a folder without the file gives 2.
int LaunchFailureCode(const std::string& program) {
  const QString name = QString::fromStdString(TrimBlanks(program));
  if (name.isEmpty()) return 2;
  if (name.contains("://")) return 31;  // an address the desktop could not open
  if (!name.contains('/')) return QStandardPaths::findExecutable(name).isEmpty() ? 2 : 31;
  const QFileInfo file(name);
  if (!file.exists()) return file.dir().exists() ? 2 : 3;
  // A folder of that name counts as not runnable as well.
  if (!file.isFile() || !file.isExecutable()) return 5;
  return 31;
}

void ReportLaunchFailure(const std::string& program, const std::string& parameters) {
  ShowMessage("Unable to launch application.\r\n\r\nApplication: " + program + "\r\nParameters: " + parameters +
                  "\r\n\r\nError Code: " + std::to_string(LaunchFailureCode(program)),
              kMbOk | kMbIconStop, "Halcyra");
}

}  // namespace hy
