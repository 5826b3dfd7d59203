#pragma once
// The start-up sequence of the main program, in the steps that need no window: folders and the
// user-files tree, the choice and first-run filling of the main settings file, the path repair,
// strings, the ephemeris, the program-wide tables and all settings; then, once the main window
// exists, the retrieval of the previous run's charts. The windows are made by main.cpp.
#include <functional>
#include <string>

namespace hy {

struct StartupValues {
  bool DebugMode = false;
  std::string VersionText;        // "v" + major.minor.revision
  std::string CommandLine;        // emptied when it named the settings file
  std::string ProgramFolder;      // folder table entry 0
  std::string InitialUserFolder;  // folder table entry 5
  std::string SettingsFileName;   // the chosen name inside the Settings folder
  bool OlderSettingsCopied = false;
  bool EphemerisFailure = false;
  bool ScriptStarted = false;     // a start-up script of the user's was started
  int RetainedChartCount = 0;
};
StartupValues& Startup();
void ResetStartup();

enum class StartupOutcome { kRun, kStop };

struct StartupResult {
  StartupOutcome outcome = StartupOutcome::kRun;
  std::string message;  // the stop's text (title "Halcyra", exclamation icon)
};

// Steps of later subsystems that the start-up runs after all settings are read (the page-object
// types, for one); installed before the start-up runs. Clearing forgets these and the steps added
// with AddAfterFirstWindowStep.
void AddLateStartupStep(std::function<void()> step);
void ClearLateStartupSteps();

// Steps up to the global initialisation's settings. `command_line` is the program's arguments as
// CommandLineFromArguments gives them (an item with blanks quoted). Nothing here shows a window
// except the messages of called steps. A wait window the user-files set-up showed is left up for its
// closing pause: the caller ends it with FinishUserFilesWait.
StartupResult RunStartupSteps(const std::string& command_line);

// The settings file's name for a command line: a line ending in ".ini" (any case) names a file of
// the Settings folder (its folder part, if any, is dropped), otherwise "Halcyra9.ini".
std::string SettingsFileNameForCommandLine(const std::string& command_line);

// When the Settings folder holds no "Halcyra9.ini" in any letter case, copies the newest older
// version's file ("halcyra8.ini", then "halcyra7.ini", any case) to "Halcyra9.ini". Never replaces
// an existing file. True when a copy was made.
bool CopyOlderSettingsFile(const std::string& settings_folder);

// First run: keys of the installation copy that the user's file lacks are added to it;
// "SystemDataPath" is removed afterwards. Nothing is done when "FirstRun" is 0.
void MergeInstallationSettings(const std::string& settings_path, const std::string& installation_path);

// Starts "script_init.sh" from the program folder when one is there and executable (and only then),
// without waiting for it; nothing else chooses a program to run. True when one was started.
bool StartUserStartupScript(const std::string& program_folder);

// The number of user-defined points in use from the ".ptu" file of that name in the Points &
// Colors folder: none for an empty name or a file that cannot be read.
void LoadUserDefinedPointCount(const std::string& name);
// The user-defined points file of the settings ("UDPFileName") read afresh, as after choosing or
// saving it: the number of points in use, the selections' flags of points 51 on, and points 51 on
// of every chart held in the list and the wheels' work slots. No restart is needed.
void ReloadUserDefinedPoints();

// Installs the engine's sources and hooks that need nothing of a window: the chart-slot angle
// source, the fixed-star and Arabic-parts files of extra points, the user-defined points file
// reader, the search yield and the ephemeris-folder handler.
void InstallEngineServices();
// Work of the start-up that no part of the first window needs runs once the main window is up
// (RunAfterFirstWindowSteps, once after each start-up that did not stop, before any command of the
// command line): the test calculation of the ephemeris folder found, and the steps features add.
void AddAfterFirstWindowStep(std::function<void()> step);
// True from the end of a start-up's steps until that work has run.
bool AfterFirstWindowWorkPending();
void RunAfterFirstWindowSteps();

// After the main window is made: offers the charts of a previous run that did not end normally,
// or reloads the retained charts; then sets the menu state for the list.
void RetrievePreviousCharts();

}  // namespace hy
