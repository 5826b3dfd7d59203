#pragma once
// Asteroid selection files (".ast") as the asteroid selection editor reads and writes them, and
// the available-asteroid catalogues ("ast_hy.all", "ast_po.all", "ast_se.all") of the three
// asteroid locations.
//
// A selection file is text in the system code page, CR LF line ends: line 1 the description, line 2
// the source marker ("HALCYRA", "SWISSEPH" or the asteroid folder's path), then one asteroid a
// line: its number text, a blank, its name.
#include <string>
#include <vector>

namespace hy {

struct AsteroidEntry {
  std::string Number;  // as read ("433", "000433", "1992QB1")
  std::string Name;
  bool operator==(const AsteroidEntry&) const = default;
};

// The number its leading characters form (leading blanks skipped), or 0 when they form none.
double AsteroidNumberValue(const std::string& number_text);
// The text a number is saved as: plain decimal without leading zeros when the leading characters
// form a number above 0 ("000433" and "433" give "433", "1992QB1" gives "1992"); else unchanged.
std::string AsteroidNumberForSave(const std::string& number_text);
// The text a number is sorted and shown by when listed by number: six digits with leading zeros
// when the text is a whole number, else unchanged.
std::string PaddedAsteroidNumber(const std::string& number_text);
// True when two number texts name the same asteroid (433, 000433 and 433 with blanks are one).
bool SameAsteroidNumber(const std::string& a, const std::string& b);

// Reads a selection file or catalogue: line 1 into `description`, line 2 applied as the source
// marker when it is one (the engine's ReadAsteroidFileHeader), then the entries; lines without a
// blank give an empty number text and are left out. False when the file cannot be opened.
bool ReadAsteroidListFile(const std::string& path, std::vector<AsteroidEntry>& entries, std::string& description);

// The marker of the current asteroid location: "HALCYRA" for the own folder (letter case
// ignored), "SWISSEPH" for the Swiss Ephemeris folder, else the asteroid folder itself.
std::string AsteroidSourceMarker();

// The stored text of a selection: the trimmed description, the marker, then each entry with a
// number in the form AsteroidNumberForSave gives; entries with an empty number and second entries
// of the same asteroid number are left out.
std::string AsteroidSelectionText(const std::string& description, const std::vector<AsteroidEntry>& entries);
// Writes it through a temporary file (the old file is replaced whole); false with `error` when the
// file could not be written, the old file then being untouched.
bool WriteAsteroidSelectionFile(const std::string& path, const std::string& description,
                                const std::vector<AsteroidEntry>& entries, std::string* error = nullptr);

// The catalogue of the current location: "ast_" + "hy"/"po"/"se" + ".all" in the user's local
// application-data folder. Never in the asteroid folder, which for the program's own and the
// library's asteroids is a folder of the installation that a user cannot write.
std::string AsteroidCatalogPath();

// The folder an "astpath" marker file names: the first such file found in the user's own folders
// (documents, local application data; hidden folders skipped); its first line, trimmed, is the
// folder (relative lines are taken from the marker's folder). Empty when no marker is found, its
// line is empty, or the folder lies outside the user's folders. `marker_found` tells whether a
// marker file was found at all.
std::string FindAstpathFolder(bool& marker_found);

}  // namespace hy
