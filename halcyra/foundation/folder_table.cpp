#include "halcyra/foundation/folder_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/folders.h"

namespace hy {
namespace {

// The maker's folder below the per-user application-data roots, as the users' trees have it.
constexpr const char* kAppDataSubpath = "Veltrane/Halcyra/v9/";
constexpr const char* kUserFilesName = "Halcyra User Files";

const std::array<const char*, kUserSubfolderCount> kSubfolderNames = {
    "Charts", "Aspects", "Points & Colors", "Pages", "Wheels & Dials", "Almutens & Dignities", "Tasks",
    "Interpretations", "Places", "Maps", "", "Settings", "Recovery", "Databases"};

const std::array<const char*, 7> kFixedLabels = {"Program Files", "Swiss Ephemeris", "Asteroids", "AppData Roaming",
                                                 "AppData Local", "User Files", "Temporary"};

std::string WithoutTrailingSlash(std::string path) {
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A value of the installation settings file, or the default when it is missing or empty (an empty
// stored folder would otherwise make the root folder a program folder).
std::string InstallSetting(const std::string& key, const std::string& default_value) {
  const std::string value = ReadIniStringFile("Halcyra", key, default_value, kInstallSettingsName);
  return value.empty() ? default_value : value;
}

}  // namespace

FolderTableRecord& FolderTable() {
  static FolderTableRecord table;
  return table;
}

void ResetFolderTable() { FolderTable() = FolderTableRecord(); }

const std::string& FolderPath(int entry) {
  static const std::string empty;
  if (entry < 0 || entry >= kFolderCount) return empty;
  return FolderTable().paths[static_cast<std::size_t>(entry)];
}

void SetFolderPath(int entry, const std::string& path) {
  if (entry < 0 || entry >= kFolderCount) return;
  // A folder of the table never depends on where the program was started: an empty path keeps the
  // folder, and a relative one (a file name typed without a folder) is taken from the user-files
  // folder.
  if (path.empty()) return;
  std::string folder = path;
  if (folder[0] != '/' && entry != kFolderUserFiles && !FolderPath(kFolderUserFiles).empty()) {
    folder = FolderPath(kFolderUserFiles) + folder;
  }
  FolderTable().paths[static_cast<std::size_t>(entry)] = WithTrailingSlash(folder);
}

void InitFolders(int mode) {
  FolderTableRecord& t = FolderTable();
  for (std::size_t i = 0; i < kSubfolderNames.size(); ++i) t.user_subfolder_names[i] = kSubfolderNames[i];

  if (mode == 2) {
    t.paths[kFolderProgram] = JoinFolderPath(InstallSetting("SystemDataPath", ProgramDataDir()), "/");
  } else {
    t.paths[kFolderProgram] = JoinFolderPath(ProgramDataDir(), "/");
  }
  t.paths[kFolderAppDataRoaming] = FolderRootPath(FolderRoot::kRoamingAppData) + kAppDataSubpath;
  t.paths[kFolderAppDataLocal] = FolderRootPath(FolderRoot::kLocalAppData) + kAppDataSubpath;
  const std::string default_user = FolderRootPath(FolderRoot::kDocuments) + kUserFilesName + "/";
  t.paths[kFolderUserFiles] = JoinFolderPath(InstallSetting("UserFolder", default_user), "/");

  t.paths[kFolderAsteroids] = t.paths[kFolderProgram] + "Asteroid/";
  t.paths[kFolderSwissEph] = FolderRootPath(FolderRoot::kEphemeris);
  t.paths[kFolderTemporary] = FolderRootPath(FolderRoot::kTemporary);

  for (int entry = 7; entry < kFolderCount; ++entry) {
    const std::string& name = t.user_subfolder_names[static_cast<std::size_t>(entry - 7)];
    t.paths[static_cast<std::size_t>(entry)] = JoinFolderPath(t.paths[kFolderUserFiles] + name, "/");
    t.labels[static_cast<std::size_t>(entry)] = name;
  }
  t.labels[kFolderReports] = "Reports & Graphics";
  for (std::size_t i = 0; i < kFixedLabels.size(); ++i) t.labels[i] = kFixedLabels[i];
}

std::string GetSpecialFolder(int number) {
  switch (number) {
    case 5: return WithoutTrailingSlash(FolderRootPath(FolderRoot::kDocuments));
    case 26: return WithoutTrailingSlash(FolderRootPath(FolderRoot::kRoamingAppData));
    case 28: return WithoutTrailingSlash(FolderRootPath(FolderRoot::kLocalAppData));
    case 36: return WithoutTrailingSlash(FolderRootPath(FolderRoot::kSystemSettings));
    case 38: return WithoutTrailingSlash(FolderRootPath(FolderRoot::kProgramFiles));
    case 43: return WithoutTrailingSlash(FolderRootPath(FolderRoot::kCommonFiles));
    default: return {};
  }
}

std::string JoinFolderPath(const std::string& folder, const std::string& name) {
  const std::string part = name == "\\" ? std::string("/") : name;
  std::string joined = (!folder.empty() && folder.back() == '/') ? folder + part : folder + "/" + part;
  if (!joined.empty() && joined.back() == '/') joined.pop_back();
  return joined;
}

bool FileExistsDir(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  const QString pattern = info.fileName();
  if (pattern.isEmpty()) return false;
  const QDir dir = info.dir();
  if (!pattern.contains('*') && !pattern.contains('?')) return info.isFile();
  // Matched here rather than by a name filter of QDir, which compiles a regular expression for
  // each look-up (and loads the expression library at start-up only for that); the first match ends
  // the look-up, where a listing would read, sort and look up every entry first.
  const std::string wanted = pattern.toStdString();
  for (QDirIterator it(dir.path(), QDir::Files); it.hasNext();) {
    it.next();
    if (WildcardMatch(wanted, it.fileName().toStdString())) return true;
  }
  return false;
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  return QFileInfo::exists(QString::fromStdString(WithoutTrailingSlash(path)));
}

bool FolderHasFiles(const std::string& folder) {
  if (folder.empty()) return false;
  // Read straight from the listing: every start asks this of each user folder. A normal file is a
  // regular file, or a link to one, whose name does not start with a dot (hidden).
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(listing);
    if (!entry) break;
    if (entry->d_name[0] == '.') continue;
    if (entry->d_type == DT_REG) {
      found = true;
    } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st{};
      found = ::fstatat(::dirfd(listing), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
  }
  ::closedir(listing);
  return found;
}

bool MakeFolderPath(const std::string& path) {
  const std::string target = WithoutTrailingSlash(path);
  const auto slash = target.rfind('/');
  if (slash == std::string::npos) return false;
  if (QFileInfo(QString::fromStdString(target)).isDir()) return true;
  return QDir().mkpath(QString::fromStdString(target));
}

std::string FolderListText() {
  std::string text;
  for (int i = 0; i < kFolderCount; ++i) {
    if (i > 0) text += "\r\n";
    text += FolderTable().labels[static_cast<std::size_t>(i)] + ": " + FolderTable().paths[static_cast<std::size_t>(i)];
  }
  return text;
}

std::string DefaultUserFilesFolder() {
  const std::string& program = FolderPath(kFolderProgram);
  return (program.empty() ? ProgramDataDir() : program) + "defaults/";
}

std::string DefaultUserFilesFolder(int entry) {
  if (entry < 7 || entry >= kFolderCount) return {};
  const std::string name = kSubfolderNames[static_cast<std::size_t>(entry - 7)];
  return name.empty() ? DefaultUserFilesFolder() : DefaultUserFilesFolder() + name + "/";
}

}  // namespace hy
