#pragma once
// What the companion editors (the page-layout editor and the wheel-design editor) share: the
// start-up with its single-instance question, the name tables and folders, the rulership sets,
// the message box, the colour dialog, the unsaved-changes question and small text helpers.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace hy {

// How an editor program starts: its title (message boxes, the single-instance question) and the
// routine that reads its tables and shows its main window, given the command-line arguments.
struct EditorStart {
  std::string Title;
  // The program's page in the shipped help folder.
  std::string HelpPage = "plattera.html";
  // Whether a second copy asks before it runs (the page-layout editor does; the wheel editor keeps
  // nothing that two copies could spoil but the file each has open).
  bool SingleInstance = true;
  std::function<QWidget*(const std::vector<std::string>& arguments)> ShowMainWindow;
};

// The program's entry point: single-instance question (another copy holds the lock file in the
// temporary folder), InitEditorGlobals, LoadRulershipSets, then the main window; runs the event loop.
int Main(int argc, char** argv, const EditorStart& start);

// True when the user wants this copy to run: no other copy holds `lock_name`, or Yes to
// "A copy of ... is already running." The lock is kept until the program ends.
bool ConfirmSingleInstance(const std::string& title, const std::string& lock_name);

// Folders (mode 0) and the help page. The sign names and abbreviations are the foundation's
// (SignNames, SignAbbrevs of angle_format.h), which the angle reader uses.
void InitEditorGlobals(const std::string& help_page = "plattera.html");
const std::string& EditorHelpFile();
// The editor's help page in the program's own help window (no browser needed), at `section` of the
// page when one is given; a missing page is said in a message titled `title`. False when nothing
// could be shown.
bool ShowEditorHelp(const std::string& title, const std::string& section = "");
const std::array<std::string, 17>& ColourNames();

// The names of the rulership sets of the Settings folder's rulers2.fil (163-byte records), set 1
// first. A file that cannot be read is reported ("Open Error", then the file-error message) and
// leaves no sets.
void LoadRulershipSets();
const std::vector<std::string>& RulershipSetTables();
// The 163-byte records of those sets, set 1 first (name, short name, then nine point codes a sign).
const std::vector<std::string>& RulershipSetRecords();

// The command line of an editor: "/Debug" (any case) and "/PageSizeIndex=n" are switches when they
// stand as whole arguments; the other arguments, joined with blanks, are the file (quotes removed).
struct EditorCommandLine {
  bool DebugSwitch = false;
  int PageSizeIndexSwitch = 0;
  std::string File;
};
EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& arguments);

// The lower-cased path; from 21 characters on: its first 3 characters, "..." and the part from its
// last folder separator on.
std::string ShortenPath(const std::string& path);
// The message box with the pointer restored; returns the button pressed.
int ShowEditorMessage(const std::string& prompt, int style, const std::string& title);
// The colour dialog "Select Color", starting at `colour` (RGB, red in the low byte); false when cancelled.
bool PickColor(QWidget* parent, std::uint32_t& colour);
// The first of the 16 standard colours equal to `colour`; 16 when none is.
int QBColorIndex(std::uint32_t colour);
std::uint32_t StandardColour(int index);
// "Changes have been made. Do you wish to save these changes?" when `changed`: Yes runs `save`
// (false when the save failed or was cancelled). True when the caller must not go on (Cancel, or
// a save that did not happen).
bool QuerySaveChanges(bool changed, const std::function<bool()>& save);

// Numbers and angles as the editors show and read them.
std::string FormatDegreesMinutes(double value);
double ParseLocaleNumber(const std::string& text);
std::string FormatUpToThreeDecimals(double value);
float ClampSingle(float x, float low, float high);

}  // namespace hy
