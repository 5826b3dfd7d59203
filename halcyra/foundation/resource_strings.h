#pragma once
// The numbered user-visible strings of the program. The English table is the data file
// strings/english.txt of the program data folder, loaded at start-up; a language file of the same
// form (prefix + two-letter language code + ".txt", looked up only in the program data folder's
// strings/ folder) replaces it as a whole.
//
// File form (Windows-1252): one string a line, its number, a tab, its text. Blank lines and lines
// beginning with '#' are skipped. In the text "\n" stands for a line break, "\t" for a tab and
// "\\" for a backslash.
#include <map>
#include <string>
#include <vector>

class QObject;

namespace hy {

// Loads the program's own English table (program data folder + "strings/english.txt"). Called at
// start-up; GetResString loads it on first use when start-up has not.
bool LoadEnglishStrings();
// Loads a table from a file into `out` (replacing its content). False when the file cannot be read;
// lines that are not "number TAB text" are skipped.
bool LoadStringTableFile(const std::string& path, std::map<int, std::string>& out);

// Mode 0 takes the language from the user's locale, mode 1 loads no language file, mode 2 uses
// `language`. Looks for prefix + code + ".txt" in the program data folder's strings/ folder
// (the name matched without regard to case). True when a language file was loaded. A companion
// program that finds no file with the main program's prefix "HY5" shows the main program's own
// (English) table.
bool LoadLanguageDLL(int mode, const std::string& language, const std::string& prefix);
void FreeLanguageDLL();
// True while a language file replaces the English table.
bool LanguageLoaded();
// The path of the language file in use (empty when none).
std::string LanguageFilePath();

// The string base + id. Base 0 gives "ID: 0 <id>"; a number the English table lacks (or above
// 32767) gives "Bad Res Request: <base> <id>". With a language file loaded, a number it lacks
// gives an empty text and a longer string is cut to 254 characters.
std::string GetResString(int base, int id);
// Part `part` (1 to 10) of a string split at "|"; the whole string when it holds no "|" or part is
// negative; an empty text for a part number past the last part (and for 0 or above 10).
std::string GetResStringPart(int base, int id, int part);

// Sets an object's caption and tool tip from a string: without "|" the caption is the whole text;
// with "|" a non-empty caption part replaces the caption and a non-empty tool-tip part the tool tip.
// The caption is the object's "text" property (or "title", or "windowTitle", whichever it has).
void SetCaptionFromRes(QObject* control, int base, int id);
// Localises a window and its controls (not the windows parented to it) from the numbers at the
// start of their "tag" property (a positive whole number; any other tag leaves the control as
// designed). The window's caption
// takes the whole string; a control's caption takes the caption part (also when empty) and its
// tool tip the tool-tip part when the string holds "|".
void LocalizeForm(QObject* window, int base);

// Elements 1..count (all when count is 0) receive the strings base + 1, base + 2, ...; the loop
// stops at the end of the array.
void FillArrayFromRes(int base, std::vector<std::string>& values, int count);

// Locale items used by the program: 3 the abbreviated language name ("ENU", "DEU"), 33 the short
// date order (0 month first, 1 day first, 2 year first), 35 the clock (0 12-hour, 1 24-hour).
// An empty text for other items.
std::string GetLocaleString(int item);
// The locale's two language letters in upper case ("EN", "DE"), which name the language file a
// start without a chosen language looks for.
std::string LocaleLanguageCode();

// Test hook: forget loaded tables (the English table is loaded again on next use).
void ResetResourceStrings();

}  // namespace hy
