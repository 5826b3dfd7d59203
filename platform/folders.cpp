#include "platform/folders.h"
#include "platform/program_file_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

namespace hy {
namespace {

std::string RealProgramFileDir();

std::map<FolderRoot, std::string>& Overrides() {
  static std::map<FolderRoot, std::string> overrides;
  return overrides;
}

std::string HomeOverride() {
  const char* home = std::getenv("HALCYRA_HOME");
  if (home == nullptr || *home == '\0') return {};
  return WithTrailingSlash(home);
}

std::string Standard(QStandardPaths::StandardLocation location, const char* fallback_below_home) {
  QString path = QStandardPaths::writableLocation(location);
  if (path.isEmpty()) path = QDir::homePath() + "/" + fallback_below_home;
  return WithTrailingSlash(path.toStdString());
}

bool IsFolder(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isDir(); }

std::string ProgramDataFolder() {
  // An installed tree keeps data/ beside the program or in share/halcyra/ of its prefix; a build
  // tree has neither and uses the source tree's data/.
  const std::string bin = RealProgramFileDir();
  for (const std::string candidate : {bin + "data/", bin + "../share/halcyra/data/"}) {
    if (IsFolder(candidate)) return WithTrailingSlash(QDir::cleanPath(QString::fromStdString(candidate)).toStdString());
  }
#ifdef HY_SOURCE_DATA_DIR
  return WithTrailingSlash(HY_SOURCE_DATA_DIR);
#else
  return bin + "data/";
#endif
}

}  // namespace

std::string WithTrailingSlash(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + "/";
}

namespace {
std::string& ProgramFileDirOverride() {
  static std::string path;
  return path;
}
}  // namespace

void OverrideProgramFileDir(const std::string& path) { ProgramFileDirOverride() = WithTrailingSlash(path); }

std::string ProgramFileDir() {
  if (!ProgramFileDirOverride().empty()) return ProgramFileDirOverride();
  return RealProgramFileDir();
}

namespace {
std::string RealProgramFileDir() {
  // The running program's file stays where it was started from: it is looked up once.
  static const std::string dir = [] {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.symLinkTarget();
    if (!target.isEmpty()) return WithTrailingSlash(QFileInfo(target).absolutePath().toStdString());
    return WithTrailingSlash(QDir::currentPath().toStdString());
  }();
  return dir;
}
}  // namespace

std::string FolderRootPath(FolderRoot root) {
  if (auto it = Overrides().find(root); it != Overrides().end()) return it->second;
  const std::string home = HomeOverride();
  switch (root) {
    case FolderRoot::kProgramData:
      return ProgramDataFolder();
    case FolderRoot::kDocuments:
      return home.empty() ? Standard(QStandardPaths::DocumentsLocation, "Documents") : home + "Documents/";
    case FolderRoot::kRoamingAppData:
      return home.empty() ? Standard(QStandardPaths::GenericConfigLocation, ".config") : home + "config/";
    case FolderRoot::kLocalAppData:
      return home.empty() ? Standard(QStandardPaths::GenericDataLocation, ".local/share") : home + "local/";
    case FolderRoot::kSystemSettings:
      return (home.empty() ? Standard(QStandardPaths::GenericConfigLocation, ".config") : home + "config/") +
             "halcyra/";
    case FolderRoot::kTemporary:
      return (home.empty() ? Standard(QStandardPaths::GenericCacheLocation, ".cache") : home + "cache/") +
             "halcyra/tmp/";
    case FolderRoot::kProgramFiles:
      // Programs are found on the search path; their common install prefix stands for the folder.
      return "/usr/bin/";
    case FolderRoot::kCommonFiles:
      return "/usr/share/";
    case FolderRoot::kEphemeris:
      return "/usr/share/libswe/ephe/";
    case FolderRoot::kRuntime: {
      // Never the shared system temporary folder: another user's program would count as ours.
      if (!home.empty()) return home + "run/";
      const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
      return runtime.isEmpty() ? FolderRootPath(FolderRoot::kTemporary) : WithTrailingSlash(runtime.toStdString());
    }
  }
  return home.empty() ? WithTrailingSlash(QDir::homePath().toStdString()) : home;
}

void OverrideFolderRoot(FolderRoot root, const std::string& path) {
  if (path.empty()) {
    Overrides().erase(root);
  } else {
    Overrides()[root] = WithTrailingSlash(path);
  }
}

void ClearFolderRootOverrides() { Overrides().clear(); }

namespace {

// Folder listings for the case-blind look-up, kept while the folder is unchanged: settings are
// read key by key, and a file that is not there under its own spelling would otherwise have its
// folder listed at every key. A listing is kept only when the folder's last change (its status
// time, which no program can set back) is two seconds old or more, since a change in the same tick
// of the file system's clock would leave that time as it was.
struct FolderListing {
  timespec changed{};
  ino_t inode = 0;
  QStringList entries;
};

// The names in a folder, as its listing with files, folders and hidden names gives them (a link
// counts when what it points to is there; devices, pipes and sockets do not), sorted as that listing
// sorts them: by name regardless of case. Read straight from the folder: a listing through Qt looks
// up every entry's kind and details, which costs several times as much in a full folder.
QStringList ReadFolderNames(const std::string& folder) {
  QStringList names;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    bool wanted = entry->d_type == DT_REG || entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat target {};
      const std::string full = folder + "/" + name;
      wanted = ::stat(full.c_str(), &target) == 0 && (S_ISREG(target.st_mode) || S_ISDIR(target.st_mode));
    }
    if (wanted) names.push_back(QFile::decodeName(name));
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int blind = a.compare(b, Qt::CaseInsensitive);
    return blind != 0 ? blind < 0 : a < b;
  });
  return names;
}

QStringList ListFolder(const QDir& dir) {
  const std::string folder = QFile::encodeName(dir.path()).toStdString();
  struct stat st{};
  const bool stamped = ::stat(folder.c_str(), &st) == 0;
  static std::mutex guard;
  static std::map<std::string, FolderListing> listings;
  if (stamped) {
    std::lock_guard<std::mutex> lock(guard);
    const auto it = listings.find(folder);
    if (it != listings.end() && it->second.inode == st.st_ino && it->second.changed.tv_sec == st.st_ctim.tv_sec &&
        it->second.changed.tv_nsec == st.st_ctim.tv_nsec)
      return it->second.entries;
  }
  QStringList entries = ReadFolderNames(folder);
  if (stamped && std::time(nullptr) - st.st_ctim.tv_sec >= 2) {
    std::lock_guard<std::mutex> lock(guard);
    listings[folder] = FolderListing{st.st_ctim, st.st_ino, entries};
  }
  return entries;
}

}  // namespace

std::string MatchFileNameNoCase(const std::string& path) {
  const QString qpath = QString::fromStdString(path);
  const QFileInfo info(qpath);
  if (info.exists() || path.empty()) return path;
  const QDir dir = info.dir();
  if (!dir.exists()) return path;
  const QString wanted = info.fileName();
  const QStringList entries = ListFolder(dir);
  for (const QString& entry : entries) {
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
      const auto slash = path.rfind('/');
      const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
      return folder + entry.toStdString();
    }
  }
  return path;
}

}  // namespace hy
