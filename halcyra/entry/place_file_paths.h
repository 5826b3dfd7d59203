#pragma once
// Where the place files, the zone-history tables and the named-zone file live, and the one way
// their open failures are reported.
#include <string>

namespace hy {

// The Places folder (place files, Country.INI, State.INI, the tztable set), ending with '/'.
std::string PlacesFolder();
// The program data folder (holds TIMEZONE.FIL), ending with '/'.
std::string ProgramDataFolder();

// Test and start-up override of the two folders; an empty text restores the default.
void SetPlacesFolder(const std::string& folder);
void SetProgramDataFolder(const std::string& folder);

// Makes sure a folder exists (folders of a fresh HALCYRA_HOME are created on first use).
bool EnsureFolder(const std::string& folder);

// The message of a failed open, as the file-open service words it: "Error 53: File not found"
// and the path. Always returns false so a caller can `return ReportOpenError(...)`.
bool ReportOpenError(const std::string& path, const std::string& why);

// The message of a file whose counts do not fit its size. Returns false.
bool ReportDamagedFile(const std::string& path, const std::string& what);

}  // namespace hy
