#pragma once
// Outside programs started from the menus: the entries of the Utilities menu file "Halcyra9.mnu"
// and the way every outside program is started, as a program and a list of arguments, never as a
// command line that a shell would split.
#include <functional>
#include <string>
#include <vector>

namespace hy {

struct UtilityMenuEntry {
  std::string Program;  // as written in the file: a program, with or without a folder
  std::string Caption;  // the menu text, "&" before the access key
  std::string Help;     // read with the entry, not shown
};

// Reads the entries of a Utilities menu file: three comma-separated fields each (double quotes
// keep commas in a field), normally one entry per line. An entry cut short by the end of the file
// is left out; the entries before it are kept.
std::vector<UtilityMenuEntry> ReadUtilitiesMenuFile(const std::string& path);

// The entries of the Settings folder's "Halcyra9.mnu" (the shipped empty copy when it is missing).
// A file that is still missing asks once whether to stop warning; Yes leaves an empty file.
std::vector<UtilityMenuEntry> LoadUtilitiesMenu();

struct ProgramLaunch {
  std::string Program;
  std::vector<std::string> Arguments;
};

// The program of a Utilities entry: "%U" removed and the rest trimmed, "%S" replaced by the program
// data folder; a bare name is taken from the program's own folder when it is there, and otherwise
// left for the system's search path. "xdg:" names one of the desktop's own programs: "xdg:text/plain"
// the user's default program for that kind of file, "xdg:Calculator" the first program of that
// menu category; its program is empty when the desktop has none installed.
ProgramLaunch ResolveUtilityProgram(const std::string& text, const std::string& program_folder);
// True for an entry of the "xdg:" form.
bool IsDesktopUtility(const std::string& text);

// Starts the program of a Utilities entry, resolved when it is chosen (a desktop program installed
// since the start is found). A desktop program that the desktop does not have is told about, naming
// the entry; a program that will not start is reported by LaunchProgram. False when nothing started.
bool StartUtilityEntry(const UtilityMenuEntry& entry, const std::string& program_folder);

// Starts a program without waiting for it. Installable so that tests record the launch.
using ProgramLauncher = std::function<bool(const ProgramLaunch& launch)>;
void SetProgramLauncher(ProgramLauncher launcher);
// False, after "Unable to launch application." with the program and its arguments, on failure.
bool LaunchProgram(const ProgramLaunch& launch);

// Starts a program without waiting, as a command that a menu item runs; a start that fails is
// reported by ShowTaskError with the program and its arguments as the command: error 53 when the
// program is not there (nothing is started then), 70 when its file may not be run, 5 for any other
// refusal. False then.
bool StartTaskProgram(const ProgramLaunch& launch);

// The code a failed start reports, in the numbers users of the program's earlier versions know
// from its message: 2 the program file is not found, 3 its folder is not found, 5 the file may not
// be run, 31 the program could not be started otherwise.
int LaunchFailureCode(const std::string& program);
// "Unable to launch application." with the program, its parameters and the code (critical icon).
void ReportLaunchFailure(const std::string& program, const std::string& parameters);

}  // namespace hy
