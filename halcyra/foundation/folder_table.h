#pragma once
// The 21 folders every file of the program lives in, found once at start-up, with their display
// labels, and the small folder tests, joins and folder creation the rest of the program uses.
// Every folder path ends with exactly one '/'.
#include <array>
#include <string>

namespace hy {

inline constexpr int kFolderCount = 21;
inline constexpr int kUserSubfolderCount = 14;

// Entries of the folder table.
enum FolderEntry : int {
  kFolderProgram = 0,         // "Program Files": the shipped data folder
  kFolderSwissEph = 1,        // "Swiss Ephemeris"
  kFolderAsteroids = 2,       // "Asteroids"
  kFolderAppDataRoaming = 3,  // "AppData Roaming"
  kFolderAppDataLocal = 4,    // "AppData Local"
  kFolderUserFiles = 5,       // "User Files"
  kFolderTemporary = 6,       // "Temporary"
  kFolderCharts = 7,
  kFolderAspects = 8,
  kFolderPointsColors = 9,
  kFolderPages = 10,
  kFolderWheelsDials = 11,
  kFolderAlmutensDignities = 12,
  kFolderTasks = 13,
  kFolderInterpretations = 14,
  kFolderPlaces = 15,
  kFolderMaps = 16,
  kFolderReports = 17,  // the user-files folder itself, labelled "Reports & Graphics"
  kFolderSettings = 18,
  kFolderRecovery = 19,
  kFolderDatabases = 20,
};

struct FolderTableRecord {
  std::array<std::string, kFolderCount> paths;   // FolderTable
  std::array<std::string, kFolderCount> labels;  // FolderLabels
  std::array<std::string, kUserSubfolderCount> user_subfolder_names;  // UserSubfolderNames
};

// The program-wide folder table (empty until InitFolders runs).
FolderTableRecord& FolderTable();
void ResetFolderTable();

// Path of one entry (ending with '/'); empty for an entry outside 0..20.
const std::string& FolderPath(int entry);
// Entries 1 and 2 may be changed after start-up (ephemeris and asteroid folders); given a
// trailing '/' when missing.
void SetFolderPath(int entry, const std::string& path);

// The installation settings file's bare name; the settings functions look it up in the system
// settings folder.
inline constexpr const char* kInstallSettingsName = "Halcyra9.ini";

// Fills the table. Mode 2 (a run from a development build) takes the program data folder from
// key "SystemDataPath" of section "Halcyra" in the installation settings file; any other mode uses
// the program data folder. The user-files folder is the documents folder + "Halcyra User Files/"
// unless key "UserFolder" of that section says otherwise.
void InitFolders(int mode);

// Shell folder numbers as the callers pass them: 5 documents, 26 roaming application data,
// 28 local application data, 36 the system settings folder, 38 program files, 43 common program
// files. The folder's path without a trailing '/'; empty for any other number.
std::string GetSpecialFolder(int number);

// folder + name with exactly one '/' between them; then one trailing '/' of the result is removed.
// JoinFolderPath(x, "/") gives x with exactly one trailing '/'; JoinFolderPath(x, "") gives x
// without it. A name "\" counts as "/" (callers written for the original pass it).
std::string JoinFolderPath(const std::string& folder, const std::string& name);

// True when a normal file matches the path (wildcards * and ? allowed in the file-name part).
bool FileExistsDir(const std::string& path);
// True when the path names an existing file or folder (a trailing '/' allowed).
bool FolderExists(const std::string& path);
// True when the folder holds at least one normal file.
bool FolderHasFiles(const std::string& folder);
// Creates the folder and every missing parent. False when the path has no parent folder or a
// folder could not be created.
bool MakeFolderPath(const std::string& path);

// One line per entry: label, ": ", path; lines joined by CR LF.
std::string FolderListText();

// Where the shipped default files of the user-files tree lie: the program data folder +
// "defaults/", and for an entry of 7..20 that folder + the entry's subfolder name + "/" (entry 17:
// the defaults folder itself). Empty for other entries.
std::string DefaultUserFilesFolder();
std::string DefaultUserFilesFolder(int entry);

}  // namespace hy
