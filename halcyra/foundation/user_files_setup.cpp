#include "halcyra/foundation/user_files_setup.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace hy {
namespace {

class SilentWaitWindow : public UserFilesWaitWindow {
 public:
  void InitForFolderCreation(const std::string&) override {}
  void SetFolderCaption(const std::string&) override {}
  void SetFileCaption(const std::string&) override {}
  void StepProgress() override {}
  void HideProgress() override {}
  void ShowMessageCentred(const std::string&) override {}
  void Close() override {}
};

struct SetupState {
  std::unique_ptr<UserFilesWaitWindow> wait;
  std::function<void(const std::string&)> set_ephe_path;
  std::array<bool, kFolderCount> created{};
  std::string swiss_eph_path;
  bool swiss_eph_missing = false;
  std::string updated_list_name;
  std::string retired_list_name;
  int final_pause_ms = 2000;
  // The finished wait window is being held up for the closing pause, which ends at pause_end.
  bool holding = false;
  QDeadlineTimer pause_end;
  // Files the set-up made that are not yet flushed to disk.
  std::vector<std::string> unflushed;
};

SetupState& State() {
  static SetupState state;
  return state;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && AsciiEqualNoCase(std::string_view(s).substr(0, prefix.size()), prefix);
}

// Normal files of a folder, in name order.
QStringList FilesOf(const std::string& folder) {
  return QDir(Q(folder)).entryList(QDir::Files, QDir::Name);
}

QStringList SubfoldersOf(const std::string& folder) {
  return QDir(Q(folder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Copies a file into place; an existing target is left alone (false).
bool CopyNew(const std::string& from, const std::string& to) {
  if (QFileInfo::exists(Q(to))) return false;
  return QFile::copy(Q(from), Q(to));
}

// Copies every file of a folder tree that the target lacks. False when a copy failed.
bool CopyTreeMissing(const std::string& from, const std::string& to, const QString& skip_name = QString()) {
  if (!QDir().mkpath(Q(to))) return false;
  bool ok = true;
  for (const QString& name : FilesOf(from)) {
    if (!skip_name.isEmpty() && name.compare(skip_name, Qt::CaseInsensitive) == 0) continue;
    const std::string target = to + name.toStdString();
    if (QFileInfo::exists(Q(target))) continue;
    ok = QFile::copy(Q(from + name.toStdString()), Q(target)) && ok;
  }
  for (const QString& sub : SubfoldersOf(from)) {
    ok = CopyTreeMissing(from + sub.toStdString() + "/", to + sub.toStdString() + "/") && ok;
  }
  return ok;
}

std::string FileNamePart(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool PathExists(const std::string& path) { return !path.empty() && FolderExists(path); }

// Replaces a user's file by the shipped one, keeping the user's under its backup name. Nothing is
// replaced when the backup cannot be made.
bool ReplaceWithBackup(const std::string& folder, const std::string& existing_name, const std::string& source,
                       const std::string& new_name) {
  const std::string existing = folder + existing_name;
  const std::string backup = UserFileBackupName(folder, existing_name);
  if (!QFile::rename(Q(existing), Q(backup))) return false;
  if (!QFile::copy(Q(source), Q(folder + new_name))) {
    QFile::rename(Q(backup), Q(existing));
    return false;
  }
  return true;
}

// Fills one folder of the user-files tree from its shipped defaults.
bool FillFolder(int entry, const std::string& source, const std::string& folder) {
  UserFilesWaitWindow& wait = CurrentUserFilesWaitWindow();
  const bool replaces_newer = entry == kFolderSettings || entry == kFolderCharts;
  // What the folder holds, by name in any case, read once: each copy changes the folder, which a
  // look-up for each file would then list again.
  std::map<QString, QString> held;
  for (const QString& name :
       QDir(Q(folder)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort))
    held.emplace(name.toCaseFolded(), name);
  // An older version's settings file is carried over by the start-up in place of the shipped one,
  // which would otherwise be found first and leave the user's settings behind.
  const bool older_settings = entry == kFolderSettings && held.find(QString("halcyra9.ini")) == held.end() &&
                              (held.count(QString("halcyra8.ini")) > 0 || held.count(QString("halcyra7.ini")) > 0);
  for (const QString& qname : FilesOf(source)) {
    if (older_settings && qname.compare("Halcyra9.ini", Qt::CaseInsensitive) == 0) continue;
    const std::string name = qname.toStdString();
    wait.SetFileCaption(name);
    const std::string from = source + name;
    const auto found = held.find(qname.toCaseFolded());
    if (found == held.end()) {
      // A new file replaces nothing, so a crash could lose nothing of the user's: the copies are
      // flushed together once the set-up is done, not one by one while the user waits.
      if (!CopyToNewFile(from, folder + name)) return false;
      State().unflushed.push_back(folder + name);
      held.emplace(qname.toCaseFolded(), qname);
      continue;
    }
    if (!replaces_newer) continue;
    // The user's file of that name, in its own spelling when there is one.
    const std::string present =
        QFileInfo::exists(Q(folder + name)) ? folder + name : folder + found->second.toStdString();
    // Only a newer shipped file replaces the user's (a user's newer file is their own work).
    const QDateTime shipped = QFileInfo(Q(from)).lastModified();
    const QDateTime users = QFileInfo(Q(present)).lastModified();
    if (shipped > users && !ReplaceWithBackup(folder, FileNamePart(present), from, name)) return false;
  }
  return true;
}

bool FillRecoveryFolder(const std::string& recovery) {
  const std::string install = MatchFileNameNoCase(SystemSettingsDir() + kInstallSettingsName);
  if (QFileInfo(Q(install)).isFile()) {
    const auto bytes = ReadWholeFile(install);
    if (!bytes || !WriteFileAtomically(recovery + kInstallSettingsName, *bytes)) return false;
  }
  InitSwissEphPath();
  // The ephemeris files are read where they are: the package manager keeps and restores the
  // system's folder, and a copy of it (some 50 MB) in every user's tree would only slow the first
  // start.
  return true;
}

}  // namespace

void SetUserFilesWaitWindow(std::unique_ptr<UserFilesWaitWindow> window) { State().wait = std::move(window); }

UserFilesWaitWindow& CurrentUserFilesWaitWindow() {
  if (!State().wait) State().wait = std::make_unique<SilentWaitWindow>();
  return *State().wait;
}

void SetSwissEphPathHandler(std::function<void(const std::string&)> handler) {
  State().set_ephe_path = std::move(handler);
}

std::array<bool, kFolderCount>& FolderCreatedFlags() { return State().created; }
std::string& SwissEphPath() { return State().swiss_eph_path; }
bool& SwissEphFilesMissing() { return State().swiss_eph_missing; }
std::string& UpdatedFilesListName() { return State().updated_list_name; }
std::string& RetiredFilesListName() { return State().retired_list_name; }
int& MigrateFinalPauseMs() { return State().final_pause_ms; }

std::string UserFileBackupName(const std::string& folder, const std::string& name) {
  std::string candidate = folder + "8Old_" + name;
  for (int n = 2; QFileInfo::exists(Q(candidate)); ++n) {
    candidate = folder + "8Old_" + std::to_string(n) + "_" + name;
  }
  return candidate;
}

int UserFilesPauseLeftMs() {
  if (!State().holding) return 0;
  return static_cast<int>(std::max<qint64>(0, State().pause_end.remainingTime()));
}

void FinishUserFilesWait() {
  UserFilesWaitWindow& wait = CurrentUserFilesWaitWindow();
  // The set-up's copies go to disk in one go, within the pause.
  if (!State().unflushed.empty()) {
    FlushFilesToDisk(State().unflushed);
    State().unflushed.clear();
  }
  if (State().holding) {
    // Waited in an event loop woken by a timer, so that the window keeps painting and nothing spins
    // or sleeps. A window that gave way to a question has nothing left to show.
    // A precise timer: a coarse one may end the pause up to a twentieth early.
    for (int left = UserFilesPauseLeftMs(); left > 0 && wait.IsShowing() && QCoreApplication::instance();
         left = UserFilesPauseLeftMs()) {
      QEventLoop pause;
      QTimer::singleShot(left, Qt::PreciseTimer, &pause, &QEventLoop::quit);
      pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
    State().holding = false;
    wait.HideProgress();
  }
  wait.Close();
}

bool MigrateUserFiles() {
  State().holding = false;
  auto& created = FolderCreatedFlags();
  created.fill(false);
  const std::string settings_file = FolderPath(kFolderSettings) + "Halcyra9.ini";
  const int mark = static_cast<int>(ReadIniNumber(kMainSection, "VersionMark", 7000.0, settings_file));
  const bool older = mark < kCurrentVersionMark;

  for (int entry : {kFolderAppDataRoaming, kFolderAppDataLocal, kFolderTemporary}) {
    if (FolderExists(FolderPath(entry))) continue;
    if (!MakeFolderPath(FolderPath(entry))) return false;
    created[static_cast<std::size_t>(entry)] = true;
  }

  UserFilesWaitWindow& wait = CurrentUserFilesWaitWindow();
  bool shown = false;
  for (int entry = 7; entry < kFolderCount; ++entry) {
    const std::string& folder = FolderPath(entry);
    const std::string& label = FolderTable().labels[static_cast<std::size_t>(entry)];
    const std::string source = DefaultUserFilesFolder(entry);
    if (shown) wait.SetFolderCaption(label);
    if (!FolderExists(folder)) {
      if (!MakeFolderPath(folder)) return false;
      created[static_cast<std::size_t>(entry)] = true;
    }
    const bool needs_filling = created[static_cast<std::size_t>(entry)] || older ||
                               (!FolderHasFiles(folder) && FolderHasFiles(source));
    if (needs_filling) {
      if (!shown) {
        wait.InitForFolderCreation(label);
        shown = true;
      }
      if (entry != kFolderRecovery) {
        if (!FillFolder(entry, source, folder)) return false;
      } else if (!FillRecoveryFolder(folder)) {
        return false;
      }
    }
    if (shown) {
      wait.StepProgress();
      wait.SetFileCaption("");
    }
  }
  if (shown) {
    // The finished window stays up a moment to be read. Only its end is noted here: the start-up
    // goes on with its work meanwhile, and FinishUserFilesWait waits out what is left. The pause
    // runs from the work's end; the window's last step is drawn within it.
    State().holding = true;
    State().pause_end = QDeadlineTimer(std::max(0, MigrateFinalPauseMs()), Qt::PreciseTimer);
    wait.StepProgress();
  }
  // The tree is now of this version; an existing settings file records it so that the next start
  // does not migrate again.
  if (older && QFileInfo(Q(MatchFileNameNoCase(settings_file))).isFile()) {
    WriteIniNumber(kMainSection, "VersionMark", kCurrentVersionMark, settings_file);
  }
  return true;
}

void InitSwissEphPath() {
  // Each look decides afresh: files a recovery brought count as found.
  SwissEphFilesMissing() = false;
  const std::string default_folder = FolderPath(kFolderSwissEph);
  int source = 0;
  int attempt = 0;
  const char* env_raw = std::getenv("SE_EPHE_PATH");
  std::string env = env_raw ? TrimBlanksAndTabs(env_raw) : std::string();
  for (;;) {
    std::string candidate;
    if (attempt == 0 && !env.empty()) {
      candidate = WithTrailingSlash(env);
      source = 1;
    } else {
      candidate = ReadIniString(kMainSection, "SwissEphemPath", default_folder);
      if (candidate.empty()) candidate = default_folder;
      candidate = WithTrailingSlash(candidate);
    }
    if (FileExistsDir(candidate + "se*.se1")) {
      SwissEphPath() = candidate;
      SetFolderPath(kFolderSwissEph, candidate);
      if (State().set_ephe_path) State().set_ephe_path(candidate);
      return;
    }
    SwissEphPath() = candidate;
    if (attempt > source) {
      SwissEphFilesMissing() = true;
      return;
    }
    if (attempt == 1 || source == 0) {
      SetFolderPath(kFolderSwissEph, default_folder);
      WriteIniString(kMainSection, "SwissEphemPath", default_folder);
    }
    SwissEphPath().clear();
    ++attempt;
  }
}

namespace {
// A settings line that names a path: one written on Windows holds a backslash; here a path value
// begins with "/". A slash inside other text (a web address, "1/2" in a compliments line) is no
// path, and such a value is never re-pointed into a folder.
bool HoldsPath(const std::string& line) {
  if (line.find('\\') != std::string::npos) return true;
  const auto eq = line.find('=');
  const std::string value = eq == std::string::npos ? line : TrimBlanksAndTabs(line.substr(eq + 1));
  return !value.empty() && value.front() == '/';
}
}  // namespace

void RepairIniPaths(const std::string& file, int& result) {
  const std::string user_folder = FolderPath(kFolderUserFiles);
  if (!FolderExists(user_folder)) {
    result = kRepairNoUserFolder;
    return;
  }
  const std::string path = MatchFileNameNoCase(file);
  const auto bytes = ReadWholeFile(path);
  if (!bytes || bytes->empty()) return;
  const std::string text = Cp1252ToUtf8(*bytes);
  const std::string user = WithTrailingSlash(user_folder);
  const std::string marker = "halcyra user files";

  ProfileDocument doc = ProfileDocument::Load(path);
  bool changed = false;
  bool stopped = false;
  std::string section;
  std::size_t start = 0;
  while (start < text.size()) {
    // Lines end as the profile reader ends them: CR LF, LF or a lone CR.
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    const std::string trimmed = TrimBlanksAndTabs(line);
    if (trimmed.empty() || trimmed.front() == ';') continue;  // comments may mention paths
    if (!HoldsPath(trimmed)) {
      if (trimmed.front() == '[') {
        const auto close = trimmed.find(']');
        section = TrimBlanksAndTabs(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      }
      continue;
    }
    static const char* const kLeftAlone[] = {"MainBackGraphicFile", "WordProcessor", "Stellarium",
                                             "SwissEphemPath",      "InterpPath",    "OutFile"};
    if (std::any_of(std::begin(kLeftAlone), std::end(kLeftAlone),
                    [&](const char* k) { return StartsWithNoCase(trimmed, k); })) {
      continue;
    }
    const auto eq = trimmed.find('=');
    const std::string key = eq == std::string::npos ? std::string() : TrimBlanksAndTabs(trimmed.substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : TrimBlanksAndTabs(trimmed.substr(eq + 1));
    std::string new_value = value;

    const auto at = AsciiLower(trimmed).find(marker);
    if (at != std::string::npos) {
      if (eq == std::string::npos) continue;
      // Only a stored path that is gone is re-pointed into the present user-files folder.
      if (PathExists(value)) continue;
      std::string rest = trimmed.substr(std::min(trimmed.size(), at + marker.size() + 1));
      std::replace(rest.begin(), rest.end(), '\\', '/');  // a path written on the original system
      new_value = user + rest;
    } else {
      if (eq == std::string::npos) {
        result = kRepairBadLine;
        stopped = true;
        break;
      }
      if (PathExists(value)) continue;
      if (AsciiLower(key) == "chartdatapath") {
        new_value = FolderPath(kFolderCharts);
      } else if (AsciiLower(key) == "savedimagepath") {
        new_value = user;
      } else if (StartsWithNoCase(key, "Folder")) {
        new_value.clear();
      } else if (!StartsWithNoCase(key, "File")) {
        new_value = FolderPath(kFolderProgram) + FileNamePart(value);
      } else {
        const std::string in_charts = MatchFileNameNoCase(FolderPath(kFolderCharts) + FileNamePart(value));
        new_value = QFileInfo(Q(in_charts)).isFile() ? in_charts : std::string();
      }
    }
    if (new_value != value) {
      doc.Set(section, key, new_value);
      changed = true;
    }
  }
  if (changed) doc.Save(path);
  if (!stopped) WriteIniNumber(kMainSection, "BypassINIRepair", 1);
}

bool RecoverEphemerisFiles(int mode) {
  const std::string recovery = FolderPath(kFolderRecovery);
  if (!FolderHasFiles(recovery)) return false;
  if (mode == 1) {
    const std::string from = MatchFileNameNoCase(recovery + kInstallSettingsName);
    const std::string to = SystemSettingsDir() + kInstallSettingsName;
    if (!QFileInfo(Q(from)).isFile() || QFileInfo::exists(Q(MatchFileNameNoCase(to)))) return false;
    QDir().mkpath(Q(SystemSettingsDir()));
    CopyNew(from, to);
    return false;
  }
  if (mode != 2) return false;
  // The set-up's finished window has its pause before the window turns to the recovery.
  if (State().holding) FinishUserFilesWait();
  UserFilesWaitWindow& wait = CurrentUserFilesWaitWindow();
  wait.ShowMessageCentred("Recovering missing Swiss Ephemeris files...");
  const std::string ephe = FolderPath(kFolderSwissEph);
  if (FolderExists(ephe) || MakeFolderPath(ephe)) {
    CopyTreeMissing(recovery, ephe, QString::fromLatin1(kInstallSettingsName));
  }
  wait.Close();
  return true;
}

void RetireUpdatedFilesList() {
  const auto& created = FolderCreatedFlags();
  for (int entry = 7; entry < kFolderCount; ++entry) {
    if (entry != kFolderReports && !created[static_cast<std::size_t>(entry)]) return;
  }
  if (UpdatedFilesListName().empty() || RetiredFilesListName().empty()) return;
  const std::string list = MatchFileNameNoCase(FolderPath(kFolderSettings) + UpdatedFilesListName());
  if (!QFileInfo(Q(list)).isFile()) return;
  const std::string retired = FolderPath(kFolderSettings) + RetiredFilesListName();
  QFile::remove(Q(retired));
  QFile::rename(Q(list), Q(retired));
}

std::string NormalizeChartFileExt(const std::string& path) {
  // On a case-sensitive file system a re-cased name is another file: an existing file keeps its
  // name, a name differing only in case finds the file, and only the extension of a new name is
  // given its canonical spelling.
  if (path.empty() || QFileInfo::exists(Q(path))) return path;
  const std::string match = MatchFileNameNoCase(path);
  if (match != path) return match;
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  const std::string ext = AsciiLower(path.substr(dot + 1));
  if (ext == "hycht") return path.substr(0, dot) + ".HYcht";
  if (ext == "hycri") return path.substr(0, dot) + ".HYcri";
  return path;
}

void ResetUserFilesSetup() { State() = SetupState(); }

}  // namespace hy
