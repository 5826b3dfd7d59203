#pragma once
// Makes the user's files ready at start-up: creates the missing per-user folders and fills a new or
// older user-files tree from the shipped defaults, keeps a recovery copy of the installation
// settings (and of a user-writable ephemeris folder), finds the Swiss Ephemeris files, repairs stale
// folder paths in the main settings file, restores missing files from the recovery copy, gives a
// chart file named on the command line its canonical extension, and retires the updated-files list
// of a brand-new tree.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "halcyra/foundation/folder_table.h"

namespace hy {

// The user-files wait window, provided by the user-files windows. Until one is installed a silent
// stand-in is used.
class UserFilesWaitWindow {
 public:
  virtual ~UserFilesWaitWindow() = default;
  // Prepares the window for the creation of folders; it comes up once the work has run a moment,
  // or at the work's last step.
  virtual void InitForFolderCreation(const std::string& folder_label) = 0;
  virtual void SetFolderCaption(const std::string& text) = 0;
  virtual void SetFileCaption(const std::string& text) = 0;
  virtual void StepProgress() = 0;
  // Hides captions, titles and the progress bar at the end of the work.
  virtual void HideProgress() = 0;
  // Shows a message line, centred on the screen, without waiting.
  virtual void ShowMessageCentred(const std::string& text) = 0;
  virtual void Close() = 0;
  // False once the window is no longer on screen (it may give way to a question).
  virtual bool IsShowing() const { return true; }
};
// Installs the window (ownership taken); nullptr restores the silent stand-in.
void SetUserFilesWaitWindow(std::unique_ptr<UserFilesWaitWindow> window);
UserFilesWaitWindow& CurrentUserFilesWaitWindow();

// The ephemeris library registers how it is told its data folder.
void SetSwissEphPathHandler(std::function<void(const std::string&)> handler);

// The version mark the program's settings writers store ("VersionMark" of section "Halcyra").
inline constexpr int kCurrentVersionMark = 9008;
// Section of the main settings file.
inline constexpr const char* kMainSection = "Halcyra";

// True for each folder entry created at this start-up by MigrateUserFiles.
std::array<bool, kFolderCount>& FolderCreatedFlags();
// The folder in which the Swiss Ephemeris files were found (or the last one tried).
std::string& SwissEphPath();
// True when InitSwissEphPath found no files.
bool& SwissEphFilesMissing();
// Set by start-up: the updated-files list in the Settings folder and its retired name.
std::string& UpdatedFilesListName();
std::string& RetiredFilesListName();
// The pause the finished wait window stays up for when MigrateUserFiles showed it (tests set 0).
int& MigrateFinalPauseMs();

// Creates missing per-user folders and fills the user-files tree. False when a folder could not be
// created or a file could not be copied (start-up goes on). When the wait window was shown it is left
// up, finished, and the closing pause starts: MigrateUserFiles does not wait for it, so that the
// start-up's further work runs while the window is read.
bool MigrateUserFiles();
// Milliseconds left of the closing pause (0 when none is running).
int UserFilesPauseLeftMs();
// Waits out what is left of the closing pause (an event loop woken by a timer: the window keeps
// painting), then clears and closes the wait window.
void FinishUserFilesWait();

// Candidates: SE_EPHE_PATH (when set), the stored "SwissEphemPath", the default folder (entry 1 as
// it stands). A stored setting that failed is replaced by the default folder.
void InitSwissEphPath();

// Result codes of RepairIniPaths.
enum RepairResult : int { kRepairOk = 0, kRepairNoUserFolder = 1, kRepairBadLine = 2 };
// Re-points stale folder paths in the main settings file `file`. Only a path that does not exist is
// rewritten, and never re-cased.
void RepairIniPaths(const std::string& file, int& result);

// Mode 1: restores the installation settings file from the recovery folder. Mode 2: restores the
// ephemeris files into entry 1. True when mode 2 ran a recovery (files may have been brought).
bool RecoverEphemerisFiles(int mode);

// Renames the updated-files list of a user-files tree made new at this start-up.
void RetireUpdatedFilesList();

// The path with its file extension made canonical ("hycht" -> "HYcht") and, when its base has
// letters of one case only, the base in title case.
std::string NormalizeChartFileExt(const std::string& path);

// The backup name a replaced user file gets: folder + "8Old_" + name, or folder + "8Old_<n>_" + name
// for n = 2, 3, ... while that name is taken.
std::string UserFileBackupName(const std::string& folder, const std::string& name);

// Test hook: clears the flags, paths and handlers of this unit.
void ResetUserFilesSetup();

}  // namespace hy
