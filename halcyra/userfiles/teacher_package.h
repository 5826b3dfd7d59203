#pragma once
// Teacher settings packages: a teacher packs their designs, settings and chosen charts into one zip
// file named after them; a student loads it into the folder "Teacher" beside their own user files,
// switches between the teacher's files and their own, and removes the package again.
//
// A package comes from outside: it is checked whole before anything is written (no absolute path,
// no "..", no link or device entry, at most 10,000 entries and 1 GiB unpacked), unpacked into a new
// folder that becomes "Teacher" only when complete, and nothing in it is ever run. The student
// keeps their own word processor, task and outside-program settings and their Utilities menu.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hy {

inline constexpr std::size_t kTeacherPackageMaxEntries = 10000;
inline constexpr std::uint64_t kTeacherPackageMaxBytes = 1ull << 30;

// The user's own user-files folder (as start-up found it) and the teacher folder beside it.
std::string OwnUserFilesFolder();
std::string TeacherFolder();
// True while the teacher's files are in use; every run starts with the own files.
bool& UseTeacherSettings();

// Points the user-files folder (folder-table entry 5) and its subfolders (entries 7 to 20) at
// `folder` together, so that no subsystem ever sees the two trees mixed.
void PointUserFilesAt(const std::string& folder);

// The package's base name from the typed teacher name: blanks become "_", letters, digits, "_"
// and "-" stay, everything else is dropped; empty when nothing is left.
std::string TeacherPackageBaseName(const std::string& typed);

// One file to pack: its name inside the package ("Charts/Ada.HYcht") and where it is read from.
struct PackageFile {
  std::string entry;
  std::string source;
};
// What the teacher's current files give: the chosen chart files, every file of the Aspects,
// Points & Colors, Wheels & Dials, Almutens & Dignities, Tasks and Settings folders, and the page
// layouts not beginning with "Art_" with the pages folder's ".ini" files.
std::vector<PackageFile> TeacherPackageFiles(const std::vector<std::string>& chart_files);
// Writes a new zip archive of the files (folders included) to `zip_path` in one safe step: a file
// that cannot be read leaves the old archive as it was. False with `error`.
bool WriteZipPackage(const std::vector<PackageFile>& files, const std::string& zip_path, std::string& error);
// Packs the teacher's settings as "<own user files>/<base name>.zip"; the path in `zip_path`.
bool CreateTeacherPackage(const std::string& teacher_name, const std::vector<std::string>& chart_files,
                          std::string& zip_path, std::string& error);

// Checks the whole package without writing anything; false with the reason in `error`.
bool CheckTeacherPackage(const std::string& zip_path, std::string& error);
// Unpacks a checked package into `target` (an empty folder).
bool UnpackTeacherPackage(const std::string& zip_path, const std::string& target, std::string& error);
// Loads a package as the teacher folder: checked, unpacked into a new folder, given the student's
// own interpretations, maps, charts and settings, and only then named "Teacher". A teacher folder
// already there is not touched (the caller removes it first). False with `error`, nothing left.
bool LoadTeacherSettings(const std::string& zip_path, std::string& error);
// Switches back to the own files and deletes the teacher folder.
bool RemoveTeacherSettings(std::string& error);
// What a subsystem keeps for each side of the switch beyond the files and the settings file (the
// dynamic reports' current point selections): called with the side being entered (true: the
// teacher's) after the tree has moved and before the settings are read again.
void AddTeacherSwitchHook(std::function<void(bool use_teacher)> hook);
// Switches the user-files tree between the teacher folder and the own one. Switching to the
// teacher folder needs it to exist.
bool SwitchTeacherSettings(bool use_teacher);

// What the Utilities and Preferences menus show for the teacher folder and the switch.
struct TeacherMenuState {
  bool show_create = false;        // "Teacher - &Create Settings..." (for a teacher)
  bool switch_enabled = false;     // "&User settings are being used" / "&Teacher settings ..."
  bool switch_checked = false;
  bool remove_enabled = false;     // "Re&move Teacher Settings..."
  bool load_enabled = true;        // "&Load Teacher Settings..."
  bool settings_commands_enabled = true;  // "&Save Settings...", "&Restore Settings...", "Save Settings on &Exit"
};
// Brings the user-files folder in line with the teacher folder and the switch, and says what the
// menus show. Without a teacher folder the switch is off and "UseTeacherSettings" = 0 is written.
TeacherMenuState ApplyTeacherMenu(bool is_teacher);
// The switch entry's caption for the current state.
const char* TeacherSwitchCaption(bool use_teacher);

}  // namespace hy
