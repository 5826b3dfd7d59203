#pragma once
// The folder roots the program builds every other path from. They follow the XDG base directories;
// when the environment variable HALCYRA_HOME is set, every per-user root lies below that folder
// instead (tests and portable use):
//
//   root                       normal                                  with HALCYRA_HOME=H
//   documents                  XDG documents folder                    H/Documents/
//   roaming application data   XDG config home                         H/config/
//   local application data     XDG data home                           H/local/
//   system settings            XDG config home + halcyra/              H/config/halcyra/
//   temporary                  XDG cache home + halcyra/tmp/           H/cache/halcyra/tmp/
//
// The system settings folder stands for the folder where the original kept its installation
// settings file and its registry entries. The program data folder is the installed data/ folder,
// or the source tree's data/ when the program runs from a build. All paths end with '/'.
#include <string>

namespace hy {

enum class FolderRoot {
  kProgramData,       // the shipped data/ folder
  kDocuments,         // the user's documents
  kRoamingAppData,    // per-user settings that would roam
  kLocalAppData,      // per-user settings of this machine
  kSystemSettings,    // installation settings and the registry stand-in
  kProgramFiles,      // where programs are installed
  kCommonFiles,       // files shared by the maker's programs
  kTemporary,         // the program's own private temporary folder
  kEphemeris,         // the default Swiss Ephemeris data folder
  kRuntime,           // this user's (or this home's) runtime folder: instance locks and sockets
};

// The root's path, ending with '/'. Never empty.
std::string FolderRootPath(FolderRoot root);

// Tests (and portable set-ups) may pin a root to a folder; an empty path removes the override.
void OverrideFolderRoot(FolderRoot root, const std::string& path);
void ClearFolderRootOverrides();

// Shorthands.
inline std::string ProgramDataDir() { return FolderRootPath(FolderRoot::kProgramData); }
inline std::string SystemSettingsDir() { return FolderRootPath(FolderRoot::kSystemSettings); }

// The folder that holds the running program file, ending with '/'.
std::string ProgramFileDir();

// `path` itself when it exists; otherwise an entry of its folder whose name matches the file name
// without regard to case; otherwise `path` unchanged (so that a new file is spelled as asked).
std::string MatchFileNameNoCase(const std::string& path);

// Appends '/' when missing (an empty path stays empty).
std::string WithTrailingSlash(const std::string& path);

}  // namespace hy
