/*
 * Resolves the Places and program data folders and words two file error messages. Each folder
 * comes from the first source that is not empty: the override, then the folder table, then the
 * fallbacks. The overrides are function-local statics, so a setter call changes every later lookup
 * in the process.
 */
#include "halcyra/entry/place_file_paths.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "platform/folders.h"

namespace hy {
namespace {

std::string& PlacesOverride() {
  static std::string folder;
  return folder;
}
std::string& DataOverride() {
  static std::string folder;
  return folder;
}

// An empty text stays empty instead of becoming "/", so the setters can store it and the folder
// functions then read it as no override.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string PlacesFolder() {
  if (!PlacesOverride().empty()) return PlacesOverride();
  if (const std::string& table = FolderPath(kFolderPlaces); !table.empty()) return WithSlash(table);
  // Same rule as the user-files tree: HALCYRA_HOME roots everything for tests and portable use.
  if (const char* home = std::getenv("HALCYRA_HOME"); home && *home) return WithSlash(home) + "Places/";
  const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return WithSlash(base.toStdString()) + "Places/";
}

std::string ProgramDataFolder() {
  if (!DataOverride().empty()) return DataOverride();
  if (const std::string& table = FolderPath(kFolderProgram); !table.empty()) return WithSlash(table);
  return WithSlash(ProgramDataDir());
}

void SetPlacesFolder(const std::string& folder) { PlacesOverride() = WithSlash(folder); }
void SetProgramDataFolder(const std::string& folder) { DataOverride() = WithSlash(folder); }

// mkpath also creates missing parent folders and succeeds when the folder is already there.
bool EnsureFolder(const std::string& folder) { return QDir().mkpath(QString::fromStdString(folder)); }

bool ReportOpenError(const std::string& path, const std::string& why) {
  ShowMessage("Error 53: " + (why.empty() ? std::string("File not found") : why) + "\r\n" + path,
              kMbIconStop, "Error");
  return false;
}

bool ReportDamagedFile(const std::string& path, const std::string& what) {
  ShowMessage("The file " + path + " is damaged: " + what + ".\r\n\r\nIt has been left as it is.",
              kMbIconExclamation, "Damaged File");
  return false;
}

}  // namespace hy
